#pragma once
// Help, Veldor Information: the system, the session's state and the program's folders; and
// Utilities, Maintenance Tools: the replacement codes of the default word-processor
// definitions written out as text for inspection.

#include "console/key_codes.h"
#include "platform/files.h"

#include <string_view>

namespace veldor {

// The information screen; waits for a key.
void show_program_information();
// The index's state on rows 3 to 9: the session's time, the switches, the description, the
// options loaded, the record length and, under automatic sort, the memory.
void show_index_status();

// Writes the codes of "default9.vwp" as text; the key that ended the screen.
KeyCode maintenance_options();
// The definition `name` (no folder) of the index's folder and of the default folder, each
// written as text beside itself when it opens.
void export_wp_definition_text(std::string_view name);
// The codes of the definition open in `file` (closed here) written to `name` with the
// extension ".txt": their count, then one a line.
void write_wp_codes_as_text(std::string_view name, plat::fs::File& file);

}  // namespace veldor

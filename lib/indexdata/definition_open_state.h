#pragma once
// The launcher's readers of an index definition. The launcher needs only to know whether the
// index is in use by another session, so these read the version and the open marker and change
// no setting; it installs them as index_definition_text_reader and old_index_definition_reader.

#include <string_view>

namespace veldor {

// A ".vd9" file: 1 when its open marker holds "OPEN:", 0 when not; -1 when the file cannot be
// read or lacks the version line or the marker line, and -1 after error -53 (in the box that
// offers help) when its version is below 9.
int read_definition_open_state(std::string_view file_name);

// A ".vd8" file: 1 when the text after the version begins with "OPEN: ", 0 when not; -1 after
// error -23 when it cannot be opened, and after error -53 when its version is below 8.1
// (both in the box that offers help).
int read_v8_definition_open_state(std::string_view file_name);

}  // namespace veldor

#pragma once
// vd9main's own settings files: the hypertext markup file (".htx", markup_file.h), the macros
// file (".macros", macros_file.h) and the authority table options (".au9",
// authority_options.h). Saving writes a new file beside the old one and renames it over it
// once it is whole and on disk, so the old file stays when anything fails or the program is
// killed on the way.

#include "platform/files.h"

#include <string_view>

namespace veldor {

// Writes the markup file; 0, or the key that closed the "Can't save" message.
int save_markup_file(std::string_view file_name);
// Reads a markup file from `file` and closes it; the result of closing it.
int load_markup_file(plat::fs::File& file);
// Writes the macros file; 0, or the key that closed the "Can't save" message.
int save_macros_file(std::string_view file_name);
// Reads a macros file from `file` and closes it; the result of closing it.
int load_macros_file(plat::fs::File& file);
// Writes the authority table options (".au9") from AUTHORITY_DEF; 0, or -1 when the file
// could not be written: the old one then stays, and "Disk full" names the file.
int save_authority_options(std::string_view file_name);
// Reads a ".au9" file from `stream` into AUTHORITY_DEF and closes it; 0.
int load_authority_options(plat::fs::Stream& stream);
// Reads an older ".AUT" authority file from `file` and closes it; 0. With the Version 5 or 6
// page checks on, autocomplete must stay off: nothing is read and the result is
// MSG_AUTOCOMPLETE_WARNING, for the caller to show.
int load_v8_authority_options(plat::fs::File& file);

// The settings of these files back at their start values.
void reset_settings_files();

}  // namespace veldor

#pragma once
// vd9main's own settings files: the hypertext markup file (".htx"), the macros file
// (".macros") and the authority table options (".au9").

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
// Writes the authority table options (".au9") from AUTHORITY_DEF.
int save_authority_options(std::string_view file_name);
// Reads a ".au9" file from `stream` into AUTHORITY_DEF.
int load_authority_options(plat::fs::Stream& stream);

}  // namespace veldor

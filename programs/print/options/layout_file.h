#pragma once
// Layout files (".LAY"): every layout option but PRINT_GROUP and SELECT_PATTERN, and the layout
// values without a row, as a binary file of counted strings, 16-bit numbers and fixed tables.
// Only the version 9.0 form is written; the 8.0, 5.0 and 4.5 forms and the older files without
// a header are read too.

#include "platform/files.h"

#include <string>
#include <string_view>

namespace veldor {

inline constexpr std::string_view LAYOUT_FILE_HEADER = "VELDOR 9.0 Layout File";

// The whole layout in the 9.0 form.
std::string layout_file_bytes();

// Writes the layout to `name`, replacing the file only once the new one is written whole.
// False when it could not be created or written (the old file is then untouched).
bool write_layout_file(std::string_view name);

// As write_layout_file, but a failure shows "Can't save layout - ? disk full" and ends the
// program with exit code 1. 0 otherwise.
int save_layout_file(std::string_view name);

// Resets the layout, then reads a layout file of any form from `bytes`. A file that ends early
// (or holds a damaged length or count, which ends the reading the same way) leaves the fields
// it lacks at their reset values. Numbers are kept as read, but for the few that must stay
// within bounds (clamp_layout_numbers).
void load_layout_bytes(std::string_view bytes);

// Reads the stream to its end with load_layout_bytes and closes it. Always 0.
int load_layout_file(plat::fs::Stream& stream);

// Brings each number option within the values a file may leave in it (file_number_limits);
// every other number stays as read.
void clamp_layout_numbers();

}  // namespace veldor

#pragma once
// The replacement codes a word-processor definition (".VWP", written by the printing program)
// defines. Only the start of the file is read: the header "5.00 Veldor Print", the
// definition's name, its 16-bit type and code count, then per code its counted text, a 16-bit
// length and that many bytes of word-processor codes.

#include "console/string_list.h"
#include "platform/files.h"

#include <string_view>

namespace veldor {

inline constexpr std::string_view VWP_HEADER = "5.00 Veldor Print";
// The file's header is not VWP_HEADER.
inline constexpr int VWP_INCOMPATIBLE = -1;

// Appends the definition's codes to `list`, showing nothing; the file stays open. Returns the
// code count the file gives (0 when the name, type or count cannot be read), or
// VWP_INCOMPATIBLE when the header is another. A definition named "Defined codes..." holds
// records for its rows 4 and up only, so N - 4 records are read. Reading stops at the first
// record that cannot be read whole.
int parse_vwp_codes(plat::fs::File& file, StringList& list);

// parse_vwp_codes, then a message and a key when the header is another; closes the file.
// Returns the code count, or 0 after the message.
int read_vwp_codes(plat::fs::File& file, StringList& list);

// 1 when `code` is among the definition's codes, else 0. Closes the file.
int code_in_vwp_file(std::string_view code, plat::fs::File& file);

}  // namespace veldor

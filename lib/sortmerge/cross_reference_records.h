#pragma once
// The records of batch 12 as far as their sort needs them: the text of a cross-reference's
// target, one code byte (the reference's kind, later its status), the heading that refers.

#include <cstddef>
#include <string_view>

namespace veldor {

// The highest code byte; neither a target nor a referring heading holds the bytes 1 to 10.
inline constexpr int XREF_LAST_CODE = 10;

// The position of the record's code: the first of the byte values 1 to 10 present, looked for
// in that order; npos when it holds none.
std::size_t find_xref_code(std::string_view record);

// The record's target: its text before the code, the whole text when it holds none.
std::string_view xref_record_target(std::string_view record);

}  // namespace veldor

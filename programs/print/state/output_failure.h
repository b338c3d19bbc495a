#pragma once
// An output that cannot read what it is made of ends the program: a target that went on without
// it would lack entries, or a column, and still be reported as made. Whatever was begun is
// dropped on the way out (the driver's guard), so no half-made file or document is left.

#include <string_view>

namespace veldor {

// Writes `text` whole above the last row, which the program's ending prompt takes, and ends the
// program with 1.
[[noreturn]] void end_output_failed(std::string_view text);

}  // namespace veldor

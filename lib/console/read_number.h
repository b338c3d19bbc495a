#pragma once
// Reading a small number typed at the cursor, digit by digit, below the macro layer.

#include <climits>

namespace veldor {

// The digits typed (at most 11, echoed) as a number when Enter ends them, 0 for none; -1 for
// F1. A value outside [minimum, maximum] is brought to the nearer limit.
int read_number(int minimum = 0, int maximum = INT_MAX);

}  // namespace veldor

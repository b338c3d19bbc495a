#pragma once
// The two questions of a rotation: which level moves, and to which level.

namespace veldor {

// Asks on `row` for the start level (1 to count - 1, default 1) and the stop level (start + 1 to
// count, default count). False when the user gave up with F1; the prompt is cleared either way.
bool ask_rotation_levels(int count, int row, int& start, int& stop);

}  // namespace veldor

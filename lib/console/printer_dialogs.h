#pragma once
// The console dialogs of the printer: a list to pick from, used for the destination, the
// font family, its style and the text colour.

#include <string>
#include <vector>

namespace veldor {

// Shows `items` in a box under `title` with item `current` (0-based) highlighted; Up, Down,
// Page Up, Page Down, Home and End move, Enter picks. The picked index, or -1 for Esc or F1
// (and for an empty list).
int pick_from_list(const std::string& title, const std::vector<std::string>& items, int current);

}  // namespace veldor

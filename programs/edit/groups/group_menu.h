#pragma once
// The group menu (Ctrl+Shift+H on the inspect screen): a boolean pair of texts, a page, a page
// range, a number of page references, or a volume, chosen and asked for.

namespace veldor {

// Runs the menu: the new group kind with SELECT_PATTERN (and the group's other settings) set,
// or -1 when the user gave up, with the group as it was.
int group_menu();

}  // namespace veldor

#pragma once
// The three OUTPUT LAYOUT OPTIONS MENUs, where the layout options are seen and changed. Each
// change is made at once; a layout is written only when the user saves one.

namespace veldor {

// Shows menu `number` (1, 2 or 3), then the menu each one names, until the user leaves.
void layout_menu(int number);

// One menu: the number of the menu to show next, or LEAVE_LAYOUT_MENUS.
int layout_menu_1();
int layout_menu_2();
int layout_menu_3();

}  // namespace veldor

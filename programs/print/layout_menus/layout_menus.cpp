/*
 * Passes control from menu to menu by the number each returns; numbers other than 1, 2 and
 * LEAVE_LAYOUT_MENUS open menu 3.
 */
#include "layout_menus/layout_menus.h"

#include "layout_menus/layout_menu_frame.h"

namespace veldor {

void layout_menu(int number)
{
    while (number != LEAVE_LAYOUT_MENUS) {
        switch (number) {
        case 1: number = layout_menu_1(); break;
        case 2: number = layout_menu_2(); break;
        default: number = layout_menu_3(); break;
        }
    }
}

}  // namespace veldor

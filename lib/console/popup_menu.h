#pragma once
// Drop-down menus: a boxed list of items picked with the arrow keys, Enter, hot letters, Alt
// hot keys or the mouse. A carriage return in an item marks its hot letter (the character
// after it); it is not shown.

#include "console/text_window.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

// The marker before an item's hot letter.
inline constexpr char HOT_LETTER_MARK = '\r';
// A hot letter or Alt hot key that an item does not have.
inline constexpr std::uint16_t NO_HOT_KEY = 65535;

// Results of popup_menu_run besides an item index.
inline constexpr int MENU_ABANDONED = -1;
inline constexpr int MENU_UP_TO_BAR = -2;
inline constexpr int MENU_RIGHT = -3;
inline constexpr int MENU_LEFT = -4;
// In a menu bar, the screen changed size (the item then highlighted is in `resized_at`).
inline constexpr int MENU_RESIZED = -5;
inline constexpr int MENU_CLICK_OUTSIDE = 64976;
// An extra key: -(MENU_EXTRA_KEY + 256 * group + index).
inline constexpr int MENU_EXTRA_KEY = 2000;
// In a menu bar, an Alt+Shift letter: -(key + MENU_BAR_HOT_KEY).
inline constexpr int MENU_BAR_HOT_KEY = 10000;
// In a menu bar, a click on the bar line: -(column + MENU_BAR_CLICK).
inline constexpr int MENU_BAR_CLICK = 1000;

struct PopupMenu {
    std::vector<std::string> items;
    std::uint32_t count = 0;
    std::uint16_t normal_colour = 0;
    std::uint16_t highlight_colour = 0;
    // The screen position of the first item's first character; the box lies one cell outside.
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    std::unique_ptr<TextWindow> window;
    std::vector<std::uint16_t> hot_letters;
    std::vector<std::uint16_t> alt_hot_keys;
    std::uint16_t hot_colour = 0;
    std::uint16_t hot_colour_highlight = 0;
    std::uint32_t click_outside = 0;
    std::string help_page;
    std::uint32_t failed = 0;
    // 0 normal; 1 returns after every Up or Down; 2 as 1, and Left and Right return too.
    std::uint32_t mode = 0;
    // The item highlighted when a change of the screen's size ended a run in a menu bar.
    int resized_at = 0;
};

// Groups of keys that end a menu with their place: -(2000 + 256 * group + index).
using KeyGroups = std::span<const std::vector<std::uint16_t>>;

// The colours of a drop-down menu: items, the highlighted item, hot letters, and the hot letter
// of the highlighted item.
struct MenuColours {
    std::uint16_t normal = 0;
    std::uint16_t highlight = 0;
    std::uint16_t hot = 0;
    std::uint16_t hot_highlight = 0;
};
// The current palette's menu colours.
MenuColours palette_menu_colours();
// The hot letter of the highlighted item in bright white, as the small fixed menus show it.
inline constexpr std::uint16_t WHITE_HOT_ON_HIGHLIGHT = 15;

struct PopupMenuOptions {
    MenuColours colours = palette_menu_colours();
    int column = -1;  // -1: the logical cursor's
    int row = -1;     // -1: the logical cursor's
    std::uint32_t click_outside = 0;  // a click outside the box ends the menu
    std::string_view help_page = {};
    std::uint32_t mode = 0;
};

// Places and draws the menu. A menu that does not fit the screen is marked failed (error -131).
void popup_menu_create(PopupMenu& menu, const std::vector<std::string>& items,
                       const PopupMenuOptions& options);
int popup_menu_run(PopupMenu& menu, int first, bool letter_keys, bool in_menu_bar,
                   KeyGroups extra_keys = {});
void popup_menu_draw_item(const PopupMenu& menu, int index, std::uint16_t colour);
int popup_menu_mouse_row(const PopupMenu& menu, std::int32_t position);
void popup_menu_destroy(PopupMenu& menu);
// Destroys a menu on every way out of the scope that made it.
using PopupMenuGuard = CloseGuard<PopupMenu, popup_menu_destroy>;

// A key as menus compare it with hot letters and shortcut keys: letters a-z upper-cased.
int upper_case_key(int key);

// Writes an item or title at (col, row) in `colour` with its hot letter in `hot`; returns the
// column after it.
int draw_marked_text(int col, int row, std::string_view text, std::uint16_t colour,
                     std::uint16_t hot);

// The text of an item as shown (its hot-letter mark removed), and its hot letter (0 for none).
std::string menu_item_text(std::string_view item);
char menu_hot_letter(std::string_view item);

}  // namespace veldor

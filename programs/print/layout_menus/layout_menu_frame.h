#pragma once
// What the three OUTPUT LAYOUT OPTIONS MENUs share: their frame of 36 lettered items with the
// current values, the keys that load and save layouts, and the ways an item edits its option.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

// What a menu gives when the user leaves the layout menus.
inline constexpr int LEAVE_LAYOUT_MENUS = 17;
// What an item's action gives to stay in its menu.
inline constexpr int STAY_IN_MENU = 0;

struct LayoutMenuItem {
    std::string_view line;
    // Writes the current value after the line; none for items without one.
    void (*show)() = nullptr;
    // 0 to draw the menu again, or the number of the menu to show next.
    int (*run)() = nullptr;
    // A line that carries a value of its own; used in place of `line` when given.
    std::string (*dynamic_line)() = nullptr;
};

using LayoutMenuItems = std::array<LayoutMenuItem, 36>;

// Runs one menu: draws the frame with `title` and the items, takes a key, runs it, and draws
// again, until an item names the next menu or the user leaves (LEAVE_LAYOUT_MENUS).
int run_layout_menu(std::string_view title, const LayoutMenuItems& items,
                    std::string_view help_page);

// The keys every layout menu shares besides its items: Ctrl-L loads a layout, Esc saves
// default9.lay, '$' and '~' save a named layout. False for any other key.
bool run_layout_file_key(int key);

// The footer of the layout menus (and of the volume and page number menu) from row 21.
void draw_layout_menu_footer();

// Values after an item's line.
void show_text_value(std::string_view text);
void show_code_value(std::string_view codes);
// Codes in the option colour, not inverted.
void show_plain_code_value(std::string_view codes);
void show_number_value(int value);

// The ways of editing an option.
// Yes or No to `question` (lines separated by LF), the option's value the default answer.
void ask_flag(std::int16_t& flag, std::string_view question);
// A number in a centred box "Current <name> is", within the limits the option table gives
// the option `mnemonic` now.
void ask_option_number(std::int16_t& value, std::string_view name, std::string_view mnemonic);
// The same in a box with `title` at (`column`, `row`).
void ask_option_number_at(std::int16_t& value, std::string_view title,
                          std::string_view mnemonic, int column, int row);
// A new text of at most `maximum` characters (Esc empties it).
void ask_field(std::string& value, std::string_view name, int maximum);
// A text in code notation of at most `limit` bytes.
void ask_codes(std::string& value, std::string_view prompt, int limit);

}  // namespace veldor

/*
 * Runs one 36-item menu as a loop of draw, read a key and act, and holds the small dialogs with
 * which items edit an option. A key is tried first as a way out, then as a layout file key, and
 * last as an item letter. An item's action returns STAY_IN_MENU, after which the menu is drawn
 * again with the values as they now are, or another number, which goes straight to the caller. The
 * dialogs write into the option passed by reference, so drawing again is enough to show a change.
 */
#include "layout_menus/layout_menu_frame.h"

#include "features/code_entry.h"
#include "features/code_notation.h"
#include "options/layout_file.h"
#include "options/layout_options.h"

#include "console/file_dialogs.h"
#include "console/formatted_output.h"
#include "console/key_codes.h"
#include "console/option_dialogs.h"
#include "console/option_keys.h"
#include "console/option_menu.h"
#include "console/report_lines.h"
#include "console/screen.h"
#include "console/screen_redraw.h"
#include "console/yes_no.h"
#include "indexdata/colours.h"

#include <string>

namespace veldor {

namespace {

constexpr KeyCode KEY_LOAD = 12;  // Ctrl-L
constexpr int FOOTER_ROW = 21;
// The layout dialogs start in the default folder.
constexpr int IN_DEFAULT_FOLDER = 1;
// Values in code notation are shown up to the screen's width at most.
constexpr std::size_t CODE_VALUE_SHOWN = 255;

const std::string& menu_keys()
{
    // Besides the item letters: '$', '~', Esc (\x1b), Ctrl-L (\x0c), Enter (\r) and F1 (\x11,
    // which is 17). Built at the first call and kept, so the reference stays valid.
    static const std::string keys = std::string(option_letters) + "$~\x1b\x0c\r\x11";
    return keys;
}

void draw_layout_menu(std::string_view title, const LayoutMenuItems& items)
{
    select_palette(two_column_menus_palette);
    clear_screen();
    set_cursor_shape(CURSOR_BLOCK);
    centred_line(colour_menu_inverted, title, 2);
    const int lines = static_cast<int>(items.size());
    for (int i = 0; i < lines; ++i) {
        const LayoutMenuItem& item = items[static_cast<std::size_t>(i)];
        option_item(i, lines, item.dynamic_line ? item.dynamic_line() : std::string(item.line),
                    item.show);
    }
    draw_layout_menu_footer();
    set_cursor_shape(CURSOR_INSERT);
}

NumberRange option_limits(std::string_view mnemonic)
{
    // The position found is used as an index at once, so `mnemonic` must name an option of the
    // table.
    return menu_limits(layout_options()[static_cast<std::size_t>(find_layout_option(mnemonic))]);
}

}  // namespace

void draw_layout_menu_footer()
{
    // %h takes the row in the high byte and the column in the low one: 21 << 8 is 5376, row 21,
    // column 0.
    cprintf("%h%n<ESC> - create default9.lay, ^L to load, $ to save named layout\n\n"
            "%nSelect feature(s) to change; press <ENTER> when done ==> ",
            FOOTER_ROW << 8, colour_information, colour_question);
}

bool run_layout_file_key(int key)
{
    // True tells that the key belonged here, not that a file was loaded or saved; the outcome of a
    // dialog is not passed on.
    switch (key) {
    case KEY_LOAD:
        load_from_file("Select the layout file to load ==>", load_layout_file, "*.LAY",
                       IN_DEFAULT_FOLDER);
        return true;
    case KEY_ESCAPE:
        save_configuration_dialog("default9.lay",
                                  [](std::string_view path) { save_layout_file(path); });
        return true;
    case '$':
    case KEY_TILDE:
        save_with_description("Name the layout file to save ==>", save_layout_file, "LAY",
                              LAY_DESC, "layout file", "*.LAY", IN_DEFAULT_FOLDER);
        return true;
    default: return false;
    }
}

int run_layout_menu(std::string_view title, const LayoutMenuItems& items,
                    std::string_view help_page)
{
    for (;;) {
        draw_layout_menu(title, items);
        const KeyCode key = [&] {
            // The redraw guard ends with this lambda, before an item's action or a file dialog
            // puts up its own screen. If it lived longer, a resize could draw the menu over that
            // screen.
            const RedrawOnResize redraw{[&] { draw_layout_menu(title, items); }};
            return option_menu_keys(menu_keys(), KEY_ABANDON, help_page);
        }();
        if (key == KEY_ABANDON || key == KEY_ENTER)
            return LEAVE_LAYOUT_MENUS;
        if (run_layout_file_key(key))
            continue;
        // The position of the letter is the index of its item: the third letter runs items[2]. A
        // key that is no letter gives npos, which has to be tested before `items` is indexed.
        const std::size_t line = option_letters.find(static_cast<char>(key));
        if (line == std::string_view::npos || !items[line].run)
            continue;
        if (const int next = items[line].run(); next != STAY_IN_MENU)
            return next;
    }
}

void show_text_value(std::string_view text) { write_inverse_text(text); }

void show_code_value(std::string_view codes)
{
    write_inverse_text(codes_to_text(codes, CODE_VALUE_SHOWN));
}

void show_plain_code_value(std::string_view codes)
{
    cprintf("%s", codes_to_text(codes, CODE_VALUE_SHOWN));
}

void show_number_value(int value) { cprintf("%d", value); }

void ask_flag(std::int16_t& flag, std::string_view question)
{
    flag = static_cast<std::int16_t>(ask_yes_no(flag != 0, question, colour_question,
                                                 colour_menu_selected, colour_menu_hot_letter,
                                                 HELP_PAGE_NOT_READY));
}

void ask_option_number(std::int16_t& value, std::string_view name, std::string_view mnemonic)
{
    // The limits are fetched for each question, since they may depend on the other options. The
    // answer is narrowed to 16 bits, so they must lie within that range.
    const NumberRange limits = option_limits(mnemonic);
    value = static_cast<std::int16_t>(
        number_box(name, value, limits.minimum, limits.maximum, -1, -1));
}

void ask_option_number_at(std::int16_t& value, std::string_view title,
                          std::string_view mnemonic, int column, int row)
{
    const NumberRange limits = option_limits(mnemonic);
    value = static_cast<std::int16_t>(ask_number_box(title, value, limits.minimum,
                                                     limits.maximum, column, row, colour_popup));
}

void ask_field(std::string& value, std::string_view name, int maximum)
{
    edit_field(name, value, maximum);
}

void ask_codes(std::string& value, std::string_view prompt, int limit)
{
    edit_code_text(prompt, value, limit);
}

}  // namespace veldor

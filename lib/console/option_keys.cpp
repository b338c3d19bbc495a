#include "console/option_keys.h"

#include "console/formatted_output.h"
#include "console/help_pages.h"
#include "console/key_reader.h"
#include "console/screen.h"
#include "console/screen_redraw.h"
#include "sortmerge/collation_tables.h"

#include <optional>

namespace veldor {

namespace {

// The clicked key of a menu: a key to take, KEY_ABANDON or the default to return at once
// (`at_once`), or nothing for a click that means nothing.
struct ClickedKey {
    KeyCode key = 0;
    bool at_once = false;
};
using ClickMapper = std::optional<ClickedKey> (*)(std::string_view allowed, KeyCode default_key,
                                                  int cursor_column, int cursor_row);

std::optional<ClickedKey> two_column_click(std::string_view, KeyCode, int cursor_column,
                                           int cursor_row)
{
    if (mouse_row == cursor_row && mouse_col > cursor_column - 25 && mouse_col <= cursor_column)
        return ClickedKey{KEY_ABANDON, true};
    if (mouse_row < 2 || mouse_row > 19)
        return std::nullopt;
    // A screen of odd width leaves a last column beyond the second half; it has no lines.
    const auto line = static_cast<std::size_t>((mouse_row - 2) +
                                                18 * (mouse_col / (screen_cols / 2)));
    if (line >= option_letters.size())
        return std::nullopt;
    return ClickedKey{option_letters[line], false};
}

std::optional<ClickedKey> spaced_click(std::string_view allowed, KeyCode default_key,
                                       int, int cursor_row)
{
    if (mouse_row < 6 || mouse_row > cursor_row)
        return std::nullopt;
    if (mouse_row == cursor_row) {
        const int middle = screen_cols / 2;
        if (mouse_col > middle - 2 && mouse_col < middle + 2)
            return ClickedKey{default_key, true};
        return std::nullopt;
    }
    if (mouse_row % 2 != 0)
        return std::nullopt;
    const auto index = static_cast<std::size_t>((mouse_row - 6) / 2);
    if (index >= allowed.size())
        return std::nullopt;
    return ClickedKey{static_cast<unsigned char>(allowed[index]), false};
}

// The key as an option letter, through the first-letter table; nothing for a key that is not
// one of `allowed`.
std::optional<KeyCode> option_letter(KeyCode key, std::string_view allowed)
{
    if (key < 0 || key > 255)
        return std::nullopt;
    key = FIRST_LETTER_TABLE[static_cast<std::size_t>(key)];
    if (allowed.find(static_cast<char>(key)) == std::string_view::npos)
        return std::nullopt;
    return key;
}

// Enter stands for the default; the key taken is echoed.
KeyCode take_option_key(KeyCode key, KeyCode default_key)
{
    if (key == KEY_ENTER)
        key = default_key;
    echo_option_key(key);
    set_cursor_shape(CURSOR_BLOCK);
    return key;
}

KeyCode menu_keys(std::string_view allowed, KeyCode default_key, std::string_view help_page,
                  ClickMapper clicked)
{
    set_cursor_shape(CURSOR_INSERT);
    show_cursor();
    const int column = cursor_col;
    const int row = cursor_row;
    for (;;) {
        KeyCode key = get_key(0, 0);
        if (key == KEY_MOUSE_CLICK) {
            const auto click = clicked(allowed, default_key, column, row);
            if (!click)
                continue;
            if (click->at_once) {
                set_cursor_shape(CURSOR_BLOCK);
                return click->key;
            }
            key = click->key;
        }
        if (key == '?' || key == KEY_HELP) {
            if (!help_page.empty())
                show_help(help_page);
            continue;
        }
        if (const auto letter = option_letter(key, allowed))
            return take_option_key(*letter, default_key);
    }
}

}  // namespace

void echo_option_key(KeyCode key)
{
    if (key == KEY_ENTER || key == KEY_ESCAPE || key == KEY_ABANDON)
        return;
    if (key < 32)
        cprintf("^%c", static_cast<char>(key + 64));
    else
        cprintf("%c", static_cast<char>(key));
}

KeyCode wait_option_key(std::string_view allowed, KeyCode default_key,
                        std::string_view help_page)
{
    set_cursor_shape(CURSOR_INSERT);
    // A question keeps its text through a resize, whatever draws itself beneath it.
    const KeyWaitOnResize kept;
    for (;;) {
        const KeyCode key = get_key(0, 0);
        if (key == KEY_HELP) {
            if (!help_page.empty())
                show_help(help_page);
            continue;
        }
        if (const auto letter = option_letter(key, allowed))
            return take_option_key(*letter, default_key);
    }
}

KeyCode option_menu_keys(std::string_view allowed, KeyCode default_key,
                         std::string_view help_page)
{
    return menu_keys(allowed, default_key, help_page, two_column_click);
}

KeyCode option_menu_keys_spaced(std::string_view allowed, KeyCode default_key,
                                std::string_view help_page)
{
    return menu_keys(allowed, default_key, help_page, spaced_click);
}

}  // namespace veldor

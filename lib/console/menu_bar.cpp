/*
 * Runs a row of titles over drop-down menus and reports which item was picked. menu_bar_create
 * copies texts, colours and keys into the MenuBar, works out the hot keys and draws the row.
 * menu_bar_run then loops, opening the current title's drop-down and turning a key, a click or a
 * popup_menu_run result into a new title, a new item or a return. While item is -1 the bar itself
 * reads the keys. An open bar is known by its window, and menu_bar_destroy closes it.
 */
#include "console/menu_bar.h"

#include "console/formatted_output.h"
#include "console/help_pages.h"
#include "console/key_reader.h"
#include "console/scoped_value.h"
#include "console/screen.h"
#include "indexdata/colours.h"
#include "indexdata/keyboard_chars.h"
#include "indexdata/library_variant.h"

#include <algorithm>

namespace veldor {

namespace {

// Stops at count, so the 0 that closes title_hot_keys is not compared. Where two titles share a
// hot letter, the first wins.
int title_with_hot_key(const MenuBar& bar, int key)
{
    for (std::uint32_t t = 0; t < bar.count; ++t)
        if (bar.title_hot_keys[t] == key)
            return static_cast<int>(t);
    return -1;
}

std::string help_page_of(const MenuBar& bar, std::size_t index)
{
    return index < bar.help_pages.size() ? bar.help_pages[index] : std::string();
}

void open_drop_down(const MenuBar& bar, PopupMenu& drop, int title)
{
    const std::string help_page = help_page_of(bar, static_cast<std::size_t>(title) + 1);
    popup_menu_create(drop, bar.item_lists[static_cast<std::size_t>(title)],
                      {.column = title * static_cast<int>(bar.title_width) + 1,
                       .row = 2,
                       .click_outside = bar.click_outside,
                       .help_page = help_page});
}

// The bar across the screen's width, its titles spread evenly over it.
void lay_out_bar(MenuBar& bar)
{
    // Rounded down, so columns can be left over at the right: 80 columns and 6 titles give 13 each
    // and 2 spare. menu_bar_create turns a count of 0 away before this divides by it.
    bar.title_width = static_cast<std::uint32_t>(screen_cols) / bar.count;
    bar.window = std::make_unique<TextWindow>();
    window_open(*bar.window, 0, 0, screen_cols - 1, 0, bar.normal_colour, BORDER_NONE);
    for (std::uint32_t t = 0; t < bar.count; ++t)
        menu_bar_draw_title(bar, static_cast<int>(t), bar.normal_colour);
}

}  // namespace

void menu_bar_create(MenuBar& bar, const std::vector<std::string>& titles,
                     const std::vector<std::vector<std::string>>& item_lists,
                     const MenuBarOptions& options)
{
    bar.titles = titles;
    bar.item_lists = item_lists;
    bar.item_lists.resize(titles.size());
    bar.count = static_cast<std::uint32_t>(titles.size());
    bar.normal_colour = options.colours.normal;
    bar.highlight_colour = options.colours.highlight;
    bar.hot_colour = options.colours.hot;
    bar.hot_colour_highlight = options.colours.hot_highlight;
    bar.shortcut_keys = options.shortcut_keys;
    bar.click_outside = options.click_outside;
    bar.help_pages = options.help_pages;
    // Cleared before the width check, so a bar that is turned away has no window although its
    // titles and count are set.
    bar.window.reset();
    bar.item_counts.clear();
    for (const auto& items : bar.item_lists)
        bar.item_counts.push_back(static_cast<std::uint32_t>(items.size()));

    std::size_t width = 0;
    for (const std::string& title : titles)
        width = std::max(width, menu_item_text(title).size());
    // The widest title sets the room for all of them: nine titles of 10 characters need 90
    // columns, too many for 80.
    if (bar.count == 0 || width * bar.count > static_cast<std::size_t>(screen_cols)) {
        cprintf("%nToo many items for screen width", colour_error);
        await_key();
        return;
    }
    bar.title_hot_keys.clear();
    for (const std::string& title : titles) {
        const char letter = menu_hot_letter(title);
        const int key = (letter >= 'A' && letter <= 'Z')
                            ? alt_shift_letter_chars[static_cast<std::size_t>(letter - 'A')]
                            : 0;
        bar.title_hot_keys.push_back(key ? static_cast<std::uint16_t>(key) : NO_HOT_KEY);
    }
    bar.title_hot_keys.push_back(0);
    lay_out_bar(bar);
}

void menu_bar_draw_title(const MenuBar& bar, int index, std::uint16_t colour)
{
    if (index < 0 || index >= static_cast<int>(bar.count))
        return;
    const std::uint16_t hot =
        colour == bar.normal_colour ? bar.hot_colour : bar.hot_colour_highlight;
    draw_marked_text(index * static_cast<int>(bar.title_width), 0,
                     bar.titles[static_cast<std::size_t>(index)], colour, hot);
}

void menu_bar_lay_out(MenuBar& bar)
{
    if (!bar.window)
        return;
    // The new window starts with its titles in the normal colour; menu_bar_run puts the highlight
    // back on its next pass.
    window_close(*bar.window);
    lay_out_bar(bar);
}

void menu_bar_save_screen(MenuBar& bar)
{
    if (bar.window)
        window_capture(*bar.window);
}

void menu_bar_destroy(MenuBar& bar)
{
    if (bar.window)
        window_close(*bar.window);
    bar.window.reset();
    bar.titles.clear();
    bar.item_lists.clear();
    bar.item_counts.clear();
    bar.title_hot_keys.clear();
    bar.shortcut_keys.clear();
    bar.count = 0;
}

// Each pass redraws from title and item, so a branch just changes those two and goes round again.
// A return from inside the loop goes through finish, which closes the drop-down.
MenuChoice menu_bar_run(MenuBar& bar, int first_title, int first_item)
{
    if (!bar.window || bar.count == 0)
        return {};
    const int count = static_cast<int>(bar.count);
    const bool tools = library_variant == LibraryVariant::tools;
    int title = std::clamp(first_title, 0, count - 1);
    int item = first_item;
    PopupMenu drop;
    auto finish = [&drop](MenuChoice choice) {
        popup_menu_destroy(drop);
        return choice;
    };
    // The old title is painted normal before title changes, as the loop highlights just the new
    // one. Adding count makes a step left of the first title wrap: with 5 titles, -1 becomes 4.
    auto switch_title = [&](int next, int next_item) {
        menu_bar_draw_title(bar, title, bar.normal_colour);
        title = (next % count + count) % count;
        item = next_item;
    };
    // A resized screen was drawn again under the bar: the bar and its drop-down are laid out
    // anew across the new width, what lies under them kept.
    const ScopedValue resize_key{resize_key_wanted, true};
    auto lay_out_again = [&] {
        popup_menu_destroy(drop);
        menu_bar_lay_out(bar);
    };

    for (;;) {
        menu_bar_draw_title(bar, title, bar.highlight_colour);
        popup_menu_destroy(drop);
        open_drop_down(bar, drop, title);

        if (item == -1) {
            KeyCode key;
            do
                key = get_key(0, 1);
            while (key == KEY_MOUSE_DOUBLE_CLICK || key == 0);
            if (key == KEY_RESIZE) {
                lay_out_again();
                continue;
            }
            // In the tools variant clicks, arrows, Enter and Esc get no handling of their own on
            // the bar; they are just compared with the keys below.
            if (!tools) {
                if (key == KEY_MOUSE_CLICK) {
                    const std::int32_t where = pack_position(mouse_col, mouse_row);
                    const int hit = drop.window ? window_hit_row(*drop.window, where) : -1;
                    if (hit >= 0) {
                        const int last = static_cast<int>(drop.count) - 1;
                        // Row 0 of the hit is the top border, so row 3 is item 2. An empty list
                        // makes last -1, and the max keeps clamp's bounds in order.
                        item = std::clamp(hit - 1, 0, std::max(last, 0));
                    } else if (mouse_row == 0) {
                        // The spare columns at the right can give a number past the last title:
                        // column 78 at width 13 gives 6.
                        const int clicked = mouse_col / static_cast<int>(bar.title_width);
                        if (clicked < count)
                            switch_title(clicked, -1);
                    } else if (bar.click_outside) {
                        return finish({MENU_CLICK_OUTSIDE, -1});
                    }
                    continue;
                }
                switch (key) {
                case '?':
                case KEY_HELP: show_help(help_page_of(bar, 0)); continue;
                case KEY_RIGHT: switch_title(title + 1, 0); continue;
                case KEY_LEFT: switch_title(title - 1, 0); continue;
                case KEY_DOWN: item = 0; continue;
                case KEY_ENTER:
                case KEY_ESCAPE:
                case KEY_ABANDON: return finish({});
                default: break;
                }
            }
            // Letters are compared in upper case, so the lists must hold capitals. Key 0 was
            // dropped above, so a 0 in a list marks an item without a shortcut.
            const int upper = upper_case_key(key);
            for (std::size_t t = 0; t < bar.shortcut_keys.size(); ++t) {
                const auto& keys = bar.shortcut_keys[t];
                for (std::size_t i = 0; i < keys.size(); ++i)
                    if (keys[i] == upper)
                        return finish({static_cast<int>(t), static_cast<int>(i)});
            }
            if (const int t = title_with_hot_key(bar, key); t >= 0)
                switch_title(t, 0);
            continue;
        }

        const int r = popup_menu_run(drop, item, false, true, bar.shortcut_keys);
        // MENU_CLICK_OUTSIDE is positive too, so it must be kept apart from item numbers.
        if (r >= 0 && r != MENU_CLICK_OUTSIDE)
            return finish({title, r});
        if (r == MENU_CLICK_OUTSIDE)
            return finish({MENU_CLICK_OUTSIDE, item});
        if (r == MENU_ABANDONED)
            return finish({});
        // The last three tests split the negative results into bands, starting furthest from zero;
        // in another order a nearer band would swallow the further ones.
        if (r == MENU_RESIZED) {
            // Read before lay_out_again destroys drop, so the menu reopens on the same item.
            item = drop.resized_at;
            lay_out_again();
        } else if (r == MENU_UP_TO_BAR) {
            item = -1;
        } else if (r == MENU_RIGHT || r == MENU_LEFT) {
            switch_title(title + (r == MENU_RIGHT ? 1 : -1), 0);
        } else if (r <= -MENU_BAR_HOT_KEY) {
            if (const int t = title_with_hot_key(bar, -r - MENU_BAR_HOT_KEY); t >= 0)
                switch_title(t, 0);
        } else if (r <= -MENU_EXTRA_KEY) {
            // Packed as title * 256 + item: 769 comes back as title 3, item 1.
            const int code = -r - MENU_EXTRA_KEY;
            return finish({code / 256, code % 256});
        } else if (r <= -MENU_BAR_CLICK) {
            mouse_col = static_cast<std::int16_t>(-r - MENU_BAR_CLICK);
            const int clicked = mouse_col / static_cast<int>(bar.title_width);
            if (clicked < count)
                switch_title(clicked, item);
        }
    }
}

}  // namespace veldor

#include "menu/main_menu.h"

#include "authority/authority_table.h"
#include "listing/listing_state.h"
#include "main_screen/main_menu_screen.h"
#include "menu/main_menu_items.h"

#include "console/menu_bar.h"
#include "console/message_box.h"
#include "console/screen.h"
#include "console/screen_redraw.h"
#include "indexdata/session.h"
#include "indexdata/colours.h"

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace veldor {

namespace {

// The bar goes at the end of a pass; a pass that ends the program leaves the screen as the
// program left it.
struct MenuBarGuard {
    MenuBar& bar;
    ~MenuBarGuard()
    {
        if (std::uncaught_exceptions() == 0)
            menu_bar_destroy(bar);
    }
};

void create_main_menu_bar(MenuBar& bar)
{
    std::vector<std::string> titles;
    std::vector<std::vector<std::string>> items;
    MenuBarOptions options{
        .colours = {colour_popup, colour_menu_selected, colour_menu_hot_letter,
                    colour_menu_selected_hot_letter},
        .help_pages = {std::string(MAIN_MENU_HELP_PAGE)},
    };
    for (const MainMenuTitle& title : main_menu_titles()) {
        titles.emplace_back(title.title);
        options.help_pages.emplace_back(title.help_page);
        auto& texts = items.emplace_back();
        auto& keys = options.shortcut_keys.emplace_back();
        for (const MainMenuItem& item : title.items) {
            texts.emplace_back(item.text);
            keys.push_back(item.shortcut);
        }
    }
    menu_bar_create(bar, titles, items, options);
}

// The note a help page leaves for the pass after it: the page may have opened behind.
void show_help_note(MessageBox& note, bool& help_opened)
{
    message_box_destroy(note);
    if (help_opened)
        message_box_create(note, "Note that help windows may\nappear behind this one",
                           colour_question, screen_cols - 30, 10);
    help_opened = false;
}

}  // namespace

void main_menu_loop(bool regenerate_authority_table)
{
    // Input with Inspect highlighted at first; after an abandoned bar, the bar itself.
    MenuChoice remembered{0, 0};
    bool help_opened = false;
    MessageBox help_note;
    for (;;) {
        clear_main_screen();
        batch_addressing = true;
        group_listing_on = false;
        {
            // The strips first, so that they keep what the bottom row reports.
            MainScreenFrame frame;
            // What the bottom row reports stays through the screen's drawing at a new size; the
            // next visit reports afresh.
            const std::int32_t report = start_mode;
            paint_main_screen();
            MenuBar bar;
            // The bar stays open while its item runs: laid out anew, it is not put back as it
            // was over a screen drawn at the new size.
            const RedrawOnResize redraw{[&frame, &bar, report] {
                clear_main_screen();
                frame.reopen();
                start_mode = report;
                paint_main_screen();
                menu_bar_lay_out(bar);
            }};
            create_main_menu_bar(bar);
            const MenuBarGuard bar_open{bar};
            show_help_note(help_note, help_opened);
            remembered = menu_bar_run(bar, remembered.title, remembered.item);
            // What the item shows is kept through a resize unless it draws itself: the main
            // menu is not drawn over its screens, questions and boxes.
            const ScreenKeptOnResize item_shown;
            carry_out_menu_choice(remembered, help_opened);
        }
        if (regenerate_authority_table) {
            generate_authority_table(true, 0);
            regenerate_authority_table = false;
        }
    }
}

}  // namespace veldor

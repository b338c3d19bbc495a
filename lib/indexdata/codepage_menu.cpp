/*
 * Lets the user try the console's code pages on a table of all 256 characters and then confirm
 * one. Choosing a page in the menu switches the console device at once, so the table shows that
 * page's characters while the menu stays open. The preview is undone before the question, and only
 * a yes sets the page for good. Whatever path is taken, the page in force at the start has to be
 * put back after each trial.
 */
#include "indexdata/codepage_menu.h"

#include "console/console_code_page.h"
#include "console/formatted_output.h"
#include "console/popup_menu.h"
#include "console/screen.h"
#include "console/text_window.h"
#include "console/yes_no.h"
#include "indexdata/case_tables.h"
#include "indexdata/colours.h"
#include "platform/console_device.h"

#include <algorithm>
#include <string>
#include <vector>

namespace veldor {

namespace {

// The allowed code pages the programs run the console in and the console accepts, at most
// `limit` of them. Each trial sets 850 back; the caller restores the page in force.
std::vector<int> usable_code_pages(std::size_t limit)
{
    std::vector<int> pages;
    auto& console = plat::con::device();
    for (int page : allowed_code_pages) {
        if (pages.size() >= limit)
            break;
        // Setting the page is the only test of whether the console accepts it, so the loop really
        // switches pages as it goes.
        if (is_console_code_page(page) && console.set_output_code_page(page)) {
            pages.push_back(page);
            console.set_output_code_page(850);
        }
    }
    return pages;
}

void show_characters(const TextWindow& window)
{
    // Sixteen characters a row, two columns apart: 0x9D goes to column 13 * 2 + 1 = 27, row 9 + 1
    // = 10 of the window.
    for (int n = 0; n < 256; ++n)
        window_put_char(window, static_cast<char>(n), (n % 16) * 2 + 1, n / 16 + 1, 0);
}

}  // namespace

int codepage_menu()
{
    auto& console = plat::con::device();
    const int in_force = console.output_code_page();
    // Two rows are left for the menu's border: 25 screen rows allow 23 pages.
    const std::vector<int> pages =
        usable_code_pages(static_cast<std::size_t>(std::max(screen_rows - 2, 1)));
    std::vector<std::string> items;
    for (int page : pages) {
        std::string text;
        format_to_buffer(text, 16, "%u", page);
        items.push_back(text);
    }
    const auto found = std::find(pages.begin(), pages.end(), in_force);
    int current = found == pages.end() ? 0 : static_cast<int>(found - pages.begin());
    // The trials above left the console on 850, whatever it was on before.
    console.set_output_code_page(in_force);

    // The characters' box and the hint under it both fit 25 rows, neither on the other's border.
    TextWindow characters;
    WindowGuard characters_guard{
        window_open(characters, 1, 0, 33, 17, colour_popup, BORDER_SINGLE)};
    show_characters(characters);
    TextWindow hint;
    WindowGuard hint_guard{window_open(hint, 1, 18, 41, 24, colour_question, BORDER_SINGLE)};
    window_printf(hint,
                  "%h%nUse arrow keys to select code page%hPress <ENTER> to display characters"
                  "%hthen press <ESCAPE> to confirm%h%nNote that sort and merge tables are"
                  "%havailable for 437 and 850 only",
                  0, colour_question, 256, 2 * 256, 3 * 256, colour_emphasis, 4 * 256);
    PopupMenu menu;
    PopupMenuGuard menu_guard{menu};
    popup_menu_create(menu, items,
                      {.column = 44, .row = 1, .help_page = "help_page_not_ready_yet.htm",
                       .mode = 1});
    int chosen = in_force;
    for (;;) {
        // A result within the list is a page to preview, and the menu runs again from there;
        // anything else ends the choice with the last page previewed.
        const int result = popup_menu_run(menu, current, true, false);
        if (result < 0 || result >= static_cast<int>(pages.size()))
            break;
        current = result;
        chosen = pages[static_cast<std::size_t>(result)];
        console.set_output_code_page(chosen);
        show_characters(characters);
    }
    menu_guard.close();
    hint_guard.close();
    characters_guard.close();
    // Undoes the preview, so that answering no needs no further step.
    console.set_output_code_page(in_force);

    std::string question;
    format_to_buffer(question, 64, "Change current code page to %d?", chosen);
    if (ask_yes_no(0, question, colour_question,
                   colour_menu_selected,
                   colour_menu_hot_letter,
                   "help_page_not_ready.htm") != 1)
        return in_force;
    set_output_code_page(chosen);
    return chosen;
}

}  // namespace veldor

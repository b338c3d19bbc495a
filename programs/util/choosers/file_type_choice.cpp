/*
 * Shows pop-up menus for the type or encoding of a file and returns the index of the chosen item.
 * The three choosers differ in their items and position and share choose_from, which runs the
 * menu. The index is the value that callers keep, so reordering a list changes what a stored
 * choice means.
 */
#include "choosers/file_type_choice.h"

#include "console/popup_menu.h"
#include "console/report_lines.h"
#include "console/screen.h"
#include "indexdata/colours.h"

#include <string>
#include <vector>

namespace veldor {

namespace {

constexpr std::string_view CHOOSER_HELP = "utilities_read_backup.htm";

// The item of `current` is highlighted first; a value outside the list starts at the first.
int choose_from(const std::vector<std::string>& items, int column, int row, int current)
{
    const int count = static_cast<int>(items.size());
    PopupMenu menu;
    // Created before the menu is filled and run, so it covers every way out of the function.
    PopupMenuGuard guard{menu};
    popup_menu_create(menu, items, {.column = column, .row = row, .help_page = CHOOSER_HELP});
    const int chosen =
        popup_menu_run(menu, current >= 0 && current < count ? current : 0, true, false);
    // A result outside the list leaves the setting as it was, even one that is itself outside.
    // With three items and `current` 7, the menu starts at 0, and a result of -1 returns 7.
    return chosen >= 0 && chosen < count ? chosen : current;
}

}  // namespace

int choose_file_type(int current)
{
    // Built once, on the first call. The result is 0 for plain text, 1 for comma and quote, 2 for
    // tab.
    static const std::vector<std::string> items = {
        "\rPlain Text file",
        "\rDatabase file (comma / quote)",
        "T\rab delimited database file",
    };
    return choose_from(items, 26, 2, current);
}

int choose_export_file_type(int current)
{
    // Taken from the shared names in their order, so the index returned is also the index into
    // EXPORT_FILE_TYPE_NAMES.
    static const std::vector<std::string> items = [] {
        std::vector<std::string> named;
        for (const std::string_view name : EXPORT_FILE_TYPE_NAMES)
            named.push_back("\r" + std::string(name));
        return named;
    }();
    return choose_from(items, 26, 2, current);
}

int choose_encoding(int current)
{
    static const std::vector<std::string> items = {
        "\rANSI (Windows) encoding",
        "\rDOS (Codepage 850) encoding",
        "DOS (\rCodepage 437) encoding",
    };
    // Unlike the other two choosers, this one takes the whole screen for its explanation, so its
    // menu starts lower, at row 10. The caller's screen is not restored here.
    clear_screen();
    set_cursor(0, 1);
    centred_line(colour_menu_bold, "Select the character encoding of the file", 2);
    centred_line(colour_information,
                 "A file made with a Windows program is in ANSI encoding; choose ANSI", 1);
    centred_line(colour_information, "also when you are not sure.", 1);
    centred_line(colour_information,
                 "A file made with an earlier version of VELDOR is in DOS encoding.", 1);
    return choose_from(items, 10, 10, current);
}

}  // namespace veldor

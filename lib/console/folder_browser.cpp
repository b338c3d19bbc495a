/*
 * Shows a popup menu beside a message box until the user settles where a tree search starts. Each
 * pass of the loop builds the menu from the current search path, runs it and acts on the answer.
 * Going up a level changes the path and shows the menu again; the other choices end the loop.
 */
#include "console/folder_browser.h"

#include "console/drive_chooser.h"
#include "console/message_box.h"
#include "console/popup_menu.h"
#include "console/selector_paths.h"
#include "console/yes_no.h"
#include "indexdata/colours.h"
#include "indexdata/folders.h"

#include <vector>

namespace veldor {

namespace {

// The values are positions in the `items` list of folder_browser, so the two must keep the same
// order.
enum Item { CURRENT_FOLDER, UP_ONE_LEVEL, CURRENT_DRIVE, CHOOSE_DRIVE, DATA_FOLDER, CANCEL };

constexpr int MENU_COLUMN = 1;
constexpr int MENU_ROW = 10;
constexpr int DRIVE_PROMPT_ROW = 17;

std::string on_root(std::string_view pattern) { return "/" + std::string(pattern); }

}  // namespace

int folder_browser(std::string& search_path)
{
    // Going up may already have changed the path when the user cancels, so the value on entry is
    // kept to put back.
    const std::string original = search_path;
    MessageBox box;
    const MessageBoxGuard guard{box};
    message_box_create(box, "Select where to start searching", colour_popup, 0, 7);
    int result = -1;
    while (result < 0) {
        const std::string folder(search_folder(search_path));
        const std::string pattern(search_pattern(search_path));
        const std::vector<std::string> items = {
            "Current folder: " + (folder.empty() ? std::string("/") : folder),
            "Go up one level",
            "Use current drive: \r/",
            "Choose drive",
            default_dir,
            "Cancel search",
        };
        PopupMenu menu;
        MenuColours colours = palette_menu_colours();
        colours.hot_highlight = WHITE_HOT_ON_HIGHLIGHT;
        popup_menu_create(menu, items,
                          {.colours = colours, .column = MENU_COLUMN, .row = MENU_ROW,
                           .help_page = HELP_PAGE_NOT_READY});
        // Takes the menu down at the end of the inner block, before choose_drive prompts, and also
        // if popup_menu_run throws.
        struct Destroy {
            PopupMenu& menu;
            ~Destroy() { popup_menu_destroy(menu); }
        };
        int item;
        {
            const Destroy destroy{menu};
            item = popup_menu_run(menu, 0, true, false);
        }
        switch (item) {
        case CURRENT_FOLDER: result = 1; break;
        case UP_ONE_LEVEL:
            // Not past the root: a search path on the root shows the menu again unchanged.
            if (!folder.empty())
                search_path =
                    std::string(search_folder(folder)) + "/" + pattern;
            break;
        case CURRENT_DRIVE:
            search_path = on_root(pattern);
            result = 1;
            break;
        case CHOOSE_DRIVE:
            choose_drive("Select new drive letter ==> ", "get_drive.htm", 0, DRIVE_PROMPT_ROW);
            search_path = on_root(pattern);
            result = 1;
            break;
        case DATA_FOLDER:
            search_path = default_dir + "/" + pattern;
            result = 1;
            break;
        // CANCEL lands here, with any answer that is none of the items above.
        default:
            search_path = original;
            result = 0;
        }
    }
    return result;
}

}  // namespace veldor

/*
 * Runs the file selector: an edit line for the path with the file list above it, a menu bar and
 * status rows that take clicks. run() draws, lets the user edit, and passes the key that ended the
 * edit to act(), which changes the search path, the view or the sort state for the next redraw.
 * Menu items and clicks lead to the same methods as the keys. into_list lends control to the
 * list's own loop and turns its choice into a new result or search path. A changed search path or
 * depth needs rescan(), which replaces the list.
 */
#include "console/file_selector.h"

#include "console/directory_scan.h"
#include "console/drive_chooser.h"
#include "console/edit_state.h"
#include "console/error_display.h"
#include "console/file_list_sort.h"
#include "console/file_list_view.h"
#include "console/folder_browser.h"
#include "console/formatted_output.h"
#include "console/help_pages.h"
#include "console/index_descriptions.h"
#include "console/key_reader.h"
#include "console/line_editor.h"
#include "console/menu_bar.h"
#include "console/message_box.h"
#include "console/resolve_path.h"
#include "console/scoped_value.h"
#include "console/screen_redraw.h"
#include "console/screen.h"
#include "console/selector_paths.h"
#include "console/string_helpers.h"
#include "console/text_window.h"
#include "console/yes_no.h"
#include "indexdata/colours.h"
#include "indexdata/message_codes.h"
#include "indexdata/program_options.h"
#include "platform/files.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace veldor {

namespace {

constexpr std::string_view SELECTOR_HELP = "file_selector_help.htm";
// The list view writes the highlighted record's folder at this same place. The columns to the left
// are left to the editor's insert status.
constexpr int STATUS_ROW = 1;
constexpr int STATUS_COLUMN = 17;
constexpr int HEADING_ROW = LIST_HEADING_ROW;
// The edit line's mode here: no menu bar; Ctrl-U and clicks outside the text come back to us.
constexpr int SELECTOR_EDIT_MODE = 5;
// The columns of the status row that show (and switch) insert and overwrite.
constexpr int INSERT_CLICK_LAST_COLUMN = 10;

// The row just under the list's lower rule.
int edit_row() { return screen_rows - 4; }
// Packs a position for %h: column 17 of row 1 is 1 * 256 + 17 = 273. A column above 255 would run
// into the row.
int at(int column, int row) { return row * 256 + column; }

std::string absolute(std::string_view search_path)
{
    if (!search_path.empty() && plat::fs::is_path_separator(search_path.front()))
        return std::string(search_path);
    const std::string here = plat::fs::current_folder();
    return (here == "/" ? std::string() : here) + "/" + std::string(search_path);
}

// Menu bar titles and items, by place.
enum MenuTitle { TITLE_SELECTOR, TITLE_OPTIONS, TITLE_HELP };
// The values are compared with the item index the menu bar returns, so they must keep the order of
// the texts in menu_items.
enum SelectorItem { ITEM_SELECT, ITEM_USE_CURRENT, ITEM_QUIT };
enum OptionsItem {
    ITEM_DATE, ITEM_NAME, ITEM_SIZE, ITEM_REVERSE, ITEM_FOLDERS_FIRST, ITEM_FOLDERS_LAST,
    ITEM_DRIVE, ITEM_SEARCH, ITEM_NEW_FOLDER, ITEM_SEARCH_PATH
};
enum HelpItem { ITEM_SELECTOR_HELP, ITEM_CONTENTS, ITEM_INDEX };

const std::vector<std::string> menu_titles = {"\rFile Selector ", "\rOptions", "\rHelp"};
const std::vector<std::vector<std::string>> menu_items = {
    {"\rSelect file from screen", "\rUse current file", "\rQuit without selecting file"},
    {"\rDate order                F11", "\rAlphabetical order        F11",
     "\rFile size order           F11", "\rReverse sort order        F12",
     "Folders to \rBeginning      F2", "Folders to \rEnd            F2",
     "\rChange Drive              F4", "Search for \rindexes <CTRL><SHIFT>H",
     "Create new \rfolder         F9", "Change file \rspecification <ESC>"},
    {"\rFile Selector Help", "Help \rContents", "Help \rIndex"},
};

// A click on the status rows acts as a key.
struct ClickKey {
    int row;
    int first_column;
    int last_column;
    KeyCode key;
};
// The columns follow the text on the screen. In row 2, "F5 to select from screen, " takes 26
// columns, so F1 stands at 26 and 27. In row 4 the sort line starts at column 23 and its opening
// words take 17, so the sort key is named from column 40 and the direction from 59.
constexpr std::array<ClickKey, 12> click_keys = {{
    {2, 0, 1, KEY_CTRL_F},
    {2, 26, 27, KEY_ABANDON},
    {2, 36, 37, KEY_CTRL_B},
    {2, 53, 56, KEY_F11},
    {3, 0, 3, KEY_PAGE_UP},
    {3, 5, 8, KEY_PAGE_DOWN},
    {3, 21, 22, KEY_CTRL_C},
    {3, 50, 51, KEY_F12},
    {4, 0, 1, KEY_CTRL_N},
    {4, 40, 57, KEY_F11},
    {4, 59, 74, KEY_F12},
    {STATUS_ROW, STATUS_COLUMN, 32767, KEY_ESCAPE},
}};

// Heading columns that choose a sort key.
struct HeadingClick {
    int first_column;
    int last_column;
    int sort_key;
};
// Taken from the heading of the date list, where Date starts at column 42 and File Size at 62.
constexpr std::array<HeadingClick, 3> heading_clicks = {{
    {0, 10, SORT_BY_NAME},
    {42, 60, SORT_BY_DATE},
    {62, 71, SORT_BY_SIZE},
}};

KeyCode edit_path(std::string_view prompt, std::string& text, int row, int column = 0,
                  int start = 0)
{
    // The length limit is the one for result paths, whichever path is edited; change_search_path
    // checks its own limit afterwards.
    return edit_line(prompt, text,
                     {.row = row, .start = start, .maximum = static_cast<int>(RESULT_PATH_EDIT_MAX),
                      .mode = SELECTOR_EDIT_MODE, .prompt_column = column});
}

void push_key(KeyCode key)
{
    // The next read takes this key before any that are waiting, which lets a menu item act as if a
    // key had been pressed.
    wstr_prepend(key_buffer, std::u16string(1, static_cast<char16_t>(key)), KEY_BUFFER_SIZE);
}

// The state of one run of the selector. The result is a reference to the caller's string, so edits
// show there at once and the string must outlive the object.
class Selector {
public:
    Selector(std::string_view search_path, std::string& result, std::string_view prompt,
             int kind, int new_file)
        : search_path_(absolute(search_path)), result_(result), prompt_(prompt),
          kind_(kind), new_file_(new_file)
    {
    }
    Selector(const Selector&) = delete;
    Selector& operator=(const Selector&) = delete;

    int run()
    {
        // Returns KEY_ENTER with the chosen path in the result, or KEY_ABANDON. On KEY_ABANDON the
        // caller's first text is not put back.
        clear_screen();
        draw_bar();
        // Creates the list, so it has to come before the resize handler and the first redraw,
        // which both use it.
        rescan();
        // At a new size the selector draws itself again whole: its bar, its status rows and the
        // list, as many records as fit; the edit line follows at its row there.
        const RedrawOnResize follow_screen{[this] {
            clear_screen();
            draw_bar();
            // The list's own loop may have scrolled since first_ was last set, so the view on the
            // screen is the one to keep.
            first_ = list_->first;
            redraw();
            show_sort_line(*list_);
            // The question stays in view while the list is in use; on the edit line the editor
            // draws it again itself.
            const int room = std::max(screen_cols - static_cast<int>(prompt_.size()) - 1, 0);
            // The text is cut to what the row still holds: with 80 columns and a prompt of 11
            // characters, 80 - 11 - 1 = 68.
            cprintf("%h%n%s %n%s", at(0, edit_row()), colour_edit_prompt, prompt_, colour_edit_text,
                    result_.substr(0, static_cast<std::size_t>(room)));
        }};
        int start = 0;
        for (;;) {
            redraw();
            // The start is used once: after a resize the edit goes on at the cursor, and later
            // edits begin at 0 again.
            const KeyCode key = edit(std::exchange(start, 0));
            if (key == KEY_RESIZE) {
                // Typing goes on where the cursor was.
                start = resume_start(edit_offset);
                continue;
            }
            if (key == KEY_ENTER || key == KEY_ABANDON)
                return key;
            if (act(key) == KEY_ABANDON)
                return KEY_ABANDON;
        }
    }

private:
    void rescan()
    {
        // first_ is left alone here. Callers that move to another folder set it to 0 themselves,
        // and a value past the end is clamped when the list is drawn.
        trim_to_existing_folder(search_path_, result_);
        // The old list and its records are freed here, so no reference to a record may be kept
        // across a rescan.
        list_ = file_list_create(depth_);
        MessageBox box;
        const MessageBoxGuard guard{box};
        // The text is 37 characters long, which centres it: on 80 columns it starts at (80 - 37) /
        // 2 = 21. The guard keeps the box up until the scans are done.
        message_box_create(box, "Please wait - Searching for indexes..", colour_information,
                           (screen_cols - 37) / 2, (screen_rows - 3) / 2);
        // After the error the selector carries on with the records the list holds.
        if (scan_directory(search_path_, *list_, sort_key_, 1, depth_) < 0)
            show_error(MSG_TOO_MANY_FILES_TO_DISPLAY, ERROR_BOX);
        scan_index_files(*list_, kind_);
    }

    void draw_status()
    {
        // With a depth set, the label that goes with the editable search path gives way to a plain
        // path.
        if (depth_ == 0)
            cprintf("%h%n%s %n%s", at(STATUS_COLUMN, STATUS_ROW), colour_information,
                    SEARCH_PATH_LABEL, colour_emphasis, search_path_);
        else
            cprintf("%h%nPath: \x02%s\x01", at(STATUS_COLUMN, STATUS_ROW), colour_information,
                    search_path_);
        clear_to_eol();
        const std::uint16_t e = colour_emphasis;
        const std::uint16_t i = colour_information;
        // click_keys repeats the columns of the key names in these lines, so a change of wording
        // has to be made there too.
        cprintf("%h%nF5%n to select from screen, %nF1%n quits, %nF4%n change drive, %nF11%n "
                "change sort criteria",
                at(0, 2), e, i, e, i, e, i, e, i);
        cprintf("%h%nPgUp%n/%nPgDn%n to scroll, %nF2%n folders to beginning/end, %nF12%n "
                "reverse sort order",
                at(0, 3), e, i, e, i, e, i, e, i);
        // This text fills columns 0 to 22, and the sort line goes on from column 23 with the full
        // stop.
        cprintf("%h%nF9%n to make a new folder", at(0, 4), e, i);
    }

    void redraw()
    {
        show_file_list_header(*list_, first_, HEADING_ROW, kind_);
        // Takes back the value that was really used, since drawing clamps it to the list.
        first_ = list_->first;
        draw_status();
        if (result_.empty()) {
            const auto slash = search_path_.rfind('/');
            result_ = search_path_.substr(0, slash == std::string::npos ? 2 : slash + 1);
        }
    }

    KeyCode edit(int start)
    {
        for (;;) {
            KeyCode key;
            {
                // The resize key is wanted only while the line is read; what the result leads to
                // runs with the former setting.
                const ScopedValue resize_key{resize_key_wanted, true};
                key = edit_path(prompt_, result_, edit_row(), 0, start);
            }
            if (result_ != "?")
                return key;
            // A lone question mark asks for help, after which the edit begins again at the start
            // of the text.
            start = 0;
            show_help(SELECTOR_HELP);
        }
    }

    // Also brings the sort line up to date, as sort_file_list shows it.
    void sort() { sort_file_list(*list_, sort_key_, descending_); }

    void set_folder_order(int value)
    {
        // This only records the wish; the records move at the next sort, so callers sort
        // afterwards.
        folder_order_ = value;
        file_list_set_folder_order(*list_, folder_order_);
    }

    void reverse()
    {
        // Descending turns the whole order round, the folders' end included. Switching the folder
        // order with it keeps the folders where they are: "alpha beta Gamma delta Zeta" becomes
        // "Gamma beta alpha Zeta delta", with the folders delta and Zeta still last.
        descending_ ^= 1;
        set_folder_order(folder_order_ ^ 1);
        sort();
    }

    void sort_by(int key)
    {
        sort_key_ = key;
        sort();
    }

    // The list's choice; a path that would not fit is refused and changes nothing.
    void into_list(int row)
    {
        // The list works on a copy, so the result changes only once the choice is accepted.
        std::string chosen = result_;
        const int choice = show_file_list(*list_, chosen, row, kind_);
        // The user may have scrolled in the list, and the next redraw is to show the same view.
        first_ = list_->first;
        // Copies, because search_path_ is assigned below while both parts are still needed.
        const std::string folder(search_folder(search_path_));
        const std::string pattern(search_pattern(search_path_));
        switch (choice) {
        case LIST_CHOSE_FILE:
            if (chosen.size() <= RESULT_PATH_EDIT_MAX)
                result_ = chosen;
            break;
        case LIST_CHOSE_FOLDER: {
            const std::string inner = folder + "/" + chosen + "/" + pattern;
            if (inner.size() > SEARCH_PATH_MAX)
                break;
            search_path_ = inner;
            result_ = chosen;
            replace_folder(result_, search_path_);
            first_ = 0;
            rescan();
            break;
        }
        case LIST_CHOSE_PARENT:
            // The folder is itself split once more, which takes off its last part: from
            // "/books/sub" the search goes to "/books", with the same pattern.
            search_path_ = std::string(search_folder(folder)) + "/" + pattern;
            // Emptied, the result path shows the folder reached.
            result_.clear();
            first_ = 0;
            rescan();
            break;
        default:
            // A key the list handed back is read first by the edit line. Leaving by the abandon
            // key or the mouse empties the chosen path: the suggestion comes back.
            if (chosen.empty())
                result_.clear();
        }
    }

    void change_drive()
    {
        choose_drive("Select new drive letter ==> ", "get_drive.htm", 9, 16);
        const std::string_view pattern = search_pattern(search_path_);
        const auto dot = pattern.rfind('.');
        search_path_ =
            "/*" + std::string(dot == std::string_view::npos ? std::string_view() : pattern.substr(dot));
        // The result keeps its last part, so "/books/a.vd9" becomes "/a.vd9". Without a slash it
        // is emptied, and the next redraw fills in the folder.
        const auto own = result_.rfind('/');
        result_ = own == std::string::npos ? std::string() : result_.substr(own);
        first_ = 0;
        rescan();
    }

    void new_folder()
    {
        // Folders can be made only when the caller asked for a new file; otherwise a message waits
        // for a key. The rescan follows either way.
        if (!new_file_) {
            MessageBox box;
            const MessageBoxGuard guard{box};
            message_box_create(box,
                               "Sorry - \nThe new folder function is only available when you "
                               "are making a new file\nPress any key ==>",
                               colour_question, 2, 8);
            message_box_wait(box);
        } else {
            make_folder(search_path_);
        }
        rescan();
    }

    void change_search_path()
    {
        for (;;) {
            // Each round starts from the search path in force, so a text refused as too long is
            // not offered again.
            std::string edited = search_path_;
            KeyCode key;
            {
                // The window covers rows 1 to 3 during the edit and is closed at the end of the
                // block, before an error or a rescan draws on the screen. Keys other than Enter
                // and the abandon key do not end the edit; it goes on with the text typed so far.
                TextWindow window;
                const WindowGuard guard{
                    window_open(window, 0, 1, screen_cols - 1, 3, colour_background, BORDER_NONE)};
                // Where the file mask stands, clear of the editor's status at the row's start.
                do
                    key = edit_path(SEARCH_PATH_LABEL, edited, STATUS_ROW, STATUS_COLUMN);
                while (key != KEY_ENTER && key != KEY_ABANDON);
            }
            if (key == KEY_ABANDON)
                return;
            // A relative entry is completed from the program's current folder, not from the folder
            // being shown.
            edited = absolute(edited);
            if (edited.size() > SEARCH_PATH_MAX) {
                show_error(MSG_CANT_USE_FILE_NAME, ERROR_BOTTOM_LINE);
                continue;
            }
            search_path_ = edited;
            first_ = 0;
            replace_folder(result_, search_path_);
            rescan();
            return;
        }
    }

    void tree_search()
    {
        // The depth stays set, so later rescans, such as those after a change of folder, search
        // with it as well.
        depth_ = folder_browser(search_path_);
        rescan();
    }

    // The bar drawn, as it shows while no menu is open.
    static void draw_bar()
    {
        // Created and closed at once, just for its drawing.
        MenuBar bar;
        create_bar(bar);
        close_bar(bar);
    }
    static void create_bar(MenuBar& bar)
    {
        menu_bar_create(bar, menu_titles, menu_items,
                        {.help_pages = std::vector<std::string>(4, std::string(HELP_PAGE_NOT_READY))});
    }
    // The bar goes, its drawing stays.
    static void close_bar(MenuBar& bar)
    {
        menu_bar_save_screen(bar);
        menu_bar_destroy(bar);
    }

    // Returns KEY_ABANDON when the selector is to end.
    int run_menu_bar()
    {
        MenuChoice choice;
        {
            MenuBar bar;
            create_bar(bar);
            // Closes the bar on every way out of the block, an exception included, and before the
            // choice is acted on, so that lists and windows are not drawn with a menu open.
            struct Close {
                MenuBar& bar;
                ~Close() { close_bar(bar); }
            } close{bar};
            choice = menu_bar_run(bar, bar_title_, bar_item_);
        }
        // The bar opens at the last choice next time; a title outside the menus leaves the
        // remembered place as it is.
        if (choice.title >= 0 && choice.title < static_cast<int>(menu_titles.size())) {
            bar_title_ = choice.title;
            bar_item_ = choice.item;
        }
        switch (choice.title) {
        case TITLE_SELECTOR:
            // Using the current file pushes Enter, which the next edit reads, so run() ends as if
            // the user had pressed it.
            if (choice.item == ITEM_SELECT)
                into_list(0);
            else if (choice.item == ITEM_USE_CURRENT)
                push_key(KEY_ENTER);
            else if (choice.item == ITEM_QUIT)
                return KEY_ABANDON;
            return 0;
        case TITLE_OPTIONS: options_item(choice.item); return 0;
        case TITLE_HELP:
            if (choice.item == ITEM_SELECTOR_HELP)
                show_help(SELECTOR_HELP);
            else if (choice.item == ITEM_CONTENTS)
                show_help("help_contents.htm");
            else if (choice.item == ITEM_INDEX)
                show_help(HELP_PAGE_NOT_READY);
            break;
        default: break;
        }
        // Reached after the help items and when no title was chosen; the other two menus have
        // returned above.
        rescan();
        return 0;
    }

    void options_item(int item)
    {
        switch (item) {
        case ITEM_DATE: sort_by(SORT_BY_DATE); break;
        case ITEM_NAME: sort_by(SORT_BY_NAME); break;
        case ITEM_SIZE: sort_by(SORT_BY_SIZE); break;
        case ITEM_REVERSE: reverse(); break;
        case ITEM_FOLDERS_FIRST:
            // Descending turns the folders' end round too, so the value that puts them first is 1
            // ascending and 0 descending; the next item is the mirror image.
            set_folder_order(descending_ ? 0 : 1);
            sort();
            break;
        case ITEM_FOLDERS_LAST:
            set_folder_order(descending_ ? 1 : 0);
            sort();
            break;
        case ITEM_DRIVE: change_drive(); break;
        case ITEM_SEARCH: tree_search(); break;
        case ITEM_NEW_FOLDER: new_folder(); break;
        case ITEM_SEARCH_PATH: change_search_path(); break;
        default: break;
        }
    }

    int click()
    {
        const int row = mouse_row;
        const int col = mouse_col;
        if (row == 0) {
            // Handed on to the menu bar, which reads the click itself once it runs.
            push_key(KEY_MOUSE_CLICK);
            return run_menu_bar();
        }
        // The status rows come first, and a hit acts as its key. None of the table's keys is
        // KEY_MOUSE_CLICK, so act() cannot lead back here.
        for (const ClickKey& c : click_keys)
            if (row == c.row && col >= c.first_column && col <= c.last_column)
                return act(c.key);
        if (row == HEADING_ROW) {
            for (const HeadingClick& c : heading_clicks)
                if (col >= c.first_column && col <= c.last_column) {
                    // A click on the column already sorted by reverses it with the folders kept in
                    // place, as F12 does. Another column takes the present direction.
                    if (c.sort_key == sort_key_) {
                        descending_ ^= 1;
                        set_folder_order(folder_order_ ^ 1);
                    }
                    sort_by(c.sort_key);
                    return 0;
                }
        } else if (row == HEADING_ROW + 1) {
            return act(KEY_ALT_UP);
        } else if (row == list_bottom_rule_row()) {
            return act(KEY_ALT_DOWN);
        } else if (col < 40 && row >= list_first_row() && row < list_bottom_rule_row()) {
            // Enters the list with the clicked line highlighted; a row below the last record is
            // clamped to that record. Choosing takes another click or Enter.
            into_list(row - list_first_row());
            return 0;
        }
        if (row == STATUS_ROW && col <= INSERT_CLICK_LAST_COLUMN) {
            // Shown inverted, the flag comes back switched.
            INSERT_FLAG = static_cast<std::int16_t>(
                line_show_insert_mode(INSERT_FLAG ? 1 : 0, SELECTOR_EDIT_MODE));
            return 0;
        }
        // A click anywhere else reads the folder again.
        rescan();
        return 0;
    }

    // Acts on a key that ended the edit; KEY_ABANDON when the selector is to end.
    int act(KeyCode key)
    {
        const int count = file_list_count(*list_);
        switch (key) {
        case KEY_ABANDON: return KEY_ABANDON;
        case KEY_CTRL_B: change_drive(); break;
        case KEY_CTRL_C:
            set_folder_order(folder_order_ ^ 1);
            sort();
            break;
        case KEY_CTRL_F:
        case KEY_SHIFT_DOWN: into_list(0); break;
        case KEY_SHIFT_UP: into_list(list_->end - list_->first - 1); break;
        case KEY_CTRL_N: new_folder(); break;
        case KEY_CTRL_Z:
        case KEY_PAGE_UP: first_ = std::max(0, list_->end - screen_rows - 8); break;
        case KEY_PAGE_DOWN:
            // The next page begins with the first record not yet shown; on the last page the view
            // stays.
            if (list_->end < count)
                first_ = list_->end;
            break;
        case KEY_ALT_DOWN:
            // The view can go on until only the last record is shown, at the top.
            if (first_ < count - 1)
                ++first_;
            break;
        case KEY_ALT_UP:
            if (first_ > 0)
                --first_;
            break;
        case KEY_F11:
        case KEY_CTRL_SHIFT_P:
            descending_ = 0;
            // Goes round the keys 1, 2, 3 and back to 1, as 3 % 3 + 1 = 1, each time in ascending
            // order.
            sort_by(sort_key_ % SORT_BY_SIZE + 1);
            break;
        case KEY_F12:
        case KEY_CTRL_SHIFT_Y: reverse(); break;
        case KEY_ESCAPE: change_search_path(); break;
        // The menu can end the selector, so its answer is passed on, as is that of a click.
        case KEY_CTRL_U: return run_menu_bar();
        case KEY_CTRL_SHIFT_H: tree_search(); break;
        case KEY_HELP: show_help(SELECTOR_HELP); break;
        case KEY_MOUSE_CLICK: return click();
        default: break;
        }
        return 0;
    }

    std::string search_path_;
    std::string& result_;
    std::string prompt_;
    int kind_;
    int new_file_;
    // Null until the first rescan, and replaced by each one.
    std::unique_ptr<FileList> list_;
    int sort_key_ = SORT_BY_NAME;
    int descending_ = 0;
    int folder_order_ = 0;
    // The first record the next redraw should show; what is on the screen now is in the list's own
    // first and end.
    int first_ = 0;
    // 0 until a tree search sets it.
    int depth_ = 0;
    int bar_title_ = 0;
    int bar_item_ = 0;
};

}  // namespace

int file_selector(std::string_view search_path, std::string& result, std::string_view prompt,
                  int kind, int new_file)
{
    // Runs in whatever colours are in force; select_file is the entry that changes the palette
    // first.
    Selector selector(search_path, result, prompt, kind, new_file);
    return selector.run();
}

int select_file(std::string_view search_path, std::string& result, std::string_view prompt,
                int kind, int new_file)
{
    // The colour roles are shared by the whole program, so they are copied before the palette
    // changes. Restore writes them back when the function is left, after the selector has finished
    // or by an exception.
    std::array<std::uint16_t, COLOUR_ROLES> kept{};
    for (int slot = 0; slot < COLOUR_ROLES; ++slot)
        kept[static_cast<std::size_t>(slot)] = colour_role(slot);
    struct Restore {
        std::array<std::uint16_t, COLOUR_ROLES>& roles;
        ~Restore()
        {
            for (int slot = 0; slot < COLOUR_ROLES; ++slot)
                colour_role(slot) = roles[static_cast<std::size_t>(slot)];
        }
    } restore{kept};
    select_palette(file_selector_palette);
    return file_selector(search_path, result, prompt, kind, new_file);
}

}  // namespace veldor

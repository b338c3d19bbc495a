// The Add only screen: its header and the keys of its entry line. Storing a typed entry is in
// add_screen_entry.cpp, leaving in add_screen_leave.cpp.
#include "add/add_screen.h"

#include "add/add_screen_state.h"
#include "editor/entry_text_editor.h"
#include "entries/entry_check.h"
#include "entry_line/entry_keys.h"
#include "entry_line/yank.h"
#include "listing/entry_list.h"
#include "listing/entry_number_line.h"
#include "listing/listing_state.h"
#include "listing/screen_entries.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/help_pages.h"
#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/scoped_value.h"
#include "console/screen.h"
#include "console/screen_redraw.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/disk_space.h"
#include "indexdata/entry_checks.h"
#include "indexdata/followed_entries.h"
#include "indexdata/index_definition.h"
#include "indexdata/list_in_browser.h"
#include "indexdata/listed_entries.h"
#include "indexdata/memory_pool.h"
#include "indexdata/message_codes.h"
#include "indexdata/program_options.h"
#include "indexdata/recent_list.h"
#include "indexdata/session.h"
#include "indexdata/word_list_screens.h"
#include "indexdata/word_lists.h"
#include "platform/console_device.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <string_view>

namespace veldor {

namespace {

constexpr std::string_view entry_help_page = "entry_structure_help.htm";
constexpr char box_rule = '\xC4';
constexpr int header_row = 1;
constexpr int rule_row = 3;
// The keyword prompt stands this far above the bottom of the screen.
constexpr int keyword_prompt_rows = 12;

int at(int row, int column) { return (row << 8) + column; }

void draw_header()
{
    set_cursor_shape(CURSOR_HIDDEN);
    cprintf_wide(u"\f%h%nF1 Menu :              : F3 Flip : F4 Rotate : F5 Yank : F6 Del word\n"
                 u"Enter %n?%n for help, %n??%n more help. %n<ESCAPE>, \u2193\u2191%n then "
                 u"%n<ENTER>%n to edit previous entry\n",
                 at(header_row, 0), colour_information, colour_emphasis, colour_information,
                 colour_emphasis, colour_information, colour_emphasis, colour_information,
                 colour_emphasis, colour_information);
    set_cursor(0, rule_row);
    cprintf("%s", std::string(static_cast<std::size_t>(std::max<int>(screen_cols, 0)), box_rule));
    show_cursor();
}

// The screen's numbering and the pool while it runs; everything put back however it ends.
class ScreenInPlace {
public:
    explicit ScreenInPlace(AddScreen& screen)
    {
        screen.first_listed = entry_count;
        screen.unsorted_from = entry_count;
        screen.line = initial_entry_text();
        ask_page_flag = 1;
        reset_listed_entries();
        first_new_entry = entry_count;
        followed_entries.clear();
        // Without automatic sort the pool holds only what this screen adds, from slot 1.
        if (!INSTASORT)
            empty_pool_text();
        renumber_new_entries(screen);
        active_add_screen = &screen;
    }
    ~ScreenInPlace()
    {
        active_add_screen = nullptr;
        followed_entries.clear();
        first_new_entry = 0;
        entry_number_offset = 0;
        reset_listed_entries();
    }
    ScreenInPlace(const ScreenInPlace&) = delete;
    ScreenInPlace& operator=(const ScreenInPlace&) = delete;
};

// What the line's text leaves the loop to do.
enum class Next { edit, leave };

void show_entry_help(AddScreen&, KeyCode) { show_help(entry_help_page); }

void show_list(AddScreen&, KeyCode key)
{
    show_list_in_browser(key == KEY_ALT_CTRL_F3 ? LIST_KEYWORDS : LIST_UNICODE_TABLE);
}

void choose_recent_entry(AddScreen& screen, KeyCode)
{
    if (const std::string* chosen = recent_list_choose(entry_buffer))
        screen.line = *chosen;
}

void act_on_previous_entry(AddScreen& screen, KeyCode key)
{
    const int result =
        entry_key_action(screen.line, previous_listed_entry() + 1, key, screen.entry_row);
    if (result < 0)
        show_error(result, ERROR_BOTTOM_LINE);
}

// The editor's start code for the cursor at `offset`.
int start_at(int offset) { return offset > 0 ? -offset : KEY_HOME; }

void yank(AddScreen& screen, KeyCode)
{
    const int result = yank_from_previous(screen.line, entry_count, screen.entry_row, entry_count,
                                          screen.entry_row, entry_count);
    if (result < 0)
        show_error(result, ERROR_BOTTOM_LINE);
    screen.start = start_at(yank_offset);
}

// Keys that act whatever the line holds, after which the line is edited again.
struct KeyStep {
    std::array<KeyCode, 7> keys;
    void (*act)(AddScreen&, KeyCode);
};

const std::array<KeyStep, 5> key_steps = {{
    {{KEY_HELP}, show_entry_help},
    {{KEY_ALT_CTRL_F3, KEY_ALT_CTRL_F6}, show_list},
    {{KEY_F12, KEY_CTRL_SHIFT_Y}, choose_recent_entry},
    {{KEY_CTRL_B, KEY_CTRL_Z, KEY_CTRL_C, KEY_CTRL_N, KEY_CTRL_O, KEY_F11, KEY_CTRL_SHIFT_P},
     act_on_previous_entry},
    {{KEY_CTRL_F}, yank},
}};

const KeyStep* step_for(KeyCode key)
{
    for (const KeyStep& step : key_steps)
        if (key != 0 && std::find(step.keys.begin(), step.keys.end(), key) != step.keys.end())
            return &step;
    return nullptr;
}

// "?" and "??" on their own ask for help; the line is emptied.
bool asks_for_help(AddScreen& screen)
{
    if (screen.line != "?" && screen.line != "??")
        return false;
    if (screen.line == "??")
        add_screen_help();
    else
        show_help(entry_help_page);
    redraw_add_listing(screen);
    screen.line.clear();
    return true;
}

// Esc on an empty line: a listed entry picked with the arrows; its number goes on the line.
bool picks_listed_entry(AddScreen& screen, KeyCode key)
{
    if (key != KEY_ESCAPE || !screen.line.empty())
        return false;
    std::string number;
    const std::int32_t top =
        screen.entry_row > first_listing_row ? listed_entries.front().entry : entry_count;
    if (choose_listed_entry(top, entry_count, previous_listed_entry(), number) != 13)
        return true;
    screen.line = number;
    return false;
}

// One key that ended the entry line, after the keys of key_steps.
Next act_on_line(AddScreen& screen, KeyCode key)
{
    if (const int tidied = tidy_entry(screen.line); tidied < 0) {
        show_error(tidied, ERROR_BOTTOM_LINE);
        return Next::edit;
    }
    if (key == KEY_CTRL_H) {
        screen.start = normalise_entry(screen.line);
        return Next::edit;
    }
    if (key == KEY_CTRL_A || key == KEY_CTRL_SHIFT_K) {
        keyword_list_edit_pair(keyword_table, screen_rows - keyword_prompt_rows, -1);
        return Next::edit;
    }
    if (screen.line.empty()) {
        if (screen.entry_row > first_listing_row)
            screen.line = screen_entry_text(previous_listed_entry());
        return Next::edit;
    }
    if (const std::int32_t entry = entry_number_line(screen.line); entry > 0) {
        screen.line = initial_entry_text();
        screen.pending_key = edit_listed_entry(screen, entry, 0);
        return Next::edit;
    }
    return store_typed_entry(screen) ? Next::edit : Next::leave;
}

void run_entry_line(AddScreen& screen)
{
    for (;;) {
        KeyCode key = std::exchange(screen.pending_key, 0);
        if (key == 0) {
            if (std::exchange(screen.listing_moved, false))
                redraw_add_listing(screen);
            screen.on_entry_line = true;
            {
                // The entry line follows the screen's foot when the screen changes size.
                const ScopedValue resize_key{resize_key_wanted, true};
                key = edit_entry_text(std::to_string(entry_count), screen.line,
                                      screen.entry_row, screen.start, RECSIZE, 3);
            }
            screen.on_entry_line = false;
            screen.start = 0;
        }
        if (key == KEY_ABANDON)
            return;
        if (key == KEY_RESIZE) {
            screen.start = start_at(yank_offset);
            continue;
        }
        if (key < 0) {
            screen.pending_key = edit_listed_entry(screen, -key, -1);
            continue;
        }
        if (key != KEY_HELP && asks_for_help(screen))
            continue;
        if (const KeyStep* step = step_for(key)) {
            step->act(screen, key);
            continue;
        }
        if (picks_listed_entry(screen, key))
            continue;
        if (act_on_line(screen, key) == Next::leave)
            return;
    }
}

}  // namespace

void add_entries_screen()
{
    if (free_disk_bytes - DISK_MARGIN < RECSIZE) {
        start_mode = MSG_DISK_FULL;
        return;
    }
    const ScopedValue identical_headings{CHANGE_IDENTICAL_HEADINGS, 0};
    const ScopedValue addressing{batch_addressing, false};
    AddScreen screen;
    {
        const ScreenInPlace in_place{screen};
        const RedrawOnResize redraw{[&screen] {
            draw_header();
            redraw_add_listing(screen);
        }};
        draw_header();
        try {
            run_entry_line(screen);
        } catch (const plat::con::TerminalGone&) {
            // The user has gone: the entries typed go where leaving the screen puts them,
            // before the program saves the index and ends.
            leave_add_screen(screen);
            throw;
        }
        leave_add_screen(screen);
    }
}

}  // namespace veldor

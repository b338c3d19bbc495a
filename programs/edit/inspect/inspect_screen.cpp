// The inspect screen's visit and its command loop; see the header. Editing from the list is in
// inspect_editing.cpp, adding under it in add_on_edit.cpp.
#include "inspect/inspect_screen.h"

#include "entries/store_entry.h"
#include "find/block_delete.h"
#include "find/find_entries.h"
#include "find/replace_entries.h"
#include "groups/group_menu.h"
#include "groups/group_tests.h"
#include "inspect/add_on_edit.h"
#include "inspect/inspect_editing.h"
#include "inspect/inspect_state.h"
#include "listing/entry_list.h"
#include "listing/listing_state.h"
#include "listing/screen_entries.h"
#include "search/search_functions.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/help_pages.h"
#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/line_editor.h"
#include "console/screen_redraw.h"
#include "console/scoped_value.h"
#include "console/screen.h"
#include "indexdata/colours.h"
#include "indexdata/disk_space.h"
#include "indexdata/entry_store.h"
#include "indexdata/index_definition.h"
#include "indexdata/list_in_browser.h"
#include "indexdata/message_codes.h"
#include "indexdata/program_options.h"
#include "indexdata/recent_list.h"
#include "indexdata/search_mode.h"
#include "indexdata/session.h"
#include "indexdata/sort_letter.h"
#include "indexdata/word_list_screens.h"
#include "indexdata/word_lists.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <utility>

namespace veldor {

namespace {

constexpr std::string_view help_page = "inspect_and_edit_help.htm";
constexpr char inspect_rule = '\xC4';
constexpr int command_length = 69;
constexpr int status_row = 1;
constexpr int group_column = 57;
constexpr int group_label_width = 8;  // ": Group "
constexpr int group_width = 20;
constexpr int keyword_prompt_rows = 12;
constexpr int search_mode_count = 4;

// What a command leaves the loop to do.
enum class After {
    edit_again,  // back to the line as it stands
    finished,    // a command that changed or searched: the line is emptied, the disk checked
    leave,       // the visit ends
};

void show_status_row()
{
    show_search_mode(search_mode, status_row);
    // The group text takes 20 columns where the row has them; on a narrower screen it is cut at
    // the row's end rather than run on over the status line below.
    std::string group = group_listing_on ? SELECT_PATTERN : std::string("(inactive)");
    const int room = std::clamp(screen_cols - group_column - group_label_width, 0, group_width);
    group.resize(static_cast<std::size_t>(room), ' ');
    cprintf("%h%n:%n Group %n%s", (status_row << 8) + group_column, colour_information,
            colour_information, colour_emphasis, group.c_str());
}

// The command line, with its menu bar and status line, on the screen's foot; a change of the
// screen's size ends the edit, for the line to be edited again at the new foot. `start` is the
// line editor's start (0: the cursor at the end).
KeyCode edit_command_line(InspectVisit& visit, int start)
{
    LineEditOptions options;
    options.row = screen_rows - 1;
    options.maximum = command_length;
    options.mode = 1;
    options.start = start;
    const ScopedValue resize_key{resize_key_wanted, true};
    return edit_line(visit.prompt, visit.line, options);
}

// The number a line holds: 0 when it is not a number.
std::int32_t line_number(std::string_view line)
{
    if (line.empty() || line.front() < '0' || line.front() > '9')
        return 0;
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(text_to_int64(line), std::numeric_limits<std::int32_t>::max()));
}

std::int32_t held_in_index(std::int32_t top, std::int32_t count)
{
    return std::max(std::int32_t{1}, std::min(top, count - 1));
}

void add_under_list(InspectVisit& visit, std::int32_t current)
{
    add_entries(visit.top, current, visit.count, visit.typed);
    select_palette(inspect_palette);
    show_inspect_status();
    redraw_inspect_list(visit);
}

// "Goto line ==>" on the last row: a number of the index becomes the top line.
After go_to_line(InspectVisit& visit)
{
    std::string number;
    LineEditOptions options;
    options.row = screen_rows - 1;
    options.maximum = screen_cols - 9;
    options.mode = -1;
    if (edit_line("Goto line ==>", number, options) == KEY_ABANDON)
        return After::finished;
    if (const std::int32_t line = line_number(number); line >= 1 && line < visit.count) {
        visit.top = line;
        redraw_inspect_list(visit);
    }
    return After::finished;
}

// The list from the found entry, or "not found" with the line given back as typed.
After show_found(InspectVisit& visit, std::int32_t found)
{
    if (found <= 0) {
        show_not_found(visit.line);
        visit.line = visit.typed;
        return After::edit_again;
    }
    visit.top = found;
    redraw_inspect_list(visit);
    edit_old_text = screen_entry_text(found);
    return After::finished;
}

// The replace loop from the first match on, until no further entry matches, the user stops
// it, or a key pressed while the search is between matches stops it at the entry reached.
After replace_from(InspectVisit& visit, SearchMatch match)
{
    const LooseReplacements loose;
    ReplacedAhead ahead;
    while (match.entry > 0) {
        show_found(visit, match.entry);
        if (match.length == 0)
            return After::finished;
        if (replace_in_entry(match, visit.count, visit.direction, visit.replace_all, ahead) ==
            ReplaceRun::stop) {
            redraw_inspect_list(visit);
            return After::finished;
        }
        do
            match = search_entries(search_next_entry, visit.direction, visit.count);
        while (match.length > 0 && ahead.passes(match.entry));
    }
    return show_found(visit, 0);
}

// "+text", "-text", "+" or "-" alone.
After search_command(InspectVisit& visit)
{
    visit.direction = visit.line.front() == '-' ? -1 : 1;
    std::int32_t from = visit.top;
    if (visit.line.size() > 1)
        last_find_text = visit.line.substr(1);
    else
        from += visit.direction;
    set_cursor(0, screen_rows - 1);
    clear_rect_in_colour(colour_background, 0, screen_rows - 1, screen_cols - 1, screen_rows - 1);
    cprintf("%n%c%s", colour_information, visit.line.front(), last_find_text.c_str());
    show_cursor();
    const SearchMatch match = search_entries(from, visit.direction, visit.count);
    if (!visit.replace || match.entry <= 0)
        return show_found(visit, match.entry);
    return replace_from(visit, match);
}

// Ctrl-A: the texts asked for, then the line run as a search that replaces.
After replace_command(InspectVisit& visit)
{
    visit.replace = false;
    visit.replace_all = false;
    std::string line;
    if (!start_replace(line))
        return After::finished;
    visit.replace = true;
    visit.typed = line;
    visit.line = std::move(line);
    search_fold_fn(visit.line);
    const After after = search_command(visit);
    // The replace ends with its run, however the run ended ("Not found" among them).
    visit.replace = false;
    visit.replace_all = false;
    return after;
}

// Ctrl+Shift+H: a group from the menu; its text goes on the line, which runs as a group text.
// Nothing chosen: the line is edited again.
std::optional<After> choose_group(InspectVisit& visit)
{
    const int kind = group_menu();
    show_inspect_status();
    redraw_inspect_list(visit);
    if (kind == -1)
        return After::edit_again;
    search_fold_fn(group_second_text);
    visit.line = SELECT_PATTERN;
    group_listing_on = true;
    visit.next = visit.top;
    visit.prompt = BOOLEAN_PROMPT;
    return std::nullopt;
}

// The commands that depend only on the key, whatever the line holds; nullopt for the others.
std::optional<After> run_key_command(InspectVisit& visit, KeyCode key)
{
    switch (key) {
    case KEY_CTRL_C:
        search_mode = (search_mode + 1) % search_mode_count;
        return After::edit_again;
    case KEY_ALT_0:
    case KEY_ALT_5:
    case KEY_ALT_6:
    case KEY_ALT_7:
    case KEY_ALT_8:
        return After::edit_again;
    case KEY_CTRL_SHIFT_K:
        keyword_list_edit_pair(keyword_table, screen_rows - keyword_prompt_rows, -1);
        return After::edit_again;
    case KEY_CTRL_A:
        return replace_command(visit);
    case KEY_CTRL_SHIFT_D:
        visit.count = block_delete(visit.top, visit.count);
        redraw_inspect_list(visit);
        return After::finished;
    case KEY_CTRL_SHIFT_H:
        return choose_group(visit);
    case 11:
    case KEY_CTRL_SHIFT_L:
        return go_to_line(visit);
    case KEY_ALT_L:
        STORE_LINE_NUMBER = visit.top;
        return After::edit_again;
    case KEY_ALT_SHIFT_L:
        if (STORE_LINE_NUMBER >= 1 && STORE_LINE_NUMBER < visit.count) {
            visit.top = STORE_LINE_NUMBER;
            redraw_inspect_list(visit);
        }
        return After::finished;
    case KEY_CTRL_B:
        add_under_list(visit, visit.top);
        return After::finished;
    default:
        break;
    }
    if (key == KEY_ESCAPE && visit.line.empty()) {
        std::string number;
        const int chosen = choose_listed_entry(visit.top, visit.next, visit.top, number);
        if (chosen < 0)
            add_under_list(visit, -chosen);
        else if (chosen == KEY_ENTER)
            edit_from_list(visit, line_number(number), 0);
        return After::finished;
    }
    return std::nullopt;
}

// Ctrl-H: group listing on or off; the line then runs as a command.
void toggle_group_listing(InspectVisit& visit)
{
    group_listing_on = !group_listing_on;
    visit.prompt = group_listing_on ? GROUP_PROMPT : READY_PROMPT;
    if (!group_listing_on)
        group_kind = GROUP_TEXT;
    visit.next = visit.top;
}

// With group listing on, a line that is no search and no entry number becomes the group text.
void take_group_text(InspectVisit& visit)
{
    if (!group_listing_on || visit.line.starts_with('+') || visit.line.starts_with('-'))
        return;
    if (line_number(visit.line) != 0 && !GROUP_NUMBERS)
        return;
    if (!visit.line.empty()) {
        SELECT_PATTERN = visit.line;
        visit.next = visit.top;
        set_cursor(0, screen_rows - 1);
        cprintf("\r%nListing entries containing: %s", colour_information, SELECT_PATTERN.c_str());
    }
    visit.line.clear();
}

// Paging keys, and an empty line: the new top line, or nullopt for another command.
std::optional<std::int32_t> paged_top(const InspectVisit& visit, KeyCode key)
{
    switch (key) {
    case KEY_TOP: return 1;
    case KEY_BOTTOM: return screen_start_before(visit.count - 1, 2, 1);
    case KEY_PAGE_UP:
    case KEY_CTRL_Z: return screen_start_before(visit.top, 2, 1);
    case KEY_ALT_DOWN: return visit.top + 1;
    case KEY_ALT_UP: return previous_group_entry(visit.top - 1);
    case KEY_PAGE_DOWN: return visit.next - 1;
    default: break;
    }
    if (visit.line.empty())
        return visit.next - 1;
    return std::nullopt;
}

// Steps 12 on: the line folded, then read as a group text, a page, help, a search, a heading
// or an entry number.
After run_line(InspectVisit& visit, KeyCode key)
{
    search_fold_fn(visit.line);
    take_group_text(visit);
    if (const std::optional<std::int32_t> top = paged_top(visit, key)) {
        visit.top = held_in_index(*top, visit.count);
        redraw_inspect_list(visit);
        visit.replace = false;
        return After::edit_again;
    }
    if (visit.line == "??" || visit.line == "???") {
        if (visit.line == "??")
            show_help(help_page);
        else
            inspect_help();
        if (visit.next > 2 || visit.top > 1)
            redraw_inspect_list(visit);
        visit.line.clear();
        return After::edit_again;
    }
    if (visit.line.starts_with('+') || visit.line.starts_with('-'))
        return search_command(visit);
    if (first_sort_letter(visit.line) >= 0)
        return show_found(visit, find_heading(visit.line, visit.count));
    if (const std::int32_t entry = line_number(visit.line);
        entry >= visit.top && entry < visit.next && entry > 0) {
        edit_from_list(visit, entry, 0);
        return After::finished;
    }
    show_error(MSG_UNRECOGNIZED_COMMAND, ERROR_BOX);
    return After::edit_again;
}

After run_command(InspectVisit& visit, KeyCode key)
{
    if (key == KEY_ABANDON)
        return After::leave;
    if (key < 0) {
        edit_from_list(visit, -key, -1);
        return After::finished;
    }
    if (key == KEY_HELP) {
        show_help(help_page);
        return After::edit_again;
    }
    if (key == KEY_ALT_CTRL_F3 || key == KEY_ALT_CTRL_F6) {
        show_list_in_browser(key == KEY_ALT_CTRL_F3 ? LIST_KEYWORDS : LIST_UNICODE_TABLE);
        return After::edit_again;
    }
    if (key == KEY_F12 || key == KEY_CTRL_SHIFT_Y) {
        if (const std::string* chosen = recent_list_choose(command_history))
            visit.line = *chosen;
        else if (group_listing_on)
            visit.line = SELECT_PATTERN;
        return After::edit_again;
    }
    if (!visit.line.empty())
        recent_list_add(command_history, visit.line, "");
    set_search_functions(search_mode);
    if (key == KEY_CTRL_H)
        toggle_group_listing(visit);
    else if (const std::optional<After> after = run_key_command(visit, key))
        return *after;
    return run_line(visit, key);
}

bool disk_too_full()
{
    measure_free_disk_bytes();
    return free_disk_bytes - DISK_MARGIN < RECSIZE;
}

// The screen's numbering and group kind for the visit, put back however it ends.
class VisitInPlace {
public:
    VisitInPlace() : offset_(entry_number_offset, 0) {}

private:
    ScopedValue<std::int32_t> offset_;
};

}  // namespace

void redraw_inspect_list(InspectVisit& visit)
{
    visit.next = show_entry_list(visit.top, visit.count, visit.end_row, 0, inspect_rule);
}

std::int32_t inspect_entries(std::int32_t count, std::string_view, int add_on_edit)
{
    const VisitInPlace in_place;
    group_kind = GROUP_TEXT;
    InspectVisit visit;
    visit.count = count;
    select_palette(inspect_palette);
    clear_screen();
    show_inspect_status();
    // A resized terminal gets the whole screen again: the header, and the list on the new rows.
    const RedrawOnResize redraw{[&visit] {
        clear_screen();
        show_inspect_status();
        show_status_row();
        redraw_inspect_list(visit);
    }};
    if (add_on_edit == 0)
        push_keys_front(std::u16string(1, KEY_ENTER));
    else
        add_under_list(visit, visit.top);
    int start = 0;
    for (;;) {
        show_status_row();
        const KeyCode key = edit_command_line(visit, std::exchange(start, 0));
        if (key == KEY_RESIZE) {
            // Typing goes on where the cursor was.
            start = resume_start(edit_offset);
            continue;
        }
        visit.typed = visit.line;
        const After after = run_command(visit, key);
        if (after == After::leave)
            break;
        if (after == After::edit_again)
            continue;
        visit.replace = false;
        visit.line.clear();
        if (disk_too_full()) {
            show_error(MSG_DISK_FULL, ERROR_BOX);
            start_mode = MSG_DISK_FULL;
            break;
        }
    }
    return visit.count;
}

}  // namespace veldor

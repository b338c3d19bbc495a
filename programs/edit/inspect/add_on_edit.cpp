// Adding entries under the inspect list; see the header.
#include "inspect/add_on_edit.h"

#include "authority/authority_table.h"
#include "editor/entry_text_editor.h"
#include "entries/auto_merge.h"
#include "entries/entry_check.h"
#include "entries/store_entry.h"
#include "entries/typed_entry_check.h"
#include "entry_line/entry_keys.h"
#include "entry_line/yank.h"
#include "listing/entry_list.h"
#include "listing/entry_number_line.h"
#include "listing/screen_entries.h"
#include "xref/new_cross_references.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/help_pages.h"
#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/line_editor.h"
#include "console/scoped_value.h"
#include "console/screen.h"
#include "console/screen_redraw.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/entry_checks.h"
#include "indexdata/entry_store.h"
#include "indexdata/error_at_row.h"
#include "indexdata/index_definition.h"
#include "indexdata/list_file.h"
#include "indexdata/list_in_browser.h"
#include "indexdata/memory_pool.h"
#include "indexdata/program_options.h"
#include "indexdata/recent_list.h"
#include "indexdata/word_list_screens.h"
#include "indexdata/word_lists.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/sort_comparison.h"

#include <algorithm>
#include <array>
#include <optional>

namespace veldor {

namespace {

constexpr std::string_view entry_help_page = "entry_structure_help.htm";
constexpr std::string_view page_order_start = "a, ";
constexpr char inspect_rule = '\xC4';
constexpr int first_list_row = 4;
constexpr int keyword_prompt_rows = 12;

struct AddOnEdit {
    std::int32_t top = 1;
    std::int32_t current = 1;  // the entry the line's keys take as the previous one
    std::int32_t next = 1;     // the first entry the listing left out
    std::int32_t& count;
    int line_row = first_list_row;
    int start = 0;
    std::string line;
    // The listing is drawn again before the next edit; `keep_line` keeps the line's text.
    bool redraw = true;
    bool keep_line = true;
    // The table of authorities (its serial) regenerated here and given every entry stored
    // since; 0 when none, or a listed entry was edited since.
    std::uint64_t kept_table = 0;
};

std::string initial_text() { return ALLOW_SORT == 0 ? std::string(page_order_start) : ""; }

// The rows the entry line may take below the listing.
int entry_line_rows() { return RECSIZE / std::max<int>(screen_cols, 1) + 1; }

void show_header()
{
    set_cursor(0, 2);
    cprintf("%h%nType entries; %nF1%n when done. Enter %n?%n for help, %n??%n for more help\x06",
            2 << 8, colour_information, colour_emphasis, colour_information, colour_emphasis,
            colour_information, colour_emphasis, colour_information);
}

// The listing from the top entry, with the current entry kept inside it, above the entry
// line's rows.
void draw_listing(AddOnEdit& screen)
{
    const int full_rows = screen_rows;
    const int rows = std::max(full_rows - entry_line_rows(), first_list_row + 3);
    screen.current = std::clamp(screen.current, std::int32_t{1}, std::max(screen.count - 1, 1));
    screen.top = std::clamp(std::min(screen.top, screen.current), std::int32_t{1},
                            std::max(screen.count - 1, 1));
    int end_row = first_list_row;
    {
        const ScopedValue shortened{screen_rows, static_cast<std::int16_t>(rows)};
        for (;;) {
            screen.next = show_entry_list(screen.top, screen.count, end_row, 0, inspect_rule);
            if (screen.current < screen.next || screen.next >= screen.count ||
                screen.top >= screen.current)
                break;
            ++screen.top;
        }
    }
    screen.line_row = rows - 1;
    clear_rect_in_colour(colour_background, 0, screen.line_row, screen_cols - 1, full_rows - 1);
}

// The line's text after a redraw: kept after a scroll (in a page-order index beginning
// "a, "), else the initial text.
void settle_line(AddOnEdit& screen)
{
    if (!screen.keep_line)
        screen.line = initial_text();
    else if (ALLOW_SORT == 0 && !screen.line.starts_with(page_order_start))
        screen.line.insert(0, page_order_start);
    screen.keep_line = false;
}

void scroll_to(AddOnEdit& screen, std::int32_t top)
{
    screen.top = top;
    if (screen.current < top)
        screen.current = top;
    screen.redraw = true;
    screen.keep_line = true;
}

// Alt+Down, Alt+Up, PgDn, PgUp: whether `key` scrolled the listing.
bool scrolls(AddOnEdit& screen, KeyCode key)
{
    switch (key) {
    case KEY_ALT_DOWN:
        if (screen.top < screen.count - 1)
            scroll_to(screen, screen.top + 1);
        return true;
    case KEY_ALT_UP:
        if (screen.top > 1)
            scroll_to(screen, screen.top - 1);
        return true;
    case KEY_PAGE_DOWN:
        scroll_to(screen, std::max(screen.next - 1, std::int32_t{1}));
        return true;
    case KEY_PAGE_UP: {
        const ScopedValue shortened{screen_rows,
                                    static_cast<std::int16_t>(screen_rows - entry_line_rows())};
        scroll_to(screen, screen_start_before(screen.top, 2, 1));
        return true;
    }
    default: return false;
    }
}

// The entry row the key actions take: 4 when nothing is listed above the line.
int listed_row(const AddOnEdit& screen)
{
    return screen.next > screen.top ? screen.line_row : first_list_row;
}

// A refusal on the bottom row, below the entry line's rows, where it stays in sight while the
// line is edited again (as on the Add only screen).
void show_line_error(int code) { show_error(code, ERROR_BOTTOM_LINE); }

// Keys that work on the line and let it be edited again: whether `key` was one.
bool acts_on_line(AddOnEdit& screen, KeyCode key)
{
    constexpr std::array<KeyCode, 7> action_keys = {KEY_CTRL_B, KEY_CTRL_Z, KEY_CTRL_C,
                                                    KEY_CTRL_N, KEY_CTRL_O, KEY_F11,
                                                    KEY_CTRL_SHIFT_P};
    if (std::find(action_keys.begin(), action_keys.end(), key) != action_keys.end()) {
        if (const int result = entry_key_action(screen.line, screen.current + 1, key,
                                                listed_row(screen));
            result < 0)
            show_line_error(result);
        return true;
    }
    switch (key) {
    case KEY_HELP: show_help(entry_help_page); return true;
    case KEY_ALT_CTRL_F3: show_list_in_browser(LIST_KEYWORDS); return true;
    case KEY_ALT_CTRL_F6: show_list_in_browser(LIST_UNICODE_TABLE); return true;
    case KEY_F12:
    case KEY_CTRL_SHIFT_Y:
        if (const std::string* chosen = recent_list_choose(entry_buffer))
            screen.line = *chosen;
        return true;
    case KEY_CTRL_F:
        if (const int result = yank_from_previous(screen.line, screen.current + 1,
                                                  listed_row(screen), screen.next,
                                                  screen.line_row, screen.count);
            result < 0)
            show_line_error(result);
        screen.start = resume_start(yank_offset);
        return true;
    default: return false;
    }
}

void edit_listed(AddOnEdit& screen, std::int32_t entry, int click_mode)
{
    // An entry emptied leaves the index with its heading, and no regeneration follows: the
    // next entry stored regenerates the table.
    screen.kept_table = 0;
    std::int32_t listing_end = screen.next;
    store_entry(0, entry, screen.count, screen.top, listing_end, click_mode);
    check_new_cross_references(screen_rows, screen.count, screen.count);
    screen.redraw = true;
}

// Where the listing goes after an entry was stored in batch `batch`.
void follow_stored_entry(AddOnEdit& screen, int batch)
{
    if (!INSTASORT) {
        if (TRACKING) {
            const std::int32_t after =
                batch == final_batch ? screen.count : batch_first_entry(batch + 1);
            screen.top = std::max(after - 2, std::int32_t{1});
            screen.current = screen.top + 1;
        }
        return;
    }
    make_stored_position_global(batch);
    if (INSTAMERGE && batch != final_batch) {
        last_stored_position = auto_merge_stored_entry(last_stored_position, screen.count);
        check_new_cross_references(screen_rows, screen.count, screen.count);
    }
    if (!TRACKING) {
        if (last_stored_position + 1 < screen.current) {
            ++screen.top;
            ++screen.current;
        }
    } else if (batch != final_batch) {
        screen.current = last_stored_position + 1;
        screen.top = std::max(last_stored_position, std::int32_t{1});
    }
}

void store_new_entry(AddOnEdit& screen)
{
    int start = 0;
    const int checked = check_typed_entry(screen.line, screen.count, start);
    if (checked < 0) {
        show_line_error(checked);
        screen.start = start;
        return;
    }
    ask_page_flag = 1;
    bracket_check_reset(entry_brackets);
    if (const int logged = log_entry_line(std::to_string(screen.count), "", screen.line);
        logged < 0)
        show_line_error(logged);
    last_stored_position = 0;
    const int batch = store_batch(screen.line);
    if (const int added = add_entry_to_batch(batch, screen.line, screen.count); added < 0) {
        show_error_at_row(added, screen.line_row, ERROR_BOX);
        return;
    }
    recent_list_add(entry_buffer, screen.line, "");
    follow_stored_entry(screen, batch);
    // Without automatic sort the entry went to the end of its batch, where a regeneration reads
    // it and where no insertion files it.
    if (INSTASORT && authority_table_kept(screen.kept_table)) {
        heading_tree_insert(*heading_tree, screen.line, sort_key_fn, true);
    } else {
        screen.kept_table = regenerate_authority_table_to_keep(screen.line, screen.count);
    }
    screen.redraw = true;
}

// A line that ended with a key of no action of its own.
void act_on_line(AddOnEdit& screen, KeyCode key)
{
    if (const int tidied = tidy_entry(screen.line); tidied < 0) {
        show_line_error(tidied);
        return;
    }
    if (key == KEY_CTRL_H) {
        screen.start = normalise_entry(screen.line);
        return;
    }
    if (key == KEY_CTRL_A || key == KEY_CTRL_SHIFT_K) {
        keyword_list_edit_pair(keyword_table, screen_rows - keyword_prompt_rows, -1);
        return;
    }
    if (screen.line.empty() || (ALLOW_SORT == 0 && screen.line == page_order_start)) {
        screen.line = screen_entry_text(screen.current);
        return;
    }
    if (const std::int32_t entry = entry_number_line(screen.line);
        entry >= screen.top && entry < screen.next) {
        edit_listed(screen, entry, 0);
        return;
    }
    store_new_entry(screen);
}

// "?" and "??" alone ask for help; the line is emptied.
bool asks_for_help(AddOnEdit& screen)
{
    if (screen.line != "?" && screen.line != "??")
        return false;
    if (screen.line == "??")
        add_screen_help();
    else
        show_help(entry_help_page);
    show_header();
    screen.line.clear();
    screen.redraw = true;
    screen.keep_line = true;
    return true;
}

// Esc on an empty line: a listed entry picked with the arrows; F4 makes it the current entry,
// Enter puts its number on the line. Whether the line is edited again at once.
bool picks_listed_entry(AddOnEdit& screen, KeyCode key)
{
    if (key != KEY_ESCAPE || !screen.line.empty())
        return false;
    std::string number;
    const int chosen = choose_listed_entry(screen.top, screen.next, screen.current, number);
    if (chosen < 0)
        screen.current = -chosen;
    if (chosen != KEY_ENTER)
        return true;
    screen.line = number;
    return false;
}

}  // namespace

void add_entries(std::int32_t top, std::int32_t current, std::int32_t& count,
                 const std::string& line)
{
    select_palette(inspect_palette);
    clear_rect_in_colour(colour_background, 0, first_list_row, screen_cols - 1, screen_rows - 1);
    show_header();
    AddOnEdit screen{.top = top, .current = current, .count = count, .line = line};
    // Over the inspect screen drawn again at a new size: the header, and the listing above the
    // entry line at the new foot.
    const RedrawOnResize redraw{[&screen] {
        show_header();
        draw_listing(screen);
    }};
    for (;;) {
        if (std::exchange(screen.redraw, false)) {
            draw_listing(screen);
            settle_line(screen);
        }
        KeyCode key = 0;
        {
            const ScopedValue resize_key{resize_key_wanted, true};
            key = edit_entry_text(std::to_string(screen.count), screen.line, screen.line_row,
                                  std::exchange(screen.start, 0), RECSIZE, 2);
        }
        if (key == KEY_ABANDON)
            break;
        if (key == KEY_RESIZE) {
            // Typing goes on where the cursor was.
            screen.start = resume_start(yank_offset);
            continue;
        }
        if (key < 0) {
            edit_listed(screen, -key, -1);
            continue;
        }
        if (key != KEY_HELP && asks_for_help(screen))
            continue;
        if (scrolls(screen, key) || acts_on_line(screen, key) || picks_listed_entry(screen, key))
            continue;
        act_on_line(screen, key);
        if (screen.redraw)
            screen.keep_line = false;
    }
    write_batch_header(final_batch, screen.count);
    show_inspect_status();
}

}  // namespace veldor

// The Add only screen's entries: a typed entry checked, held in the pool, logged and listed; a
// listed entry edited; and the listing of the newest entries above the entry line.
#include "add/add_screen_state.h"
#include "authority/authority_table.h"
#include "main_screen/main_menu_screen.h"

#include "entries/entry_check.h"
#include "entries/store_entry.h"
#include "entries/typed_entry_check.h"
#include "listing/entry_list.h"
#include "listing/listing_state.h"
#include "listing/screen_entries.h"
#include "xref/new_cross_references.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/key_codes.h"
#include "console/scoped_value.h"
#include "console/screen.h"
#include "indexdata/authority_settings.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/disk_space.h"
#include "indexdata/followed_entries.h"
#include "indexdata/index_definition.h"
#include "indexdata/list_file.h"
#include "indexdata/listed_entries.h"
#include "indexdata/memory_pool.h"
#include "indexdata/recent_list.h"
#include "indexdata/session.h"
#include "sortmerge/sort_comparison.h"

#include <string>

namespace veldor {

namespace {

// The entries from the first listed one to the newest go to the autocomplete window's tree.
void insert_listed_headings(AddScreen& screen)
{
    if (!USE_AUTHORITY_TABLE || (!ADD_TO_AUTHORITY_TABLE && !REGENERATE_AUTHORITY_TABLE))
        return;
    if (!heading_tree)
        return;
    if (!INSTASORT && authority_table_kept(screen.kept_table)) {
        // Over the regeneration, which reads none of the new entries: those that scroll off
        // leave the table.
        screen.listed_headings.file(*heading_tree, screen.first_listed, entry_count,
                                    screen_entry_text);
        return;
    }
    for (std::int32_t entry = screen.first_listed; entry < entry_count; ++entry)
        heading_tree_insert(*heading_tree, screen_entry_text(entry), sort_key_fn, true);
}

void report_stored(int check_result, std::int32_t number, const std::string& text)
{
    const int logged = log_entry_line(std::to_string(number), "", text);
    if (logged < 0)
        show_error(logged, ERROR_BOTTOM_LINE);
    else if (check_result == 1)
        show_disk_space();
    else
        show_error(-check_result, ERROR_BOTTOM_LINE);
}

}  // namespace

int add_screen_reserved_rows() { return RECSIZE / std::max<int>(screen_cols, 1) + 2; }

void redraw_add_listing(AddScreen& screen)
{
    screen.entry_row = show_entries_before(entry_count, screen.first_listed,
                                           add_screen_reserved_rows(), followed_entries);
    clear_rect_in_colour(colour_background, 0, screen.entry_row, screen_cols - 1,
                         screen_rows - 1);
}

std::int32_t previous_listed_entry()
{
    // The table ends with the entry line's pair and an empty one.
    if (listed_entries.size() < 3)
        return entry_count - 1;
    return listed_entries[listed_entries.size() - 3].entry;
}

std::string initial_entry_text() { return ALLOW_SORT == 0 ? "a, " : ""; }

bool store_typed_entry(AddScreen& screen)
{
    int start = 0;
    const int checked = check_typed_entry(screen.line, entry_count, start);
    if (checked < 0) {
        show_error(checked, ERROR_BOTTOM_LINE);
        screen.start = start;
        return true;
    }
    bracket_check_reset(entry_brackets);
    ask_page_flag = 1;
    const std::int32_t number = entry_count;
    std::int32_t slots = entry_count - entry_number_offset;
    if (const int added = add_entry_text(screen.line, slots, true); added != 0) {
        show_error(added, ERROR_BOX);
        start_mode = added;
        return false;
    }
    ++entry_count;
    recent_list_add(entry_buffer, screen.line, "");
    // A table regenerated here takes the new entry's headings with the listed entries' below
    // (the entries that scroll off have been listed).
    if (!authority_table_kept(screen.kept_table)) {
        const ScopedValue addressing{batch_addressing, true};
        screen.kept_table = regenerate_authority_table_to_keep(screen.line, entry_count);
        screen.listed_headings.forget();
    }
    insert_listed_headings(screen);
    if (INSTASORT) {
        place_scrolled_off_entries(screen);
        check_new_cross_references(screen_rows, entry_count, screen.unsorted_from);
    }
    redraw_add_listing(screen);
    report_stored(checked, number, screen.line);
    screen.line = initial_entry_text();
    return true;
}

int edit_listed_entry(AddScreen& screen, std::int32_t entry, int click_mode)
{
    // An entry emptied leaves the index with its heading, and no regeneration follows: the
    // next entry stored regenerates the table.
    screen.kept_table = 0;
    std::int32_t listing_end = entry_count;
    int key = 0;
    if (entry >= first_new_entry) {
        key = store_entry(0, entry, entry_count, screen.first_listed, listing_end, click_mode);
    } else {
        // An entry listed from a save, anywhere in the store: only the listing decides.
        std::int32_t lowest_listed = 1;
        change_stored_entries(screen, [&] {
            key = store_entry(0, entry, entry_count, lowest_listed, listing_end, click_mode);
        });
    }
    redraw_add_listing(screen);
    check_new_cross_references(screen_rows, entry_count, screen.unsorted_from);
    // A click on another entry edits that one next; F1 on a clicked entry leaves the screen
    // too. Enter and Esc only ended this entry's editing: taken again they would act on the
    // entry line.
    if (key < 0 || (key == KEY_ABANDON && click_mode < 0))
        return key;
    return 0;
}

}  // namespace veldor

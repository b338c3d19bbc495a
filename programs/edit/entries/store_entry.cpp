// Editing and storing a listed entry; see the header.
#include "entries/store_entry.h"

#include "authority/authority_table.h"
#include "console/error_display.h"
#include "console/key_reader.h"
#include "console/scoped_value.h"
#include "console/screen.h"
#include "entries/auto_merge.h"
#include "entries/entry_check.h"
#include "entries/listed_entry_editor.h"
#include "files/authority_options.h"
#include "indexdata/authority_settings.h"
#include "indexdata/batch_file.h"
#include "indexdata/entry_batches.h"
#include "indexdata/entry_store.h"
#include "indexdata/error_at_row.h"
#include "indexdata/index_definition.h"
#include "indexdata/list_file.h"
#include "indexdata/listed_entries.h"
#include "indexdata/memory_pool.h"
#include "indexdata/message_codes.h"
#include "indexdata/program_options.h"
#include "indexdata/recent_list.h"
#include "listing/entry_list.h"
#include "listing/listing_state.h"
#include "listing/screen_entries.h"
#include "sortmerge/sort_comparison.h"
#include "headings/identical_heading_questions.h"
#include "headings/identical_headings.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace veldor {

namespace {

constexpr std::string_view DELETED_LABEL = " DELETED:- ";
constexpr std::string_view EDITED_LABEL = " EDIT:- ";

// The autocomplete's switches are off while a listed entry is edited, unless the user asked
// for autocomplete there; they are put back however the editing ends.
class AutocompleteOff {
public:
    AutocompleteOff()
        : use_(USE_AUTHORITY_TABLE, off(USE_AUTHORITY_TABLE)),
          regenerate_(REGENERATE_AUTHORITY_TABLE, off(REGENERATE_AUTHORITY_TABLE)),
          link_(LINK_CURRENT_TABLE_OF_AUTHORITIES, off(LINK_CURRENT_TABLE_OF_AUTHORITIES))
    {
    }

private:
    static std::int16_t off(std::int16_t value)
    {
        return USE_AUTOCOMPLETE_ON_EDIT == 0 ? std::int16_t{0} : value;
    }
    ScopedValue<std::int16_t> use_;
    ScopedValue<std::int16_t> regenerate_;
    ScopedValue<std::int16_t> link_;
};

// Whether the add screen holds the entry in the pool rather than in the batches.
bool held_by_add_screen(std::int32_t entry)
{
    return !batch_addressing && first_new_entry > 0 && entry >= first_new_entry;
}

// Stores `text` as the add screen's new entry `entry` in its pool slot; an empty text removes
// it, as under automatic sort, and the entries after it move up one.
int store_new_entry(std::int32_t entry, std::int32_t& count, const std::string& text)
{
    std::int32_t slots = count - entry_number_offset;
    const int result = replace_entry_text(entry - entry_number_offset, slots, text);
    if (result < 0) {
        show_error(result, ERROR_BOX);
        return result;
    }
    count = slots + entry_number_offset;
    return 0;
}

// Stores the text of entry `entry`: the code of replace_entry (1 or 3 when it moved).
int store_text(std::int32_t entry, std::int32_t& count, std::string& text)
{
    if (held_by_add_screen(entry))
        return store_new_entry(entry, count, text);
    return replace_entry_shown(entry, count, text);
}

void lower_listing_end(std::int32_t& listing_end, std::int32_t count)
{
    if (listing_end > count)
        listing_end = count;
}

void log_line(std::string_view number, std::string_view label, std::string_view text)
{
    if (const int result = log_entry_line(number, label, text); result < 0)
        show_error(result, ERROR_BOX);
}

void add_to_authorities(std::string_view text, std::int32_t count)
{
    const ScopedValue addressed{batch_addressing, true};
    add_to_authority_table(text, sort_key_fn, true, count);
}

// The stored entry merged with its neighbours, when automatic merge holds the batches.
void merge_stored(std::string_view text, int stored, std::int32_t& count)
{
    // Marker records are never merged.
    if (!INSTAMERGE || !INSTASORT || is_sorting_marker(text))
        return;
    const int batch = store_batch(text);
    if (stored == STORE_MOVED_TOWARDS_END || stored == STORE_MOVED_TOWARDS_START)
        make_stored_position_global(batch);
    if (batch != final_batch && !text.empty() && batch_addressing)
        auto_merge_stored_entry(last_stored_position, count);
}

struct ChangeContext {
    std::string_view number;  // the edited entry's number, on every list-file line
    std::int32_t& count;
    std::int32_t& listing_end;
};

// Stores one changed entry (the edited one or one with an identical heading).
void store_changed(std::int32_t entry, const std::string& text, const ChangeContext& change,
                   bool& to_recent_list)
{
    log_line(change.number, EDITED_LABEL, text);
    last_stored_position = entry - 1;
    // On disk an entry that moved to another batch leaves its marker here; the lists below
    // get the text as typed.
    std::string stored_text = text;
    const int stored = store_text(entry, change.count, stored_text);
    if (to_recent_list) {
        recent_list_add(entry_buffer, text, edit_old_text);
        to_recent_list = CHANGED_HEADINGS_TO_SCROLL_BUFFER == 1;
    }
    if (REGENERATE_AUTHORITY_TABLE == 0)
        add_to_authorities(text, change.count);
    if (stored >= 0)
        merge_stored(stored_text, stored, change.count);
    lower_listing_end(change.listing_end, change.count);
}

// Stores the edited text and then each entry whose heading changes with it; the old texts,
// when kept, are stored again as new entries. The last text stored; none when the user took
// the edit back.
std::optional<std::string> store_with_identical_headings(std::int32_t entry,
                                                         const std::string& edited,
                                                         const ChangeContext& change)
{
    int heading_mode = 1;
    int see_mode = 1;
    int see_also_mode = 1;
    int skip_count = 0;
    bool carry = CHANGE_IDENTICAL_HEADINGS != 0;
    const bool shared =
        carry && has_identical_heading(edited, edit_old_text, entry, change.count);
    // Asked before anything is stored, so that Cancel leaves the entry as it was.
    if (CHANGE_IDENTICAL_HEADINGS == 2 && shared) {
        const HowToChange how = ask_how_to_change(heading_mode, change.count);
        if (how == HowToChange::cancel)
            return std::nullopt;
        carry = how == HowToChange::others_too;
    }
    bool to_recent_list = true;
    std::vector<std::string> old_texts;
    // Keeping the original is the choice itself: it holds however many of the other entries
    // the user then lets the edit change, none included.
    if (shared && duplicate_identical_headings == 1)
        old_texts.push_back(edit_old_text);
    std::string text = edited;
    std::string last = text;
    for (std::int32_t target = entry; target >= 0;) {
        store_changed(target, text, change, to_recent_list);
        last = text;
        if (!carry)
            break;
        text = edited;
        target = commit_edited_entry(text, edit_old_text, change.count, heading_mode, see_mode,
                                     see_also_mode, skip_count);
        if (target >= 0 && duplicate_identical_headings == 1)
            old_texts.push_back(identical_heading_old_text);
    }
    for (const std::string& old : old_texts) {
        last_stored_position = 0;
        if (const int result = add_entry_to_batch(store_batch(old), old, change.count); result < 0)
            show_error_at_row(result, screen_rows - 1, ERROR_BOTTOM_LINE);
    }
    return last;
}

}  // namespace

int click_start_code(int row, std::int32_t entry, std::size_t length, Elision shown)
{
    // The click fell on the listing, which gives the number its own field and draws what is
    // shown of the text after the indent of the headings left out.
    const int cell = (mouse_row - row) * screen_cols + mouse_col;
    const int number_width = entry_number_width(entry);
    if (cell < number_width)
        return KEY_UP;
    const int text_column =
        shown.indent > 0 ? std::min(number_width + shown.indent, screen_cols - 2) : number_width;
    const int offset = std::max(cell - text_column, 0) + static_cast<int>(shown.from);
    if (static_cast<std::size_t>(offset) > length)
        return KEY_DOWN;
    // Offset 0 is the start; the editor takes 0 for the end of the text.
    return offset == 0 ? KEY_HOME : -offset;
}

int replace_entry_shown(std::int32_t entry, std::int32_t& count, std::string& text)
{
    const int result = replace_entry(entry, count, text);
    // A text replaced in its pool slot reports a full pool without a word; the other failures
    // have had their box.
    if (result == MSG_MEMORY_FULL)
        show_error(result, ERROR_BOX);
    return result;
}

void make_stored_position_global(int batch)
{
    last_stored_position += batch_first_entry(batch) - 1;
}

int store_entry(int fallback, std::int32_t entry, std::int32_t& count,
                std::int32_t& first_listed, std::int32_t& listing_end, int click_mode)
{
    // The callers look up the cross-references of the entry stored: none unless this edit's
    // check leaves some, never an earlier entry's.
    last_entry_cross_references.clear();
    if (entry < first_listed || entry > listing_end - 1)
        return 0;
    int slot = 0;
    const std::int32_t row = find_listed_entry(entry, slot);
    if (row < 0)
        return fallback;

    std::string text = screen_entry_text(entry);
    edit_old_text = text;
    const std::string number = std::to_string(entry);
    ListedEdit edit{entry, row, 0, listing_end};
    if (click_mode < 0)
        edit.start = click_start_code(row, entry, text.size(), listed_elision(slot));
    KeyCode key = KEY_NONE;
    {
        const AutocompleteOff autocomplete_off;
        key = edit_listed_entry(text, edit);
    }
    if (key == KEY_ABANDON)
        return key;

    if (text.empty()) {
        log_line(number, DELETED_LABEL, edit_old_text);
        last_stored_position = entry - 1;
        store_text(entry, count, text);
        lower_listing_end(listing_end, count);
        return key;
    }
    if (text == edit_old_text)
        return key;

    const std::optional<std::string> last =
        store_with_identical_headings(entry, text, ChangeContext{number, count, listing_end});
    if (last && REGENERATE_AUTHORITY_TABLE == 1)
        add_to_authorities(*last, count);
    return key;
}

}  // namespace veldor

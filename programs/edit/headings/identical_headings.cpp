#include "headings/identical_headings.h"

#include "headings/identical_heading_questions.h"

#include "console/error_display.h"
#include "indexdata/batch_file.h"
#include "indexdata/entry_batches.h"
#include "indexdata/entry_scan.h"
#include "indexdata/entry_structure.h"
#include "indexdata/index_definition.h"
#include "indexdata/memory_pool.h"
#include "indexdata/message_codes.h"
#include "sortmerge/batch_sort.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sorted_prefix.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace veldor {

namespace {

// Only so many heading levels are compared; deeper ones are carried as they stand.
constexpr std::size_t COMPARED_LEVELS = 20;

// An entry cut into its heading fields (each keeping the space after its comma) and the
// page-reference part with what stood between it and the headings.
struct SplitEntry {
    std::vector<std::string> fields;
    std::string pages;
};

SplitEntry split_entry(std::string_view text)
{
    std::string copy(text);
    std::ptrdiff_t page_part = NO_POSITION;
    bool comma_cut = false;
    SplitEntry entry;
    const int count = split_entry_fields(copy, page_part, comma_cut, ',');
    std::size_t start = 0;
    for (int field = 0; field < count && start <= copy.size(); ++field) {
        const std::size_t end = std::min(copy.find('\0', start), copy.size());
        entry.fields.push_back(copy.substr(start, end - start));
        start = end + 1;
    }
    // The fields and their commas fill the text up to the page part's comma or space.
    if (page_part != NO_POSITION) {
        const std::size_t headings = std::min(start > 0 ? start - 1 : 0, text.size());
        entry.pages = std::string(text.substr(headings));
    }
    return entry;
}

// The first `levels` fields joined again by their commas.
std::string join_fields(const std::vector<std::string>& fields, std::size_t levels)
{
    std::string joined;
    for (std::size_t level = 0; level < std::min(levels, fields.size()); ++level) {
        if (level > 0)
            joined += ',';
        joined += fields[level];
    }
    return joined;
}

std::string rebuild(const SplitEntry& entry)
{
    return join_fields(entry.fields, entry.fields.size()) + entry.pages;
}

// Through the case table, as the merge takes headings alike: accented letters in either case.
bool equal_ignoring_case(std::string_view a, std::string_view b)
{
    return compare_nocase(a, b) == 0;
}

bool is_marker(std::string_view text) { return text == DELETED_MARKER || text == MOVED_MARKER; }

// The batch both texts belong to, or -1 when either has none that automatic sort holds.
int sorted_batch(std::string_view old_text, std::string_view text)
{
    const int old_batch = entry_batch(old_text);
    const int new_batch = entry_batch(text);
    if (old_batch < 1 || new_batch < 1 || old_batch == final_batch || new_batch == final_batch)
        return -1;
    return old_batch;
}

// The first entry of `batch` that does not sort before `key` among the batch's sorted entries.
std::int32_t first_entry_from(int batch, std::string_view key)
{
    const std::int32_t held = batch_table[static_cast<std::size_t>(batch)].header.record_count - 1;
    if (held < 1)
        return batch_first_entry(batch);
    const std::int32_t sorted =
        std::clamp(current_sorted_prefix(batch_table[static_cast<std::size_t>(batch)].header), 0,
                   held - 1);
    const PointerTable table =
        entry_pointers.subspan(static_cast<std::size_t>(batch_slot_base[static_cast<std::size_t>(batch)]),
                               static_cast<std::size_t>(held) + 1);
    return batch_first_entry(batch) + find_key_position(table, sorted, key);
}

// The candidate's fields with the edit's changed levels taken over while its headings stay
// those of the old text (past the prefix, case aside). False when nothing was taken.
bool take_changed_levels(SplitEntry& candidate, const SplitEntry& old_entry,
                         const SplitEntry& new_entry, std::size_t common,
                         const std::vector<bool>& changed)
{
    bool taken = false;
    for (std::size_t level = 0; level < candidate.fields.size() && level < common &&
                                equal_ignoring_case(candidate.fields[level], old_entry.fields[level]);
         ++level) {
        if (changed[level]) {
            candidate.fields[level] = new_entry.fields[level];
            taken = true;
        }
    }
    return taken;
}

// What an edit changed: the old and new headings, the levels that differ, and the old
// headings up to the first changed level, which the entries that change with it begin.
struct HeadingEdit {
    SplitEntry old_entry;
    SplitEntry new_entry;
    std::size_t common = 0;
    std::vector<bool> changed;
    std::size_t prefix_levels = 0;
    std::string old_prefix;
    // The key the records of the old prefix's main heading begin with.
    std::string run_key;
    int batch = -1;
};

std::optional<HeadingEdit> heading_edit(std::string_view text, std::string_view old_text)
{
    if (!INSTASORT || text.empty() || old_text.empty() || is_marker(text) || is_marker(old_text))
        return std::nullopt;
    HeadingEdit edit;
    edit.batch = sorted_batch(old_text, text);
    if (edit.batch < 0)
        return std::nullopt;
    edit.old_entry = split_entry(old_text);
    edit.new_entry = split_entry(text);
    edit.common = std::min(
        {edit.old_entry.fields.size(), edit.new_entry.fields.size(), COMPARED_LEVELS});
    edit.changed.assign(edit.common, false);
    std::size_t first_changed = edit.common;
    for (std::size_t level = 0; level < edit.common; ++level) {
        edit.changed[level] = edit.old_entry.fields[level] != edit.new_entry.fields[level];
        if (edit.changed[level] && first_changed == edit.common)
            first_changed = level;
    }
    if (first_changed == edit.common)
        return std::nullopt;
    edit.prefix_levels = first_changed + 1;
    edit.old_prefix = join_fields(edit.old_entry.fields, edit.prefix_levels);
    edit.run_key = main_heading_run_key(edit.old_prefix);
    return edit;
}

// The first entry from `entry` on that carries the old headings exactly, its text in `found`;
// -1 when the records of the edit's main heading end first. Among them stand those of main
// headings that key alike, each heading's records in turn, so the keys of the levels below do
// not rise through them: every record of the run is looked at. Headings that differ from the
// old ones only in what the order ignores (such as case) are passed.
std::int32_t next_identical(const HeadingEdit& edit, std::int32_t entry, std::int32_t count,
                            SplitEntry& found)
{
    for (; entry >= 0 && entry < count; ++entry) {
        const std::string_view text = get_entry_text(entry);
        if (key_begins_with(entry_sort_key(text), edit.run_key) != 0)
            return -1;
        found = split_entry(text);
        if (join_fields(found.fields, edit.prefix_levels) == edit.old_prefix)
            return entry;
    }
    return -1;
}

// The first entry to examine past the `skipped` entries carrying the old headings that were
// left as they were (they keep their places); -1 when there is none.
std::int32_t first_to_examine(const HeadingEdit& edit, std::int32_t count, int skipped)
{
    std::int32_t entry = first_entry_from(edit.batch, edit.run_key);
    SplitEntry found;
    for (int passed = 0; passed < skipped && entry >= 0; ++passed) {
        entry = next_identical(edit, entry, count, found);
        if (entry >= 0)
            ++entry;
    }
    return entry < count ? entry : -1;
}

}  // namespace

bool has_identical_heading(std::string_view text, std::string_view old_text,
                           std::int32_t edited, std::int32_t count)
{
    const std::optional<HeadingEdit> edit = heading_edit(text, old_text);
    if (!edit)
        return false;
    SplitEntry found;
    for (std::int32_t entry = first_to_examine(*edit, count, 0);
         (entry = next_identical(*edit, entry, count, found)) >= 0; ++entry)
        if (entry != edited)
            return true;
    return false;
}

std::int32_t commit_edited_entry(std::string& text, std::string_view old_text,
                                 std::int32_t& count, int& heading_mode, int& see_mode,
                                 int& see_also_mode, int& skip_count)
{
    const std::optional<HeadingEdit> edit = heading_edit(text, old_text);
    if (!edit)
        return -1;
    SplitEntry candidate;
    for (std::int32_t entry = first_to_examine(*edit, count, skip_count);
         (entry = next_identical(*edit, entry, count, candidate)) >= 0; ++entry) {
        identical_heading_old_text = std::string(get_entry_text(entry));
        const HeadingDecision decision = decide_identical_heading(
            identical_heading_old_text, count, heading_mode, see_mode, see_also_mode);
        if (decision == HeadingDecision::stop)
            return -1;
        if (decision == HeadingDecision::change) {
            if (!take_changed_levels(candidate, edit->old_entry, edit->new_entry, edit->common,
                                     edit->changed))
                return -1;
            std::string rebuilt = rebuild(candidate);
            if (rebuilt.size() <= RECSIZE) {
                text = std::move(rebuilt);
                return entry;
            }
            // A heading that would no longer fit its record is left as it was.
            show_error(MSG_TOO_LONG_IF_REPLACED, ERROR_BOX);
        }
        ++skip_count;
    }
    return -1;
}

}  // namespace veldor

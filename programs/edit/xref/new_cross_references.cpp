// Looking up the cross-references of a new entry; see the header.
#include "xref/new_cross_references.h"

#include "entries/entry_check.h"
#include "listing/screen_entries.h"

#include "console/formatted_output.h"
#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/screen.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/entry_batches.h"
#include "indexdata/index_definition.h"
#include "indexdata/memory_pool.h"
#include "indexdata/program_options.h"
#include "indexdata/see_references.h"
#include "platform/console_device.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sorted_prefix.h"

#include <algorithm>
#include <array>

namespace veldor {

namespace {

bool begins_with_target(std::int32_t entry, std::string_view target_key)
{
    return key_begins_with(entry_sort_key(screen_entry_text(entry)), target_key) == 0;
}

// Of the batch's `sorted` entries from `first`, the number of those that sort before `key`.
std::int32_t sorted_before(std::int32_t first, std::int32_t sorted, std::string_view key)
{
    std::int32_t low = 0;
    std::int32_t high = sorted;
    while (low < high) {
        const std::int32_t middle = low + (high - low) / 2;
        if (collate_compare(entry_sort_key(screen_entry_text(first + middle)), key) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// Whether the batch's sorted entries hold a heading the target begins: the first entry that
// does not sort before the target is looked at, and for a target that names a subheading the
// run of its main heading's records, in which the deeper levels' keys need not rise.
bool found_in_sorted_entries(int batch, std::string_view target, std::string_view target_key)
{
    BatchHeader& header = batch_table[static_cast<std::size_t>(batch)].header;
    const std::int32_t held = header.record_count - 1;
    if (held < 1)
        return false;
    const std::int32_t sorted = std::clamp(current_sorted_prefix(header) + 1, 1, held);
    const std::int32_t first = batch_first_entry(batch);
    const std::int32_t at = sorted_before(first, sorted, target_key);
    if (at < sorted && begins_with_target(first + at, target_key))
        return true;
    if (find_outside_braces(target, ',') == NO_POSITION)
        return false;
    const std::string run_key = main_heading_run_key(target);
    for (std::int32_t entry = first + sorted_before(first, sorted, run_key);
         entry < first + sorted && begins_with_target(entry, run_key); ++entry)
        if (begins_with_target(entry, target_key))
            return true;
    return false;
}

// The keys that close the report as read.
constexpr std::array<KeyCode, 3> report_read_keys = {KEY_ESCAPE, KEY_ABANDON, KEY_ENTER};

// The target on the bottom row, until Esc, F1 or Enter; the entry is stored, so a key typed
// on meanwhile closes the report too and begins the next entry.
void report_missing_target(int rows, std::string_view target)
{
    if (BEEP_ON)
        plat::con::device().beep();
    cprintf("%h%n\x01" "Can't find a cross-reference to \x02%.24s\x01. Press <ESCAPE> ==> \x06",
            (rows - 1) << 8, colour_error, target);
    await_notice_key(report_read_keys);
}

}  // namespace

bool report_unless_target_found(int rows, std::string_view target, std::string_view target_key,
                                std::int32_t from, std::int32_t count)
{
    for (std::int32_t entry = std::max(from, 1); entry < count; ++entry)
        if (begins_with_target(entry, target_key))
            return true;
    report_missing_target(rows, target);
    return false;
}

void check_new_cross_references(int rows, std::int32_t count, std::int32_t unsorted_from)
{
    if (INSTASORT == 0 || INSTAMERGE == 0 || CROSS_REFERENCE == 0)
        return;
    for (const ParsedCrossReference& reference : last_entry_cross_references) {
        // A target that carries its tag is looked up as the target it names.
        const std::string_view target = target_without_tag(reference.target);
        const int batch = entry_batch(target);
        if (batch < 1) {
            report_missing_target(rows, target);
            continue;
        }
        const std::string target_key = heading_sort_key(target);
        if (!found_in_sorted_entries(batch, target, target_key))
            report_unless_target_found(rows, target, target_key, unsorted_from, count);
    }
}

}  // namespace veldor

// The automatic merge of neighbouring entries with identical headings; see the header.
#include "entries/auto_merge.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/scoped_value.h"
#include "entries/store_entry.h"
#include "indexdata/batch_file.h"
#include "indexdata/case_tables.h"
#include "indexdata/colours.h"
#include "indexdata/entry_page_merge.h"
#include "indexdata/entry_store.h"
#include "indexdata/index_definition.h"
#include "indexdata/memory_pool.h"
#include "indexdata/message_codes.h"
#include "indexdata/page_ref_parser.h"
#include "indexdata/see_references.h"
#include "listing/listing_state.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/page_ref_append.h"
#include "sortmerge/page_ref_order.h"

#include <vector>

namespace veldor {

namespace {

// The longest entry the blocker is added to.
constexpr std::size_t BLOCKER_LIMIT = 3000;
// Room for the texts of two entries' references: each reference keeps twelve texts, each with
// its terminator.
constexpr std::size_t BYTES_PER_REFERENCE = 12;

MergeSplit split_text(std::string_view entry)
{
    const EntryParts parts = split_entry_parts(entry);
    return {parts.heading, parts.page_part, parts.cross_reference,
            parts.cross_reference.empty() ? SEE_KIND_NONE : see_kind, parts.comma};
}

bool has_references(const MergeSplit& split)
{
    return !split.page_part.empty() || !split.cross_reference.empty();
}

bool has_temporary_pages(const MergeSplit& split)
{
    return split.page_part.find('|') != std::string::npos;
}

bool identical_headings(const std::string& a, const std::string& b)
{
    return RESPECT_CASE ? a == b : compare_nocase(a, b) == 0;
}

// The slot after the last entry of batch 10.
std::int32_t end_slot() { return batch_slot_base[final_batch] + 1; }

// The entry rewritten in its slot, wherever it now sorts.
int store_in_slot(std::int32_t entry, std::int32_t&, std::string& text)
{
    std::int32_t end = end_slot();
    const int result = replace_entry_text(entry, end, text);
    if (result < 0) {
        show_error(result, ERROR_BOX);
        return result;
    }
    pool_modified = true;
    return 0;
}

// The texts of the references live apart from the pool's text area, which the stores below
// move and extend while the references are still being written back.
std::vector<char> reference_text_area()
{
    return std::vector<char>(static_cast<std::size_t>(page_ref_capacity) * BYTES_PER_REFERENCE +
                             4 * std::size_t{RECSIZE});
}

// Lends the reference pool an area for the merge and takes it back however the merge ends.
class ReferenceArea {
public:
    ReferenceArea() : area_(reference_text_area()) { page_ref_pool_set(area_); }
    ~ReferenceArea() { page_ref_pool_set({}); }
    ReferenceArea(const ReferenceArea&) = delete;
    ReferenceArea& operator=(const ReferenceArea&) = delete;

private:
    std::vector<char> area_;
};

// Reads the split entry's references into `list` from `first`: the last record filled, or -1
// after the error box.
int parse_for_merge(const MergeSplit& split, std::span<PageRef> list, int first)
{
    const int last =
        parse_page_refs(split.page_part, split.cross_reference, list, first, PARSE_CHECK_RANGES);
    if (last < 0) {
        show_error(MSG_NOT_ENOUGH_MEMORY_FOR_MERGE, ERROR_BOX);
        return -1;
    }
    return last;
}

}  // namespace

bool split_for_merge(std::int32_t slot, MergeSplit& split)
{
    const std::string entry(pool_entry_text(slot));
    split = split_text(entry);
    if (SEE_TYPE != 0 || split.page_part.empty() || split.cross_reference.empty())
        return true;
    // With this see type a cross-reference takes a record of its own: the number beside it
    // would be taken for a page reference.
    if (entry.size() > BLOCKER_LIMIT || entry.size() + PAGE_BLOCKER.size() > RECSIZE)
        return false;
    show_error(MSG_PAGE_ON_XREF_LINE, ERROR_BOTTOM_LINE);
    cprintf("%n. Press <ESCAPE> to add ~!~", colour_error);
    while (await_key() != KEY_ESCAPE) {
    }
    // The entry keeps the blocker the message promised, where it keeps the numbers in the text,
    // whether or not the merge then rewrites it: it is not asked about again.
    std::string blocked = with_page_blocker(entry);
    std::int32_t unused = 0;
    if (store_in_slot(slot, unused, blocked) < 0)
        return false;
    split = split_text(blocked);
    return true;
}

int store_with_page_refs(std::int32_t entry, int last_placed, int record_count,
                         std::string& heading, bool comma, std::int32_t& count, int& fit,
                         const MergeStore& store, std::span<PageRef> list)
{
    if (record_count != 0 && heading.size() + (comma ? 1 : 0) + 1 >= RECSIZE)
        return MSG_CANT_MERGE_TOO_LONG;
    const int first = last_placed + 1;
    if (first <= record_count && list[static_cast<std::size_t>(first)].ref_kind == REF_PAGE)
        heading += comma ? ", " : " ";
    const int placed = append_page_refs(heading, list, record_count, first, fit);
    // Not even the first reference fits: the entry stays as it was rather than lose it.
    if (first <= record_count && placed < first)
        return MSG_CANT_MERGE_TOO_LONG;
    const int stored = store(entry, count, heading);
    return stored < 0 ? stored : placed;
}

int auto_merge_stored_entry(std::int32_t position, std::int32_t& count)
{
    if (position < count - 2) {
        std::int32_t record = 0;
        if (entry_to_batch_record(position + 2, record) != final_batch)
            auto_merge_pair(position + 1, count);
    }
    return auto_merge_pair(position, count);
}

int auto_merge_pair(std::int32_t a, std::int32_t& count)
{
    if (a < 0 || a + 1 >= end_slot())
        return a;
    const ReferenceArea area;
    std::vector<PageRef> list(static_cast<std::size_t>(page_ref_capacity) + 1);

    MergeSplit next;
    if (!split_for_merge(a + 1, next))
        return a;
    if (has_temporary_pages(next)) {
        show_error(MSG_CANT_MERGE_TEMPORARY_PAGE_NUMBERS, ERROR_BOX);
        return a;
    }
    int n = parse_for_merge(next, list, 1);
    if (n < 0)
        return a;

    MergeSplit here;
    bool merging = false;
    if (a > 0) {
        if (!split_for_merge(a, here))
            return a;
        if (has_temporary_pages(here)) {
            show_error(MSG_CANT_MERGE_TEMPORARY_PAGE_NUMBERS, ERROR_BOX);
            return a;
        }
        // A see reference and a see also reference of one heading stay apart.
        merging = identical_headings(here.heading, next.heading) &&
                  here.see + next.see != SEE_KIND_SEE + SEE_KIND_SEE_ALSO;
        if (merging) {
            n = parse_for_merge(here, list, n + 1);
            if (n < 0)
                return a;
        }
    }
    n = sort_page_refs(list, n);

    // A record of its own for a cross-reference: the whole entry is stored again, in its
    // sorted place.
    const bool whole_entry =
        (((!here.cross_reference.empty() || !next.cross_reference.empty()) && SEE_TYPE == 0) ||
         writes_records_apart(list, n)) &&
        batch_addressing;
    const ScopedValue addressed{batch_addressing, true};
    bool moved_on = false;
    const MergeStore store =
        whole_entry ? MergeStore([&](std::int32_t entry, std::int32_t& c, std::string& text) {
            const int result = replace_entry_shown(entry, c, text);
            moved_on = result == STORE_MOVED_TOWARDS_END;
            return result < 0 ? result : 0;
        })
                    : MergeStore(store_in_slot);
    const MergeStore add_entry = [](std::int32_t, std::int32_t& c, std::string& text) {
        return add_entry_to_memory(text, c);
    };
    auto failed = [](int result) {
        if (result == MSG_CANT_MERGE_TOO_LONG)
            show_error(result, ERROR_BOX);
        return result < 0;
    };

    // The heading is written as the first entry had it, with a comma before the page references
    // as the first entry with page references had it. A heading read from a cross-reference
    // alone that would not read back whole with page references after it ("cake mix", with
    // roman numbers recognised, would read as "cake" and the pages "mix, 12") gives way to the
    // heading of the entry with page references.
    const MergeSplit& with_pages =
        !merging || (here.page_part.empty() && !next.page_part.empty()) ? next : here;
    const bool comma = with_pages.comma;
    const MergeSplit& form =
        merging && (&with_pages == &here || here.heading == next.heading ||
                    reads_whole_before_pages(here.heading, comma, next.page_part))
            ? here
            : with_pages;
    int fit = 1;
    int placed = 0;
    std::int32_t next_entry = a + 1;
    if (merging) {
        std::string text = form.heading;
        placed = store_with_page_refs(a, 0, n, text, comma, count, fit, store, list);
        if (failed(placed))
            return a;
        // Entry a now sorts after its neighbour, which took its slot.
        if (moved_on)
            next_entry = a;
        if (placed >= n) {
            if (!has_references(next))
                return a;
            delete_entry_in_memory(next_entry, count, store_batch(pool_entry_text(next_entry)));
            return a - 1;
        }
    }
    if (placed < n) {
        std::string text = form.heading;
        placed =
            store_with_page_refs(next_entry, placed, n, text, comma, count, fit, store, list);
        if (failed(placed))
            return a;
    }
    // What the two entries cannot hold goes into new entries of the same heading.
    while (placed < n) {
        std::string text = form.heading;
        placed =
            store_with_page_refs(0, placed, n, text, comma, count, fit, add_entry, list);
        if (failed(placed))
            return a;
    }
    return a;
}

}  // namespace veldor

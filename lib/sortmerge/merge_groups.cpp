#include "sortmerge/merge_groups.h"

#include "indexdata/case_tables.h"
#include "indexdata/entry_page_merge.h"
#include "indexdata/entry_scan.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"
#include "indexdata/message_table.h"
#include "indexdata/page_limits.h"
#include "indexdata/page_ref_parser.h"
#include "sortmerge/entry_order.h"
#include "sortmerge/merge_checks.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/page_ref_append.h"
#include "sortmerge/page_ref_order.h"
#include "sortmerge/page_squash.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sort_keys.h"

#include <algorithm>
#include <numeric>

namespace veldor {

namespace {

// References 1 to `n` of `list` to be written with their annotations after their volumes.
void leads_after_volumes(std::span<PageRef> list, int n)
{
    for (int i = 1; i <= n; ++i)
        list[static_cast<std::size_t>(i)].lead_after_volume = true;
}

// Records the merge wrote with the annotations after the volumes read them as the markup
// before the page: each such reference takes it back as its annotation, so that the passes
// order and join the references as the merge first did, and write them as they stand.
void annotations_after_volumes(std::span<PageRef> list, int n)
{
    for (int i = 1; i <= n; ++i) {
        PageRef& ref = list[static_cast<std::size_t>(i)];
        if (ref.ref_kind != REF_PAGE || ref.volume.empty() || !ref.lead.empty())
            continue;
        ref.lead = ref.page_lead;
        ref.page_lead = {};
        ref.lead_after_volume = true;
    }
}

// The group's references, parsed into the list from 1: n, or a parse error. They are read as
// they stand: whatever the merge changes in them it changed where it first read each entry.
// Entries read are written with their annotations after the volumes when the merge inserts
// volumes before the annotations; records the merge wrote have them there already.
int parse_group(GroupWork& work, std::span<const MergeEntry> group, GroupOf of)
{
    page_ref_pool_set(work.reference_area);
    int n = 0;
    for (const MergeEntry& entry : group) {
        const int last = parse_page_refs(entry.parts.page_part, entry.parts.cross_reference,
                                         work.list, n + 1, PARSE_ONLY);
        if (last < 0)
            return last;
        n = last;
    }
    if (INSERT_VOLUME_NUMBER == 3 && of == GroupOf::entries_read)
        leads_after_volumes(work.list, n);
    else if (INSERT_VOLUME_NUMBER == 3)
        annotations_after_volumes(work.list, n);
    return n;
}

// True when references after `last` up to n all add nothing after reference `last`.
bool only_repeats(std::span<PageRef> list, int last, int n)
{
    PageRef& placed = list[static_cast<std::size_t>(last)];
    std::string previous;
    page_ref_to_text(previous, placed);
    for (int i = last + 1; i <= n; ++i) {
        PageRef& ref = list[static_cast<std::size_t>(i)];
        std::string own;
        page_ref_to_text(own, ref);
        if (!adds_nothing(ref.ref_kind, own, placed.ref_kind, previous))
            return false;
    }
    return true;
}

// Whether the merged heading is written with a comma before its page references: as the first
// entry that has page references was. An entry with none (a cross-reference) has no say, so
// that merging the records again, in whatever order the sort leaves them, gives them again.
bool group_comma(std::span<const MergeEntry> group)
{
    const auto with_pages = std::find_if(group.begin(), group.end(), [](const MergeEntry& entry) {
        return !entry.parts.page_part.empty();
    });
    return with_pages != group.end() && with_pages->parts.comma;
}

// The entry whose heading the merged records are written with: the group's first, as it was
// typed. Where that heading would not read back whole before the page references (typed with a
// cross-reference only: "cake mix", with roman numbers recognised, reads as "cake" and the
// pages "mix, 12"), the first entry with page references, whose heading is known to.
const MergeEntry& written_form(std::span<const MergeEntry> group, bool comma)
{
    const auto with_pages = std::find_if(group.begin(), group.end(), [](const MergeEntry& entry) {
        return !entry.parts.page_part.empty();
    });
    if (with_pages == group.end() || with_pages->parts.heading == group.front().parts.heading ||
        reads_whole_before_pages(group.front().parts.heading, comma, with_pages->parts.page_part))
        return group.front();
    return *with_pages;
}

// Whether a record's sort key holds any of the references placed after its first `opening`
// characters: it does unless its page references begin there (the key stops at them).
bool key_holds_references(std::string_view record, std::size_t opening)
{
    const std::ptrdiff_t part = find_page_part(record);
    return part == NO_POSITION || static_cast<std::size_t>(part) >= opening;
}

// The records of a merged heading: false when a reference would have to be dropped to fit the
// record length. Each record takes as many references as fit, except that a record whose key
// holds its references (a cross-reference list) takes only as many as leave its key every
// replacement: near the record length a replacement that would make the key longer is left out,
// and a key without it sorts elsewhere than the orders of the heading's other records. So the
// records of one heading's references are the same whatever group they were merged in, and a
// second merge of them gives them again.
// `orders` receives an empty order beside each record, for whoever needs it to make it.
bool build_group_records(const MergeEntry& first, bool comma, std::span<PageRef> list, int n,
                         std::vector<std::string>& records, std::vector<std::string>& orders,
                         bool& duplicated)
{
    const std::string& heading = first.parts.heading;
    records.clear();
    orders.clear();
    duplicated = false;
    if (n == 0) {
        records.push_back(heading);
        orders.emplace_back();
        return true;
    }
    if (heading.size() + (comma ? 1 : 0) + 1 >= RECSIZE)
        return false;
    int last = 0;
    while (last < n) {
        const std::string opening = list[static_cast<std::size_t>(last) + 1].ref_kind == REF_PAGE
                                        ? heading + (comma ? ", " : " ")
                                        : heading;
        std::string record;
        const int before = last;
        int fit = 1;
        // Each try leaves out the last reference the one before placed. Counted in references,
        // not in characters: the target that then ends the record may need the page blocker and
        // take as much room as the two did, and tags put in later would lengthen the record and
        // let a shorter one pass where this merge found none.
        for (int upto = n;; upto = last - 1) {
            std::string attempt = opening;
            int attempt_fit = 1;
            const int attempt_last = append_page_refs(attempt, list, upto, before + 1, attempt_fit);
            // Nothing fits with fewer references (the first alone would need the blocker), or
            // those left only repeat the reference before them: the longer record stays.
            if ((attempt_last <= before || attempt.size() == opening.size()) && upto < n)
                break;
            record = std::move(attempt);
            fit = attempt_fit;
            last = attempt_last;
            if (last <= before + 1 || !key_holds_references(record, opening.size()))
                break;
            SortKey buffer;
            bool complete = true;
            sort_key_checked(record, buffer, complete);
            if (complete)
                break;
        }
        if (last <= before)
            return false;
        if (record.size() == opening.size()) {
            // Nothing placed although the rest counts as placed: what was left only repeated
            // the reference before it.
            if (before == 0 || !only_repeats(list, before, n))
                return false;
            continue;
        }
        records.push_back(std::move(record));
        orders.emplace_back();
        if (last < n && fit == 1)
            duplicated = true;
    }
    return true;
}

// The tags of `range_flags` put behind the heading's last page reference, those that fit a
// record that holds that reference alone: so they stand by the page numbers they are about and
// go with that reference into whatever record holds it, where a later merge of those records
// finds them. The same reference given more than once is tagged in each, so that the copies
// still read alike and are written once. False when the pool cannot hold them.
bool attach_range_tags(int range_flags, const std::string& heading, bool comma,
                       std::span<PageRef> list, int n)
{
    int last_page = n;
    while (last_page > 0 && list[static_cast<std::size_t>(last_page)].ref_kind != REF_PAGE)
        --last_page;
    if (last_page == 0)
        return true;
    PageRef& last = list[static_cast<std::size_t>(last_page)];
    std::string own;
    page_ref_to_text(own, last);
    std::string alone = heading + (comma ? ", " : " ") + own;
    const std::size_t length = alone.size();
    // A reference goes into a record only while the record stays shorter than the record
    // length.
    append_page_range_tags(range_flags, alone, RECSIZE - 1);
    const std::string tags = alone.substr(length);
    for (int i = last_page; i > 0; --i) {
        PageRef& ref = list[static_cast<std::size_t>(i)];
        if (i < last_page) {
            std::string text;
            if (ref.ref_kind == REF_PAGE)
                page_ref_to_text(text, ref);
            if (text != own)
                break;
        }
        if (page_ref_pool_add(std::string(ref.trail) + tags, ref.trail) != 0)
            return false;
    }
    return true;
}

// The records of one heading in the order the sort gives them (a see-also reference written
// apart may sort before the page references), so that sorting the batch again leaves them as
// they are; their orders (entry_order.h), made where still empty, go with them.
void order_records(std::vector<std::string>& records, std::vector<std::string>& orders)
{
    if (records.size() < 2)
        return;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (orders[i].empty())
            orders[i] = entry_order(records[i]);
    std::vector<std::size_t> order(records.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&orders](std::size_t a, std::size_t b) { return orders[a] < orders[b]; });
    std::vector<std::string> ordered;
    std::vector<std::string> ordered_orders;
    ordered.reserve(records.size());
    ordered_orders.reserve(records.size());
    for (const std::size_t i : order) {
        ordered.push_back(std::move(records[i]));
        ordered_orders.push_back(std::move(orders[i]));
    }
    records = std::move(ordered);
    orders = std::move(ordered_orders);
}

// Entries read are reported; records the merge wrote were, if at all, when it first read them.
void report_left(GroupWork& work, std::span<const MergeEntry> group, GroupOf of,
                 std::string_view why)
{
    if (of == GroupOf::entries_read)
        work.screen.report(group.front().parts.heading, why,
                           "These entries have been left unmerged");
}

// Each entry's text as it stands, its annotations written after the volumes when the merge
// inserts volumes before them; one that this or its first reading made longer than a record is
// written as it was read.
void texts_as_they_stand(GroupWork& work, std::span<const MergeEntry> group, GroupOf of,
                         std::vector<std::string>& records, std::vector<std::string>& orders)
{
    records.clear();
    for (const MergeEntry& entry : group) {
        MergeEntry written = entry;
        if (of == GroupOf::entries_read && INSERT_VOLUME_NUMBER == 3 &&
            !entry.parts.page_part.empty() && entry.parts.page_at != std::string::npos) {
            page_ref_pool_set(work.reference_area);
            const int n = parse_page_refs(entry.parts.page_part, {}, work.list, 1, PARSE_ONLY);
            leads_after_volumes(work.list, n);
            if (n > 0)
                rewrite_page_part(written, work.list, n);
        }
        records.emplace_back(written.text.size() <= RECSIZE ? std::string_view(written.text)
                                                            : entry.as_read());
    }
    orders.assign(records.size(), std::string());
}

// What the merge's own pass shows of each record it makes: progress, and markup left unpaired.
void show_records(GroupWork& work, const std::vector<std::string>& records)
{
    for (const std::string& record : records) {
        // Most records hold no markup at all: one look at each then does.
        if (std::any_of(record.begin(), record.end(),
                        [](char c) { return c == '~' || c == '^' || c == '\\'; }))
            for (const char c : {'~', '^', '\\'})
                if (std::count(record.begin(), record.end(), c) % 2 != 0)
                    work.screen.unmatched_marker(record, c);
        work.screen.record_written();
    }
}

// The group's references could not all be read into the merge's areas.
GroupMerged parse_failed(GroupWork& work, std::span<const MergeEntry> group, GroupOf of, int code)
{
    if (work.share && page_ref_pool.overflowed)
        return GroupMerged::share_too_small;
    const ErrorMessage* message = error_message(code);
    report_left(work, group, of, message != nullptr ? message->message : "");
    return GroupMerged::left_as_they_were;
}

GroupMerged merge_references(GroupWork& work, std::span<const MergeEntry> group, GroupOf of,
                             std::vector<std::string>& records, std::vector<std::string>& orders)
{
    const bool first_merge = of == GroupOf::entries_read;
    const int parsed = parse_group(work, group, of);
    if (parsed < 0)
        return parse_failed(work, group, of, parsed);
    const int n = sort_page_refs(work.list, parsed);
    const int flags = first_merge && TAG_PAGES_OUT_OF_RANGE != 0
                          ? untagged_range_flags(page_range_flags(work.list, n), work.list, n)
                          : 0;
    const bool comma = group_comma(group);
    const MergeEntry& form = written_form(group, comma);
    if (first_merge)
        work.screen.cross_references(form.parts.heading, work.list, n);
    bool duplicated = false;
    if (flags != 0 && !attach_range_tags(flags, form.parts.heading, comma, work.list, n))
        return parse_failed(work, group, of, MSG_NOT_ENOUGH_MEMORY_FOR_MERGE);
    const bool built = build_group_records(form, comma, work.list, n, records, orders, duplicated);
    if (!built) {
        // The references would not all fit: the entries keep them, written as they stand, and
        // the user is stopped to see which.
        report_left(work, group, of, "Entry too long if merged");
        if (first_merge)
            work.screen.wait_for_key();
        return GroupMerged::left_as_they_were;
    }
    if (flags != 0)
        ++work.out_of_range;
    order_records(records, orders);
    if (duplicated && first_merge)
        work.screen.report(form.parts.heading, {},
                           "This entry duplicated because of the number of page references");
    return GroupMerged::merged;
}

}  // namespace

bool differ_in_case_only(const MergeEntry& a, const MergeEntry& b)
{
    return a.parts.heading != b.parts.heading &&
           compare_nocase(a.parts.heading, b.parts.heading) == 0;
}

bool headings_equal(std::string_view a, std::string_view b)
{
    return RESPECT_CASE != 0 ? a == b : compare_nocase(a, b) == 0;
}

std::string heading_identity(std::string_view heading)
{
    std::string identity(heading);
    if (RESPECT_CASE == 0)
        str_to_upper(identity);
    return identity;
}

bool joins_group(std::span<const MergeEntry> group, const MergeEntry& entry)
{
    // Every entry of the heading, whatever its cross-reference: a see written apart from the
    // see also (begins_record_of_its_own) no longer parts the heading's page references.
    return headings_equal(group.front().parts.heading, entry.parts.heading);
}

GroupMerged merge_group(GroupWork& work, std::span<const MergeEntry> group, GroupOf of,
                        std::vector<std::string>& records, std::vector<std::string>& orders)
{
    const GroupMerged merged = merge_references(work, group, of, records, orders);
    if (merged == GroupMerged::left_as_they_were)
        texts_as_they_stand(work, group, of, records, orders);
    if (of == GroupOf::entries_read && merged != GroupMerged::share_too_small)
        show_records(work, records);
    return merged;
}

}  // namespace veldor

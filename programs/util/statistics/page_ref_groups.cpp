/*
 * Turns a run of records into entries and tallies them by their number of page references.
 * RefGroups::add compares each heading in capitals with the one before, adds up the counts while
 * they match, and hands back the finished group when they differ; finish must be called after the
 * last record to get the group still open. RefCountTable then files each group in a row.
 */
#include "statistics/page_ref_groups.h"

#include "statistics/batch_walk.h"

#include "indexdata/case_tables.h"
#include "indexdata/entry_page_merge.h"
#include "indexdata/page_ref_parser.h"
#include "indexdata/page_ref_record.h"

#include <algorithm>
#include <vector>

namespace veldor {

namespace {

constexpr std::size_t REF_POOL_BYTES = 5000;

}  // namespace

RefCounts count_page_refs(std::string_view entry)
{
    const EntryParts parts = split_entry_parts(entry);
    std::vector<PageRef> list(MOST_COUNTED_REFS);
    std::vector<char> area(REF_POOL_BYTES);
    // A pool of its own, so that the lender of the shared one finds it as it was.
    const PageRefPool lent = page_ref_pool;
    page_ref_pool_set(area);
    const int last = parse_page_refs(parts.page_part, parts.cross_reference, list, 1, PARSE_ONLY);
    page_ref_pool = lent;
    RefCounts counts;
    // With nothing parsed the loop does not run and both counts stay 0.
    for (int i = 1; i <= last; ++i) {
        if (list[static_cast<std::size_t>(i)].ref_kind == REF_PAGE)
            ++counts.pages;
        else
            ++counts.cross_references;
    }
    return counts;
}

std::string group_heading(std::string_view entry)
{
    std::string heading = split_entry_parts(entry).heading;
    str_to_upper(heading);
    return heading;
}

std::optional<RefGroup> RefGroups::add(std::int32_t record, std::string_view text)
{
    std::string heading = group_heading(text);
    std::optional<RefGroup> ended;
    if (open_ && heading != heading_)
        ended = finish();
    if (!open_)
        open_ = RefGroup{};
    const RefCounts counts = count_page_refs(text);
    add_saturating(open_->counts.pages, counts.pages);
    add_saturating(open_->counts.cross_references, counts.cross_references);
    // Text and number are overwritten by each record, so the group ends up with those of its last
    // one.
    open_->last_text = text;
    open_->last_record = record;
    heading_ = std::move(heading);
    return ended;
}

std::optional<RefGroup> RefGroups::finish()
{
    std::optional<RefGroup> ended = std::move(open_);
    // Moving from an optional leaves it engaged, so without the reset the next record would join a
    // group already handed out.
    open_.reset();
    return ended;
}

int RefCountTable::row_of(std::int64_t pages)
{
    // 5000 references land in row 1000, which keeps the index inside the array.
    return static_cast<int>(std::clamp<std::int64_t>(pages, 0, MOST_COUNTED_REFS));
}

void RefCountTable::add(const RefGroup& group)
{
    const int row_number = row_of(group.counts.pages);
    RefCountRow& row = rows[static_cast<std::size_t>(row_number)];
    add_saturating(row.entries, 1);
    add_saturating(row.cross_references, group.counts.cross_references);
    row.longest = std::max(row.longest, group.last_text.size());
    largest = std::max(largest, row_number);
}

}  // namespace veldor

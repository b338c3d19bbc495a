/*
 * Decides whether a merged record may be written where it stands and, for one that may not, finds
 * its sorted place later. A RecordPlacer serves one group and compares orders made by entry_order,
 * which it makes when the cheaper text comparison has not settled the matter. A record kept out
 * becomes a SetAsideRecord, whose place sorted_place then searches for among the sorted records.
 */
#include "sortmerge/merge_order.h"

#include "indexdata/entry_scan.h"
#include "sortmerge/entry_order.h"
#include "sortmerge/sort_keys.h"

#include <algorithm>

namespace veldor {

SetAsideRecord set_aside_record(std::string_view text, std::int32_t after, std::string order)
{
    if (order.empty())
        order = entry_order(text);
    return {std::string(text), std::move(order), after};
}

namespace {

// Texts whose parts before their page references agree have the same order: it is made of that
// part alone.
bool same_key_part(std::string_view a, std::string_view b)
{
    // Two records without a page part do not count as agreeing here; their orders decide.
    const std::ptrdiff_t a_part = find_page_part(a);
    const std::ptrdiff_t b_part = find_page_part(b);
    return a_part != NO_POSITION && a_part == b_part &&
           a.substr(0, static_cast<std::size_t>(a_part)) ==
               b.substr(0, static_cast<std::size_t>(b_part));
}

}  // namespace

RecordPlace RecordPlacer::place(std::string_view record, std::string& order, std::string_view last)
{
    // On this return order may stay empty and kept_ is not updated, so the next call may have to
    // make the order of last itself.
    if (record == origin_ || same_key_part(record, origin_))
        return RecordPlace::kept;
    if (order.empty())
        order = entry_order(record);
    if (origin_order_.empty())
        origin_order_ = entry_order(origin_);
    if (order == origin_order_)
        return RecordPlace::kept;
    if (!last.empty()) {
        const std::string last_order = last == kept_ ? kept_order_ : entry_order(last);
        if (last_order > order)
            return RecordPlace::before_last;
    }
    if (!next_.empty()) {
        if (next_order_.empty())
            next_order_ = entry_order(next_);
        if (order > next_order_)
            return RecordPlace::after_next;
    }
    kept_.assign(record);
    kept_order_ = order;
    return RecordPlace::kept;
}

std::int32_t sorted_place(const SetAsideRecord& record, std::int32_t first, std::int32_t last,
                          const RecordReader& read)
{
    const auto goes_before = [&](std::int32_t number) {
        // Past the last record there is nothing to read, so the end itself is a valid place.
        if (number > last)
            return true;
        const int order = record.order.compare(entry_order(read(number)));
        // With after 5, the record goes behind an equal record 5 and before an equal record 6.
        return order < 0 || (order == 0 && record.after < number);
    };
    // goes_before(low) is false (first - 1 stands before every record), goes_before(high) true.
    std::int32_t low = first - 1;
    std::int32_t high = last + 1;
    const std::int32_t start = std::clamp(record.after + 1, first, last + 1);
    if (goes_before(start)) {
        high = start;
        // With after 50, start is 51 and the places tried are 50, 48, 44 and 36. If 44 is the
        // first that the record does not go before, low is 44 and high 48.
        for (std::int32_t step = 1; high - step >= first; step *= 2) {
            if (!goes_before(high - step)) {
                low = high - step;
                break;
            }
            high -= step;
        }
    } else {
        low = start;
        for (std::int32_t step = 1; low + step <= last; step *= 2) {
            if (goes_before(low + step)) {
                high = low + step;
                break;
            }
            low += step;
        }
    }
    while (high - low > 1) {
        const std::int32_t middle = low + (high - low) / 2;
        (goes_before(middle) ? high : low) = middle;
    }
    return high;
}

}  // namespace veldor

#include "sortmerge/merge_order.h"

#include "indexdata/entry_scan.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sort_keys.h"

#include <algorithm>

namespace veldor {

SetAsideRecord set_aside_record(std::string_view text, std::int32_t after, std::string key)
{
    if (key.empty()) {
        SortKey buffer;
        key = sort_key_fn(text, buffer);
    }
    return {std::string(text), std::move(key), after};
}

namespace {

// Texts whose parts before their page references agree have the same key: the key is made of
// that part alone.
bool same_key_part(std::string_view a, std::string_view b)
{
    const std::ptrdiff_t a_part = find_page_part(a);
    const std::ptrdiff_t b_part = find_page_part(b);
    return a_part != NO_POSITION && a_part == b_part &&
           a.substr(0, static_cast<std::size_t>(a_part)) ==
               b.substr(0, static_cast<std::size_t>(b_part));
}

}  // namespace

RecordPlace RecordPlacer::place(std::string_view record, std::string& key, std::string_view last)
{
    if (record == origin_ || same_key_part(record, origin_))
        return RecordPlace::kept;
    SortKey other;
    if (key.empty())
        key = sort_key_fn(record, other);
    if (origin_key_.empty())
        origin_key_ = sort_key_fn(origin_, other);
    if (collate_compare(key, origin_key_) == 0)
        return RecordPlace::kept;
    if (!last.empty()) {
        const std::string_view last_key = last == kept_ ? kept_key_ : sort_key_fn(last, other);
        if (collate_compare(last_key, key) > 0)
            return RecordPlace::before_last;
    }
    if (!next_.empty()) {
        if (next_key_.empty())
            next_key_ = sort_key_fn(next_, other);
        if (collate_compare(key, next_key_) > 0)
            return RecordPlace::after_next;
    }
    kept_.assign(record);
    kept_key_ = key;
    return RecordPlace::kept;
}

std::int32_t sorted_place(const SetAsideRecord& record, std::int32_t first, std::int32_t last,
                          const RecordReader& read)
{
    const auto goes_before = [&](std::int32_t number) {
        if (number > last)
            return true;
        SortKey buffer;
        const std::string text = read(number);
        const int order = collate_compare(record.key, sort_key_fn(text, buffer));
        return order < 0 || (order == 0 && record.after < number);
    };
    // goes_before(low) is false (first - 1 stands before every record), goes_before(high) true.
    std::int32_t low = first - 1;
    std::int32_t high = last + 1;
    const std::int32_t start = std::clamp(record.after + 1, first, last + 1);
    if (goes_before(start)) {
        high = start;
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

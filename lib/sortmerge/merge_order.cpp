#include "sortmerge/merge_order.h"

#include "indexdata/entry_scan.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sort_keys.h"

#include <algorithm>

namespace veldor {

SetAsideRecord set_aside_record(std::string_view text, std::int32_t after)
{
    SortKey buffer;
    return {std::string(text), std::string(sort_key_fn(text, buffer)), after};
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

bool keeps_sorted_place(std::string_view record, std::string_view origin, std::string_view last,
                        std::string_view next)
{
    if (record == origin || same_key_part(record, origin))
        return true;
    SortKey own_buffer;
    SortKey other;
    const std::string_view key = sort_key_fn(record, own_buffer);
    if (collate_compare(key, sort_key_fn(origin, other)) == 0)
        return true;
    if (!last.empty() && collate_compare(sort_key_fn(last, other), key) > 0)
        return false;
    return next.empty() || collate_compare(key, sort_key_fn(next, other)) <= 0;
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

bool HeldRecords::push(std::string_view record, RecordWriter& writer)
{
    if (size() >= most_) {
        if (write_buffered_record(writer, slots_[start_]) != RECORD_WRITTEN)
            return false;
        ++start_;
    }
    if (end_ == slots_.size()) {
        // Moved to the front only once as many slots are behind as are held, so that each
        // record is moved about once.
        if (start_ >= most_) {
            for (std::size_t i = 0; i < size(); ++i)
                std::swap(slots_[i], slots_[start_ + i]);
            end_ -= start_;
            start_ = 0;
        } else {
            slots_.emplace_back();
        }
    }
    slots_[end_++].assign(record);
    return true;
}

void HeldRecords::replace(std::size_t first, std::size_t end, std::vector<std::string> records)
{
    const auto slot = [this](std::size_t i) {
        return std::make_move_iterator(slots_.begin() + static_cast<std::ptrdiff_t>(i));
    };
    std::vector<std::string> after(slot(start_ + end), slot(end_));
    end_ = start_ + first;
    for (std::vector<std::string>* part : {&records, &after})
        for (std::string& record : *part) {
            if (end_ == slots_.size())
                slots_.emplace_back();
            slots_[end_++] = std::move(record);
        }
}

bool HeldRecords::release(RecordWriter& writer)
{
    for (; start_ < end_; ++start_)
        if (write_buffered_record(writer, slots_[start_]) != RECORD_WRITTEN)
            return false;
    start_ = end_ = 0;
    return true;
}

SetAsideQueue::SetAsideQueue(std::vector<SetAsideRecord> records, std::int32_t count,
                             const RecordReader& read, const Joins& joins)
    : records_(std::move(records))
{
    // Stable: records of equal keys stay in the order they were set aside, which is their
    // order of `after`, and so of their places.
    std::stable_sort(records_.begin(), records_.end(),
                     [](const SetAsideRecord& a, const SetAsideRecord& b) {
                         return collate_compare(a.key, b.key) < 0;
                     });
    places_.reserve(records_.size());
    gathering_.reserve(records_.size());
    for (const SetAsideRecord& record : records_) {
        const std::int32_t place = sorted_place(record, 1, count, read);
        places_.push_back(place);
        // The run of written records side by side that the record joins, from the one before
        // its place back.
        std::int32_t from = place;
        if (from > 1 && joins(read(from - 1), record.text)) {
            --from;
            std::string later = read(from);
            while (from > 1) {
                std::string earlier = read(from - 1);
                if (!joins(earlier, later))
                    break;
                --from;
                later = std::move(earlier);
            }
        }
        gathering_.push_back(from);
    }
    // A run may reach back past the places of records before: each gathers from the earliest
    // start of those after it too.
    for (std::size_t i = gathering_.size(); i-- > 1;)
        gathering_[i - 1] = std::min(gathering_[i - 1], gathering_[i]);
}

const SetAsideRecord* SetAsideQueue::take_before(std::int32_t number)
{
    if (next_ == records_.size() || places_[next_] > number)
        return nullptr;
    return &records_[next_++];
}

const SetAsideRecord* SetAsideQueue::take()
{
    return next_ == records_.size() ? nullptr : &records_[next_++];
}

}  // namespace veldor

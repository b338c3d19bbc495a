// Followed entry numbers; see the header.
#include "indexdata/followed_entries.h"

#include <algorithm>

namespace veldor {

namespace {

// A followed entry between its departure and the insertion that places it.
constexpr std::int32_t on_its_way = -1;

}  // namespace

void follow_insertion(std::int32_t at)
{
    for (std::int32_t& entry : followed_entries) {
        if (entry == on_its_way)
            entry = at;
        else if (entry >= at)
            ++entry;
    }
}

void follow_removal(std::int32_t at)
{
    for (std::int32_t& entry : followed_entries) {
        if (entry == at)
            entry = 0;
        else if (entry > at)
            --entry;
    }
}

void follow_departure(std::int32_t at, bool closes_gap)
{
    for (std::int32_t& entry : followed_entries) {
        if (entry == at)
            entry = on_its_way;
        else if (closes_gap && entry > at)
            --entry;
    }
}

void follow_move(std::int32_t from, std::int32_t to)
{
    std::replace(followed_entries.begin(), followed_entries.end(), from, to);
}

}  // namespace veldor

/*
 * Looks an entry up in the shared screen table by a linear search.
 */
#include "indexdata/listed_entries.h"

namespace veldor {

std::int32_t find_listed_entry(std::int32_t entry, int& slot)
{
    slot = -1;
    for (std::size_t i = 0; i < listed_entries.size(); ++i) {
        // Tested before `slot` moves on, so the end pair's own index is not reported.
        if (listed_entries[i].position == -1)
            return -1;
        slot = static_cast<int>(i);
        if (listed_entries[i].entry == entry)
            return listed_entries[i].position;
    }
    return -1;
}

}  // namespace veldor

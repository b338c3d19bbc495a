// Reading an entry for the editing screens; see the header.
#include "listing/screen_entries.h"

#include "indexdata/batch_file.h"
#include "indexdata/memory_pool.h"
#include "listing/listing_state.h"

namespace veldor {

std::string screen_entry_text(std::int32_t entry)
{
    if (!batch_addressing && first_new_entry > 0 && entry >= first_new_entry) {
        // Past the newest entry the pool holds no text, only what deletions left behind.
        if (entry >= entry_count)
            return {};
        return std::string(pool_entry_text(entry - entry_number_offset));
    }
    return std::string(get_entry_text(entry));
}

}  // namespace veldor

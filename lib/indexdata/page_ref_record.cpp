/*
 * Stores texts one after another in a lent area, so a stored view holds good only until that area
 * is lent again and overwritten.
 */
#include "indexdata/page_ref_record.h"

#include <algorithm>

namespace veldor {

void page_ref_pool_set(std::span<char> area) { page_ref_pool = PageRefPool{area, 0, false}; }

int page_ref_pool_add(std::string_view text, std::string_view& stored)
{
    PageRefPool& pool = page_ref_pool;
    // The NUL needs room too: 3 free bytes take "12" but not "123".
    if (pool.area.size() - pool.used < text.size() + 1) {
        pool.overflowed = true;
        return -1;
    }
    char* const start = pool.area.data() + pool.used;
    std::copy(text.begin(), text.end(), start);
    start[text.size()] = '\0';
    pool.used += text.size() + 1;
    stored = std::string_view(start, text.size());
    return 0;
}

}  // namespace veldor

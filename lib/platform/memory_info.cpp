/*
 * Multiplies the number of physical pages by the page size, both from sysconf.
 */
#include "platform/memory_info.h"

#include <unistd.h>

namespace veldor::plat {

std::int64_t physical_memory_bytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page_size = sysconf(_SC_PAGE_SIZE);
    // sysconf reports failure as -1.
    if (pages <= 0 || page_size <= 0)
        return 0;
    // Widened first, so that a 32-bit long cannot overflow.
    return static_cast<std::int64_t>(pages) * page_size;
}

}  // namespace veldor::plat

/*
 * Works out how large the entry buffer may be and allocates it, settling for less when memory is
 * refused.
 */
#include "state/entry_buffer.h"

#include "console/error_display.h"
#include "console/program_exit.h"
#include "indexdata/message_codes.h"
#include "platform/memory_info.h"

#include <algorithm>
#include <new>

namespace veldor {

std::int64_t entry_buffer_size_for(std::int64_t requested, std::int64_t physical)
{
    std::int64_t size = requested > 0 ? requested : ENTRY_BUFFER_DEFAULT;
    if (physical > 0)
        size = std::min(size, physical);
    // The floor is applied last and wins over the physical limit: 40000 physical bytes still give
    // 50000.
    return std::max(size, ENTRY_BUFFER_FLOOR);
}

void allocate_entry_buffer(std::int64_t requested)
{
    std::int64_t size = entry_buffer_size_for(requested, plat::physical_memory_bytes());
    // Not zeroed: a large block is not touched before it is used.
    char* block = new (std::nothrow) char[static_cast<std::size_t>(size)];
    // Tested before the subtraction: from 50500 no attempt at 49500 is made.
    while (!block && size - ENTRY_BUFFER_STEP >= ENTRY_BUFFER_FLOOR) {
        size -= ENTRY_BUFFER_STEP;
        block = new (std::nothrow) char[static_cast<std::size_t>(size)];
    }
    if (!block)
        fatal_error(MSG_INSUFFICIENT_MEMORY, ERROR_BOX);
    // Frees any earlier block, so pointers into it end here.
    output_entry_buffer.block.reset(block);
    output_entry_buffer.size = size;
    output_entry_buffer.free = 0;
}

}  // namespace veldor

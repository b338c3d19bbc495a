/*
 * Turns a memory budget into a pool size and allocates the pool. The search knows the system only
 * through the trial it is handed, so it runs equally well against an imitation;
 * allocate_pool_for_budget supplies the real trial.
 */
#include "opening/memory_probe.h"

#include "console/error_display.h"
#include "console/program_exit.h"
#include "indexdata/memory_pool.h"
#include "indexdata/message_codes.h"
#include "platform/memory_info.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <new>

namespace veldor {

namespace {

// The pool's offsets are 32-bit and word-aligned.
constexpr std::int64_t POOL_MAXIMUM = std::numeric_limits<std::uint32_t>::max() & ~3u;

}  // namespace

std::int64_t probe_pool_size(std::int64_t budget, const BlockTrial& trial)
{
    if (budget == 0)
        budget = DEFAULT_MEMORY_BUDGET;
    std::int64_t size = budget;
    // The climb ends only when the trial refuses a size, so a trial needs an upper limit. With a
    // limit of 1,234,567 it stops at 1,300,000 and the search down ends at 1,234,000.
    if (budget < 0) {
        size = PROBE_STEP_UP;
        while (trial(size))
            size += PROBE_STEP_UP;
    }
    while (size > 0 && !trial(size))
        size -= PROBE_STEP_DOWN;
    return size - POOL_RESERVE;
}

BlockTrial system_block_trial(std::int64_t ceiling)
{
    return [ceiling](std::int64_t bytes) {
        if (bytes <= 0 || bytes > ceiling)
            return false;
        // Not written to, so the system hands out address space without committing memory.
        const std::unique_ptr<char[]> block(new (std::nothrow) char[static_cast<std::size_t>(bytes)]);
        return block != nullptr;
    };
}

void allocate_pool_for_budget(std::int64_t budget)
{
    const std::int64_t physical = plat::physical_memory_bytes();
    // A physical size of 0 or less counts as unknown and leaves the offset limit as the only
    // ceiling.
    const std::int64_t ceiling = physical > 0 ? std::min(physical, POOL_MAXIMUM) : POOL_MAXIMUM;
    const std::int64_t size = probe_pool_size(budget, system_block_trial(ceiling));
    if (size <= 0)
        fatal_error(MSG_INSUFFICIENT_MEMORY, ERROR_BOX);
    allocate_memory_pool(static_cast<std::size_t>(size));
}

}  // namespace veldor

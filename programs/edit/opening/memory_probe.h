#pragma once
// Sizing the memory pool at start: the largest block near the budget that the system gives,
// less room kept back for the program's other allocations.

#include <cstdint>
#include <functional>

namespace veldor {

// The budget when -M gives none (or gives 0).
inline constexpr std::int64_t DEFAULT_MEMORY_BUDGET = 2'000'000;
// Left for everything else the program allocates.
inline constexpr std::int64_t POOL_RESERVE = 150'000;
// The steps of the probe: upward while looking for the limit, downward while closing in.
inline constexpr std::int64_t PROBE_STEP_UP = 100'000;
inline constexpr std::int64_t PROBE_STEP_DOWN = 1'000;

// Whether a block of so many bytes can be had (the block is given back at once).
using BlockTrial = std::function<bool(std::int64_t bytes)>;

// The pool's size for `budget` bytes (0: the default budget; negative: as large as the system
// allows): the budget when a block of it can be had, else the largest size below it, in steps
// of PROBE_STEP_DOWN, that can; with a negative budget the first size that cannot be had, in
// steps of PROBE_STEP_UP, is where the search down starts. Less POOL_RESERVE; 0 or less means
// no room for a pool.
std::int64_t probe_pool_size(std::int64_t budget, const BlockTrial& trial);

// A trial that asks the system for the block but never beyond `ceiling` bytes: on a system
// that overcommits memory every request succeeds, so the ceiling (physical memory, and what
// the pool's 32-bit offsets reach) is the real limit.
BlockTrial system_block_trial(std::int64_t ceiling);

// Probes with the system's trial capped at physical memory and allocates the pool; a budget
// that leaves no room for it ends the program with "Insufficient memory to run VELDOR".
void allocate_pool_for_budget(std::int64_t budget);

}  // namespace veldor

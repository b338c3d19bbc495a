#pragma once
// A batch's keys weighed and put in order on several threads: the keys are weighed in ranges,
// the ranges sorted stably and merged, the earlier range first among equal keys, so that the
// order is exactly the one a stable sort on one thread gives.

#include "sortmerge/weighed_keys.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace veldor {

// Runs job(0) to job(parts - 1), job(0) on this thread and each other on a thread of its own,
// and returns when all have ended. Should a job throw, `stop` is set, so that the others can end
// early, and the first exception goes on once all have ended.
void run_in_parts(std::size_t parts, std::atomic<bool>& stop,
                  const std::function<void(std::size_t part)>& job);

// Weighs keys 0 to n - 1 (slots 1 to n) into the whole room, on up to `threads` threads, each
// range into a part of the room in proportion to its texts' bytes; on one thread, at most
// `limit` bytes (beyond which only a first key goes). `check` is called on this thread before
// each of its keys (with the key's number). False when the weights did not fit.
bool weigh_keys(WeighedKeys& keys, const EntryTexts& texts, std::size_t n, std::size_t threads,
                std::size_t limit, const std::function<void(std::size_t key)>& check);

// The order (key numbers) a stable sort of keys 0 to n - 1 gives, keys 0 to prefix - 1 being in
// order already: the rest is sorted in ranges on up to `threads` threads, and the prefix and the
// ranges merged.
std::vector<std::uint32_t> stable_key_order(const WeighedKeys& keys, std::size_t n,
                                             std::size_t prefix, std::size_t threads);

}  // namespace veldor

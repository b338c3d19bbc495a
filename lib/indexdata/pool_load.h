#pragma once
// Loading many entries into the memory pool under automatic sort (a backup read). Placing each
// one in its sorted batch as it comes moves every later slot and weighs a key for each step of
// the insertion's search: quadratic in a large load. Instead each text is added behind the
// batches' slots, and when the load ends the new slots are moved to their batches and each
// batch is put in order once. The pool then holds exactly what storing the entries one at a
// time gives (add_entry_to_memory): the same order, equal keys in the order loaded behind the
// entries already there, the same headers, slot bases and numbers of followed entries.

#include <cstdint>
#include <string_view>
#include <vector>

namespace veldor {

class PoolLoad {
public:
    // The load starts behind the pool's batches as they stand.
    PoolLoad();
    PoolLoad(const PoolLoad&) = delete;
    PoolLoad& operator=(const PoolLoad&) = delete;

    // Adds `text`, an entry of letter batch `batch` (1 to 10), to the pool, counted against the
    // free disk space as a stored entry is; `count` (the entry count plus one) rises by one.
    // 0, or the error of add_entry_text (not shown), with nothing added.
    int add(int batch, std::string_view text, std::int32_t& count);
    // Moves the entries added so far into their batches and puts each batch in order. The
    // load may go on adding afterwards.
    void place();

private:
    // The slot after the last one in use: the batches' and the load's.
    std::int32_t end_slot_;
    // The batch of each entry added and not yet placed, in the order added.
    std::vector<std::uint8_t> batches_;
};

}  // namespace veldor

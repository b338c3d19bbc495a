#include "indexdata/pool_load.h"

#include "indexdata/batch_file.h"
#include "indexdata/entry_store.h"
#include "indexdata/followed_entries.h"
#include "indexdata/memory_pool.h"
#include "sortmerge/batch_sort.h"
#include "sortmerge/batch_workers.h"
#include "sortmerge/sorted_prefix.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace veldor {

namespace {

constexpr int last_letter_batch = 10;

using SlotBases = std::array<std::int32_t, 12>;

std::int32_t held_in(const SlotBases& bases, int batch)
{
    return bases[static_cast<std::size_t>(batch) + 1] - bases[static_cast<std::size_t>(batch)];
}

// The slots a batch holds, from its base: table[1] is its first entry, table[held + 1] the slot
// after its last.
PointerTable batch_slots(int batch, std::int32_t held)
{
    const std::int32_t base = batch_slot_base[static_cast<std::size_t>(batch)];
    return entry_pointers.subspan(static_cast<std::size_t>(base),
                                  static_cast<std::size_t>(held) + 2);
}

// The ordering runs as the sort's does, in the pool's free room, on the sort's threads; nothing
// abandons it (a load is interrupted between lines, not while it places them).
OrderScope placing_scope()
{
    OrderScope scope;
    scope.check_abandon = [] {};
    if (pool_end > pool_text_end)
        scope.spare_room =
            std::span<char>(memory_pool.data() + pool_text_end, pool_end - pool_text_end);
    scope.threads = batch_worker_count(SIZE_MAX);
    return scope;
}

// The batch's slots, `old_held` of them in order before `added` new ones (in the order loaded,
// their texts after every older text in the pool), put in the order that inserting the new ones
// one at a time gives, and its header's sorted prefixes as that leaves them: the current one
// whole; the other one ended before the first place an insertion took.
void order_batch(int batch, std::int32_t old_held, std::int32_t added)
{
    const std::int32_t held = old_held + added;
    // The first new entry of an empty batch is placed without an insertion.
    if (held < 2)
        return;
    const PointerTable table = batch_slots(batch, held);
    const std::int32_t sorted = std::max(old_held, 1);
    const std::uint32_t first_inserted = table[static_cast<std::size_t>(sorted) + 1];
    std::vector<std::uint32_t> lengths(static_cast<std::size_t>(held) + 1, 0);
    for (std::size_t slot = 1; slot <= static_cast<std::size_t>(held); ++slot)
        lengths[slot] = static_cast<std::uint32_t>(std::strlen(memory_pool.data() + table[slot]));
    order_after_sorted_prefix(table, lengths, sorted, held, placing_scope());
    BatchHeader& header = batch_table[static_cast<std::size_t>(batch)].header;
    current_sorted_prefix(header) = held - 1;
    // Inserted entries have the later texts; the first of them in the new order took the lowest
    // place any insertion took.
    const auto first_place = std::find_if(table.begin() + 1, table.begin() + held + 1,
                                          [&](std::uint32_t at) { return at >= first_inserted; });
    const auto lowest = static_cast<std::int32_t>(first_place - table.begin()) - 1;
    std::int32_t& other = other_sorted_prefix(header);
    other = std::min(other, lowest - 1);
}

// Where the last entry added went: its place among its batch's entries.
std::int32_t place_of(int batch, std::uint32_t text)
{
    const std::int32_t held = batch_table[static_cast<std::size_t>(batch)].header.record_count - 1;
    const PointerTable table = batch_slots(batch, held);
    const auto at = std::find(table.begin() + 1, table.begin() + held + 1, text);
    return static_cast<std::int32_t>(at - table.begin()) - 1;
}

// The followed entries move as each new entry's insertion would have moved them: taken in
// their final order, each new entry's number is where one insertion happened.
void follow_new_entries(std::uint32_t first_new_text)
{
    for (int batch = 1; batch <= last_letter_batch; ++batch) {
        const std::int32_t base = batch_slot_base[static_cast<std::size_t>(batch)];
        const std::int32_t end = batch_slot_base[static_cast<std::size_t>(batch) + 1];
        for (std::int32_t slot = base + 1; slot <= end; ++slot)
            if (entry_pointers[static_cast<std::size_t>(slot)] >= first_new_text)
                follow_insertion(slot);
    }
}

}  // namespace

PoolLoad::PoolLoad() : end_slot_(batch_slot_base[final_batch] + 1) {}

int PoolLoad::add(int batch, std::string_view text, std::int32_t& count)
{
    std::int32_t end = end_slot_;
    if (const int result = add_entry_text(text, end, true); result != 0)
        return result;
    end_slot_ = end;
    batches_.push_back(static_cast<std::uint8_t>(batch));
    ++count;
    return 0;
}

void PoolLoad::place()
{
    if (batches_.empty())
        return;
    const auto added = static_cast<std::int32_t>(batches_.size());
    std::array<std::int32_t, 12> gained{};
    for (const std::uint8_t batch : batches_)
        ++gained[batch];
    int first = 1;
    while (gained[static_cast<std::size_t>(first)] == 0)
        ++first;
    // The slots from the first batch that gains entries to the last one added, as they stand:
    // the batches' entries, then the new ones in the order added.
    const SlotBases old_bases = batch_slot_base;
    const std::int32_t from = old_bases[static_cast<std::size_t>(first)] + 1;
    const std::vector<std::uint32_t> slots(entry_pointers.begin() + from,
                                           entry_pointers.begin() + end_slot_);
    const std::size_t first_new = static_cast<std::size_t>(end_slot_ - added - from);
    const std::uint32_t first_new_text = slots[first_new];
    const std::uint32_t last_new_text = slots.back();

    std::array<std::int32_t, 12> next{};
    for (int batch = first; batch <= last_letter_batch; ++batch) {
        const auto b = static_cast<std::size_t>(batch);
        const std::int32_t old_held = held_in(old_bases, batch);
        const auto old_first = slots.begin() + (old_bases[b] + 1 - from);
        std::copy(old_first, old_first + old_held,
                  entry_pointers.begin() + batch_slot_base[b] + 1);
        next[b] = batch_slot_base[b] + 1 + old_held;
        batch_slot_base[b + 1] = next[b] + gained[b] - 1;
    }
    for (std::size_t i = 0; i < batches_.size(); ++i)
        entry_pointers[static_cast<std::size_t>(next[batches_[i]]++)] = slots[first_new + i];

    for (int batch = first; batch <= last_letter_batch; ++batch) {
        const auto b = static_cast<std::size_t>(batch);
        if (gained[b] == 0)
            continue;
        batch_table[b].header.record_count += gained[b];
        order_batch(batch, held_in(old_bases, batch), gained[b]);
    }
    last_stored_position = place_of(batches_.back(), last_new_text);
    if (!followed_entries.empty())
        follow_new_entries(first_new_text);
    batches_.clear();
}

}  // namespace veldor

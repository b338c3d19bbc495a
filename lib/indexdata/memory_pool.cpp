/*
 * Keeps the entries of an index in one zeroed block: a table of 32-bit offsets, and behind it the
 * texts, each ended by a NUL. Slots count from 1, and `count` is the next free slot, whose offset
 * marks the end of the used text; the functions that add, replace, pack or empty keep that mark up
 * to date. Table and text share the space, so the table grows by pushing the texts up and shrinks
 * by pulling them down. The block has to be allocated and laid out before texts are added, and
 * offsets, not addresses, stay the way to name a text.
 */
#include "indexdata/memory_pool.h"

#include "console/error_display.h"
#include "console/program_exit.h"
#include "indexdata/autosort_load.h"
#include "indexdata/disk_space.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"
#include "sortmerge/sort_comparison.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <numeric>
#include <utility>
#include <vector>

namespace veldor {

namespace {

constexpr std::int32_t TABLE_STEP_SLOTS = 250;
constexpr std::uint32_t TABLE_STEP_BYTES = TABLE_STEP_SLOTS * 4;
constexpr std::int64_t MINIMUM_TEXT_AREA = 500;
constexpr std::int64_t MINIMUM_AVERAGE_LENGTH = 10;

// Where the pointer table begins in the block.
std::uint32_t table_start = 0;
// A pool laid out for sorting alone keeps its table as it was made.
bool table_fixed = false;

std::size_t slot_index(std::int32_t slot) { return static_cast<std::size_t>(slot); }

// Two slots more than the capacity are set aside, for the unused slot 0 and one past the last.
// With a capacity of 100 the table takes 102 * 4 = 408 bytes and the text starts 408 bytes after
// `start`. The texts held before are given up.
void lay_out_table(std::uint32_t start, std::int32_t capacity)
{
    table_start = start;
    entry_capacity = capacity;
    entry_pointers = memory_pool.words(start, slot_index(capacity) + 2);
    pool_text_start = start + static_cast<std::uint32_t>(entry_pointers.size_bytes());
    empty_pool_text();
}

// The table over its current capacity, after the capacity changed.
void refit_table()
{
    entry_pointers = memory_pool.words(table_start, slot_index(entry_capacity) + 2);
}

// Moves the bytes and the two text limits only; the caller must shift the slots by the same
// amount, or they point to the wrong texts. The old and new places overlap, hence memmove.
void move_text_area(std::int64_t by)
{
    char* base = memory_pool.data();
    std::memmove(base + pool_text_start + by, base + pool_text_start,
                 pool_text_end - pool_text_start);
    pool_text_start = static_cast<std::uint32_t>(pool_text_start + by);
    pool_text_end = static_cast<std::uint32_t>(pool_text_end + by);
}

// Moves the offsets of slots 1 to `last` (those the table has) by `by`.
void shift_slots(std::int32_t last, std::int64_t by)
{
    // A table for `entry_capacity` entries ends at slot entry_capacity + 1, so this has to run
    // while entry_capacity still describes the table being shifted.
    last = std::min(last, entry_capacity + 1);
    for (std::int32_t slot = 1; slot <= last; ++slot)
        entry_pointers[slot_index(slot)] =
            static_cast<std::uint32_t>(entry_pointers[slot_index(slot)] + by);
}

// The difference is unsigned, so it holds only as long as pool_text_end never passes pool_end.
std::uint32_t free_text_bytes() { return pool_end - pool_text_end; }

// The guards of the threads now working in the pool. Made and dropped by the program's own
// thread only, as the pool is freed only there.
std::vector<PoolWorkGuard*>& pool_work_guards()
{
    static std::vector<PoolWorkGuard*> guards;
    return guards;
}

void release_pool()
{
    // The threads must be out of the pool before its block is freed. The table is emptied as well,
    // because it points into that block.
    stop_pool_work();
    memory_pool.release();
    entry_pointers = {};
    entry_capacity = 0;
    table_start = 0;
    table_fixed = false;
    pool_text_start = pool_text_end = pool_end = 0;
    batch_slot_base = {};
}

}  // namespace

PoolWorkGuard::PoolWorkGuard(std::function<void()> stop) : stop_(std::move(stop))
{
    pool_work_guards().push_back(this);
}

PoolWorkGuard::~PoolWorkGuard()
{
    auto& guards = pool_work_guards();
    // The constructor put this guard in the list, so the search finds it; the list holds
    // addresses, and a guard left there would be called after its end.
    guards.erase(std::find(guards.begin(), guards.end(), this));
}

void stop_pool_work()
{
    // A stop function must not make or drop a guard, as that would change the list while this loop
    // walks it.
    for (PoolWorkGuard* guard : pool_work_guards())
        guard->stop_();
}

void PoolBlock::Free::operator()(std::uint32_t* words) const { std::free(words); }

void PoolBlock::allocate(std::size_t bytes)
{
    // The old block goes first, so the two never need memory at the same time; if the new one
    // cannot be had, the pool is left without a block.
    words_.reset();
    // calloc, not a value-initialised array: the zeros then come from fresh pages, never
    // written here.
    auto* words = static_cast<std::uint32_t*>(std::calloc((bytes + 3) / 4, sizeof(std::uint32_t)));
    if (words == nullptr)
        throw std::bad_alloc();
    words_.reset(words);
}

void PoolBlock::release() { words_.reset(); }

// An offset that is not a multiple of 4 is rounded down to the word it lies in, so a table has to
// start on a multiple of 4.
std::span<std::uint32_t> PoolBlock::words(std::uint32_t byte_offset, std::size_t count)
{
    return {words_.get() + byte_offset / 4, count};
}

void allocate_memory_pool(std::size_t bytes)
{
    release_pool();
    // Offsets are 32 bits wide, so the block is held to 4294967292 bytes, the largest multiple of
    // 4 they can express.
    bytes = std::min<std::size_t>(bytes, std::numeric_limits<std::uint32_t>::max() & ~3u);
    memory_pool.allocate(bytes);
    pool_end = static_cast<std::uint32_t>(bytes);
    release_memory_pool = release_pool;
}

void allocate_memory_pool(std::size_t bytes, std::int32_t capacity)
{
    const std::size_t table_bytes = (slot_index(capacity) + 2) * 4;
    allocate_memory_pool(table_bytes + bytes);
    lay_out_table(0, capacity);
    // Set last, because allocating releases the old pool and that clears the flag.
    table_fixed = true;
}

void layout_memory_pool()
{
    const std::uint32_t start = page_ref_list + page_ref_capacity * PAGE_REF_RECORD_BYTES;
    const std::int64_t free = std::int64_t{pool_end} - start;
    const std::int64_t average =
        std::max<std::int64_t>(AV_LENGTH != 0 ? AV_LENGTH : RECSIZE / 3, MINIMUM_AVERAGE_LENGTH);
    // Each entry costs its text and a 4-byte offset: 54000 free bytes at an average of 50 give
    // 54000 / 54 = 1000 slots. The sums are signed, so a list that already passes the end of the
    // pool gives 0 slots here and ends in the error below instead of wrapping round.
    const std::int64_t capacity = std::max<std::int64_t>(free / (average + 4), 0);
    if (std::int64_t{pool_end} - (start + (capacity + 2) * 4) < MINIMUM_TEXT_AREA)
        fatal_error(MSG_INSUFFICIENT_MEMORY, ERROR_BOX);
    table_fixed = false;
    lay_out_table(start, static_cast<std::int32_t>(capacity));
    set_sort_comparison();
    if (INSTASORT)
        sort_batch();
}

// Puts the table at the very start of the block, over whatever stood there, and gives up `spare`
// bytes at the end. With a capacity of 100, a pool of 10000 bytes and 1000 spare, the table takes
// 408 bytes and 9000 - 408 = 8592 are returned for text. With -1 nothing has changed; a `spare`
// larger than the pool ends there too, since `end` is then negative.
std::int64_t layout_pool_for_sort(std::uint32_t spare)
{
    const std::int64_t table_bytes = (std::int64_t{entry_capacity} + 2) * 4;
    const std::int64_t end = std::int64_t{pool_end} - spare;
    if (!memory_pool.allocated() || table_bytes > end)
        return -1;
    pool_end = static_cast<std::uint32_t>(end);
    lay_out_table(0, entry_capacity);
    return end - pool_text_start;
}

void empty_pool_text()
{
    pool_text_end = pool_text_start;
    if (entry_pointers.size() > 1)
        entry_pointers[1] = pool_text_start;
}

int grow_pointer_table(std::int32_t count)
{
    // After the table has taken its 1000 bytes, at least RECSIZE bytes are still free for text.
    if (table_fixed || free_text_bytes() < std::uint32_t{RECSIZE} + TABLE_STEP_BYTES)
        return -1;
    // The order matters: the texts leave the space behind the table before the table spreads over
    // it, and the slots are shifted under the old capacity. The new slots then lie on old text
    // bytes, so they are set to zero.
    move_text_area(TABLE_STEP_BYTES);
    shift_slots(count, TABLE_STEP_BYTES);
    const std::size_t old_size = entry_pointers.size();
    entry_capacity += TABLE_STEP_SLOTS;
    refit_table();
    std::fill(entry_pointers.begin() + static_cast<std::ptrdiff_t>(old_size), entry_pointers.end(),
              0u);
    return 0;
}

int shrink_pointer_table(std::int32_t wanted)
{
    // With a capacity of 1000, 749 wanted slots allow a step down to 750 and 750 do not. So slot
    // `wanted` stays inside the smaller table, and the texts pulled down cover only unused slots.
    if (table_fixed || entry_capacity - wanted <= TABLE_STEP_SLOTS)
        return -1;
    move_text_area(-std::int64_t{TABLE_STEP_BYTES});
    shift_slots(wanted, -std::int64_t{TABLE_STEP_BYTES});
    entry_capacity -= TABLE_STEP_SLOTS;
    refit_table();
    return 0;
}

int add_entry_text(std::string_view text, std::int32_t& count, bool count_disk_space)
{
    // The margin is checked before anything is stored, so that a refused text leaves nothing
    // behind in the pool.
    if (count_disk_space && !disk_room_for_record())
        return MSG_DISK_FULL;
    // Strictly below the capacity, so that the slot after the new entry, which takes the end mark,
    // is still in the table.
    while (count >= entry_capacity)
        if (grow_pointer_table(count) != 0)
            return INSTASORT ? MSG_TOO_BIG_FOR_AUTOSORT : MSG_MEMORY_WAS_FULL;
    const std::size_t needed = text.size() + 1;
    // Each step turns 250 unused slots into 1000 bytes of text room, until the text fits or no
    // step is left to give.
    while (needed > free_text_bytes())
        if (shrink_pointer_table(count) != 0)
            return MSG_MEMORY_FULL;
    char* base = memory_pool.data();
    entry_pointers[slot_index(count)] = pool_text_end;
    std::memcpy(base + pool_text_end, text.data(), text.size());
    base[pool_text_end + text.size()] = '\0';
    pool_text_end += static_cast<std::uint32_t>(needed);
    ++count;
    entry_pointers[slot_index(count)] = pool_text_end;
    // A whole record is counted off however short the text is.
    if (count_disk_space)
        free_disk_bytes -= RECSIZE;
    pool_modified = true;
    return 0;
}

namespace {

// A longer text at the end of the used text, its old bytes cleared. False when it has no room
// there even after packing.
bool append_replacement(std::int32_t entry, std::int32_t count, std::string_view text)
{
    const std::size_t needed = text.size() + 1;
    if (needed > free_text_bytes())
        pack_pool_text(count);
    if (needed > free_text_bytes())
        return false;
    char* base = memory_pool.data();
    // Read only now, as packing may have moved this text. Its old bytes are not won back until the
    // next packing.
    const std::uint32_t old = entry_pointers[slot_index(entry)];
    std::memset(base + old, 0, std::strlen(base + old));
    entry_pointers[slot_index(entry)] = pool_text_end;
    std::memcpy(base + pool_text_end, text.data(), text.size());
    base[pool_text_end + text.size()] = '\0';
    pool_text_end += static_cast<std::uint32_t>(needed);
    entry_pointers[slot_index(count)] = pool_text_end;
    return true;
}

// The text of slot `entry` replaced in place, the texts behind it moved by the difference.
int replace_moving_texts(std::int32_t entry, std::int32_t& count, std::string_view text)
{
    char* base = memory_pool.data();
    const std::uint32_t old = entry_pointers[slot_index(entry)];
    const std::size_t old_length = std::strlen(base + old);
    // An empty text takes its terminator with it, so a deletion leaves no stray byte.
    const std::int64_t d = text.empty() ? -static_cast<std::int64_t>(old_length + 1)
                                        : static_cast<std::int64_t>(text.size() - old_length);
    if (std::int64_t{pool_text_end} + d > pool_end)
        return MSG_MEMORY_FULL;
    const std::uint32_t behind = old + static_cast<std::uint32_t>(old_length) + 1;
    // The texts behind move before the new text is written, or a longer one would overwrite the
    // start of the next.
    std::memmove(base + behind + d, base + behind, pool_text_end - behind);
    // Goes by offset and not by slot number, since sorted slots need not follow the order of the
    // texts. Slot `count` is included and moves with the end of the text.
    for (std::int32_t slot = 1; slot <= count; ++slot)
        if (slot != entry && entry_pointers[slot_index(slot)] >= behind)
            entry_pointers[slot_index(slot)] =
                static_cast<std::uint32_t>(entry_pointers[slot_index(slot)] + d);
    pool_text_end = static_cast<std::uint32_t>(pool_text_end + d);
    if (text.empty()) {
        // The slots behind close the gap, the end mark among them, and `count` drops by one.
        // `count` belongs to the caller and is changed there.
        std::copy(entry_pointers.begin() + entry + 1, entry_pointers.begin() + count + 1,
                  entry_pointers.begin() + entry);
        --count;
    } else {
        std::memcpy(base + old, text.data(), text.size());
        base[old + text.size()] = '\0';
    }
    entry_pointers[slot_index(count)] = pool_text_end;
    return 0;
}

}  // namespace

void pack_pool_text(std::int32_t count)
{
    std::vector<std::int32_t> slots(static_cast<std::size_t>(std::max(count - 1, 0)));
    std::iota(slots.begin(), slots.end(), 1);
    // In order of offset each text moves down or stays, so it never lands on one that is still to
    // be moved. If "cows" starts at the beginning and the next text 12 bytes on, that text moves
    // down to byte 5.
    std::sort(slots.begin(), slots.end(), [](std::int32_t a, std::int32_t b) {
        return entry_pointers[slot_index(a)] < entry_pointers[slot_index(b)];
    });
    char* base = memory_pool.data();
    std::uint32_t end = pool_text_start;
    for (const std::int32_t slot : slots) {
        const std::uint32_t at = entry_pointers[slot_index(slot)];
        const auto length = static_cast<std::uint32_t>(std::strlen(base + at) + 1);
        if (at != end)
            std::memmove(base + end, base + at, length);
        entry_pointers[slot_index(slot)] = end;
        end += length;
    }
    pool_text_end = end;
    entry_pointers[slot_index(count)] = end;
}

int replace_entry_text(std::int32_t entry, std::int32_t& count, std::string_view text)
{
    char* base = memory_pool.data();
    const std::uint32_t old = entry_pointers[slot_index(entry)];
    const std::size_t old_length = std::strlen(base + old);
    // A text no longer than the old one stays in its place, and the rest is zeroed: "cows, 12" cut
    // to "cows" leaves four zeros before the old terminator. No other offset changes, and the
    // slack remains until the texts are packed.
    if (!text.empty() && text.size() <= old_length) {
        std::memcpy(base + old, text.data(), text.size());
        std::memset(base + old + text.size(), 0, old_length - text.size());
        return 0;
    }
    // Putting a longer text at the end moves fewer bytes but breaks the order of the texts, so it
    // is done only when pool_text_loose is set. If it fails, the pool may have been packed
    // meanwhile, and replace_moving_texts therefore reads the offset anew.
    if (pool_text_loose && !text.empty() && append_replacement(entry, count, text))
        return 0;
    return replace_moving_texts(entry, count, text);
}

// The view points into the pool and ends at the first NUL; adding, replacing or packing texts can
// move what it shows, so it should not be kept across such calls.
std::string_view pool_entry_text(std::int32_t slot)
{
    return memory_pool.data() + entry_pointers[slot_index(slot)];
}

void reset_memory_pool()
{
    release_pool();
    pool_modified = false;
    INSTASORT = 0;
}

}  // namespace veldor

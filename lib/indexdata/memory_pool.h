#pragma once
// The memory pool: one block allocated at start, divided into the page-reference records of the
// entry being worked on, a table of entry pointers and the text area that holds entry texts
// packed one after another. The table's slots are 32-bit offsets into the block, used from
// slot 1; the slot after the last entry (the end slot) holds the end of the used text. The
// sort loads one batch at a time into it; while automatic sort is on, batches 1 to 10 live in it
// (entry n in slot n).
//
// The table grows and shrinks by 250 slots at a time, taking room from the text area or giving
// it back, as the entries' length turns out.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace veldor {

// Automatic sort: batches 1 to 10 are held sorted in the pool.
inline std::int16_t INSTASORT = 0;

// The block, held as 32-bit words so that the pointer table inside it is a table of real
// words; the texts are reached byte by byte through data().
class PoolBlock {
public:
    // A zeroed block of `bytes` (rounded up to whole words). Its pages are the system's zero
    // pages until written, so a large pool costs nothing at start and memory only where used.
    void allocate(std::size_t bytes);
    void release();
    bool allocated() const { return words_ != nullptr; }
    char* data() { return reinterpret_cast<char*>(words_.get()); }
    // `count` words from `byte_offset`, a multiple of 4.
    std::span<std::uint32_t> words(std::uint32_t byte_offset, std::size_t count);

private:
    struct Free {
        void operator()(std::uint32_t* words) const;
    };
    std::unique_ptr<std::uint32_t[], Free> words_;
};

inline PoolBlock memory_pool;

// The page-reference records at the start of the block.
inline constexpr std::int32_t page_ref_capacity = 100;
// One record: twelve 32-bit text offsets and two bytes, kept to whole words.
inline constexpr std::uint32_t PAGE_REF_RECORD_BYTES = 52;
inline constexpr std::uint32_t page_ref_list = 0;

// Slot n holds the offset of entry n's text in memory_pool; slot 0 is not used. Its size is
// entry_capacity + 2.
inline std::span<std::uint32_t> entry_pointers;
inline std::int32_t entry_capacity = 0;
inline std::uint32_t pool_text_start = 0;
inline std::uint32_t pool_text_end = 0;
// One past the last byte of the pool.
inline std::uint32_t pool_end = 0;
// The pool holds entries not yet written to the batch files.
inline bool pool_modified = false;
// For batch b (1 to 10), the slot just before its first entry; the value for 11 is the last slot
// of batch 10. Meaningful while automatic sort holds the batches.
inline std::array<std::int32_t, 12> batch_slot_base{};

// Threads other than the program's own that work in the pool (the workers that sort or merge
// batches ahead of the driver), registered for as long as they may run with what stops them
// and waits for them to end. The block is never freed or replaced under them: each
// registered stop runs first. A program that ends on a failure frees the pool before its
// stack unwinds to whatever owns the workers.
class PoolWorkGuard {
public:
    explicit PoolWorkGuard(std::function<void()> stop);
    ~PoolWorkGuard();
    PoolWorkGuard(const PoolWorkGuard&) = delete;
    PoolWorkGuard& operator=(const PoolWorkGuard&) = delete;

private:
    std::function<void()> stop_;
    friend void stop_pool_work();
};

// Stops, and waits for, every thread registered as working in the pool.
void stop_pool_work();

// Gives the program a block of `bytes` (at most 4 GB: the slots are 32-bit); the release hook of
// the program's exit frees it. layout_memory_pool divides it.
void allocate_memory_pool(std::size_t bytes);
// A pool for sorting alone: a table of exactly `capacity` slots, which never grows or shrinks,
// and `bytes` of text area, empty.
void allocate_memory_pool(std::size_t bytes, std::int32_t capacity);

// Divides the block: the page-reference records, a table budgeted for entries of the average
// length (AV_LENGTH, else a third of RECSIZE, at least 10), and the text area, empty. A block
// that leaves fewer than 500 bytes of text ends the program (-62). Then chooses the sort
// comparison and, under automatic sort, loads the index (sort_batch).
void layout_memory_pool();

// The sort's layout: the pointer table (entry_capacity + 2 slots) at the very start of the
// block, the text area right behind it, empty, and `spare` bytes at the end kept back (the pool
// end lowered by them). The free bytes of text; -1, with nothing changed, when the text area
// would begin beyond the lowered end. The caller lays the pool out again afterwards.
std::int64_t layout_pool_for_sort(std::uint32_t spare);

// Empties the text area: its end back at its start, slot 1 pointing there.
void empty_pool_text();

// Copies `text` to the end of the text area and points slot `count` at it; `count` then goes up
// by one and the end slot holds the new end of the text. A full table grows and a full text
// area takes room from the table when they can. With `count_disk_space` the text also takes a
// record's room from free_disk_bytes, and is refused (-16, nothing stored) when that would bring
// the free space within a record of the margin. 0; -52 (under automatic sort) or -24 when the
// table is full; -8 when the text area is.
int add_entry_text(std::string_view text, std::int32_t& count, bool count_disk_space);

// Puts `text` in place of the text of slot `entry` (of slots 1 to count - 1). A text no longer
// than the old one is written over it; a longer one moves the texts behind it, or, while
// pool_text_loose is set, goes to the end of the used text, the old one's bytes left unused
// (and the texts packed first when the text area is full). An empty text removes the slot: the
// later slots move down one and `count` goes down by one. 0, or -8 when the text area cannot
// take the longer text (nothing changed).
int replace_entry_text(std::int32_t entry, std::int32_t& count, std::string_view text);

// Set for a run of many replacements, whose calls of replace_entry_text all name every slot in
// use: none of them then moves the texts behind the one replaced. pack_pool_text afterwards.
inline bool pool_text_loose = false;
// Moves the texts of slots 1 to count - 1 down over the bytes no slot uses, in the order they
// stand, and puts the new end of the used text in slot `count`.
void pack_pool_text(std::int32_t count);

// Moves the used text 1000 bytes up and gives the table 250 more slots, adjusting slots 1 to
// `count`. 0, or -1 when the text area has not RECSIZE + 1000 bytes to spare.
int grow_pointer_table(std::int32_t count);
// Gives the table's last 250 slots to the text area, adjusting slots 1 to `wanted`. 0, or -1
// when that would leave fewer than one free slot after `wanted`.
int shrink_pointer_table(std::int32_t wanted);

// The text of slot `slot`.
std::string_view pool_entry_text(std::int32_t slot);

// Frees the pool and forgets its layout.
void reset_memory_pool();

}  // namespace veldor

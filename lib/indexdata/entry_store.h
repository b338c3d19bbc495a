#pragma once
// Storing, replacing and deleting entries, in the batch files or, while automatic sort holds
// batches 1 to 10 in the memory pool, in the pool's sorted batches (batch 11 always on disk).
//
// `count` is the caller's entry count (entry_count: the number of entries plus one, the next
// entry number); it rises by one for every entry stored and falls by one for every entry
// removed from memory. In the pool, entry n is slot n, batch b's entries are the slots after
// batch_slot_base[b] up to batch_slot_base[b + 1], each batch in the current sort order, and
// its header's record count and sorted prefix say so; the slot after batch 10's last entry is
// the end slot (batch 11 takes no slots).

#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

// Where the last pointer insertion put its entry: the number of the batch's entries before it.
// Only insert_entry_pointer writes it; the storing screens read it.
inline std::int32_t last_stored_position = 0;

inline void reset_entry_store() { last_stored_position = 0; }

// The batch an entry text is stored in: its letter batch; a text without a sortable letter
// (which the entry checks refuse) goes with the queries into the final batch.
int store_batch(std::string_view text);

// Stores a new entry in `batch`: into the pool under automatic sort (batches 1 to 10), else
// appended to the batch file. 0, or -16 when the disk is (nearly) full.
int add_entry_to_batch(int batch, std::string_view text, std::int32_t& count);
// Appends `text` as the batch's next record and writes its header. 0; -16 when the free space
// fell below the margin (the entry is stored all the same) or, under automatic sort, when the
// write failed (without automatic sort a failed write ends the program).
int append_batch_record(int batch, std::string_view text, std::int32_t& count);
// Adds `text` to the pool and gives it its sorted place. 0, or the error, already shown in a
// box, with `count` as it was.
int add_entry_to_memory(std::string_view text, std::int32_t& count);
// Places the text just added in slot `entry` (the end slot or one after it): a final-batch
// text is written as record (its record count + `offset`) of batch 11 and stays out of the
// table; any other moves to the end of its batch's slots and is inserted into the batch's
// sorted order. Returns the text's batch; -16 when the final batch's record could not be
// written (nothing else is done, and the text stays in slot `entry`).
int insert_entry_pointer(std::int32_t entry, std::int32_t offset);

// Replaces entry `entry` with `text` (an empty text deletes it). On disk a deleted or moved
// entry leaves its marker, which `text` then holds. 0; under automatic sort 1 when the entry
// now stands after its old place, 3 when before; or a negative error, after which the old
// entry is where it was. A -8 (the pool too full for the text) is the caller's to show; the
// other errors have had their box.
int replace_entry(std::int32_t entry, std::int32_t& count, std::string& text);
int replace_entry_on_disk(std::int32_t entry, std::int32_t& count, std::string& text);
int replace_entry_autosort(std::int32_t entry, std::int32_t& count, std::string& text);
// Removes entry `entry` of `old_batch` from the pool, or, for a non-empty `text`, gives it that
// text and moves it to its sorted place; a text that cannot be placed (-8, or -16 shown in a
// box) leaves the entry as it was.
int replace_in_memory(std::int32_t entry, std::int32_t& count, std::string_view text,
                      int old_batch);
// Removes entry `entry` of `batch` from the pool.
void delete_entry_in_memory(std::int32_t entry, std::int32_t& count, int batch);

// Held over a run of many replacements under automatic sort: a text that grows then goes to
// the end of the pool's used text instead of moving every text behind it, and the texts are
// packed again when the run ends.
class LooseReplacements {
public:
    LooseReplacements();
    ~LooseReplacements();
    LooseReplacements(const LooseReplacements&) = delete;
    LooseReplacements& operator=(const LooseReplacements&) = delete;

private:
    bool held_ = false;
};

}  // namespace veldor

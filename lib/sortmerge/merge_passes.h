#pragma once
// Merging a batch and keeping it in the order the sort gave it. The merge's own pass collects
// runs of entries whose headings are equal and writes each run's merged records where the run
// stood; a merged record whose order (entry_order.h) puts it elsewhere (a see-also list put in
// order can sort before subheadings it followed) is set aside. A pass that follows the merge at
// a distance, over the records it holds back, puts each record set aside in its sorted place by
// the sort's own order, and merges again the runs of one heading that then stand together;
// everything else it passes on as it stands. What that pass sets aside to go back past what it
// has written waits for a pass over the batch's new file, and such passes follow until none is
// needed: the batch is then in the sort's order, and a second sort and merge changes nothing.
// The last pass allowed places what is left without merging it where that would take it out of
// order; the groups so left are counted.

#include "platform/files.h"
#include "sortmerge/merge_groups.h"
#include "sortmerge/merge_order.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace veldor {

// The most passes over a batch's new file after the pass that follows the merge; the last
// merges nothing that would leave its place.
inline constexpr int MERGE_FILE_PASSES = 31;
inline int merge_file_passes = MERGE_FILE_PASSES;
// The merged records held back for the pass that follows the merge: a record set aside goes in
// its place among them, one that goes further back waits for a pass over the file.
inline constexpr std::int32_t MERGE_HELD_RECORDS = 4096;
inline std::int32_t merge_held_records = MERGE_HELD_RECORDS;

// What the merge of one batch works with, and what it tells of it afterwards.
struct BatchWork {
    BatchWork(const CodesToChars& codes_to_chars, MergeScreen& screen, std::span<PageRef> list,
              std::span<char> reference_area, bool share = false)
        : reading{codes_to_chars, screen, list, reference_area, share},
          groups{screen, list, reference_area, share}
    {
    }

    EntryReading reading;
    GroupWork groups;
    // The batch was in order: its records are kept in order.
    bool keeps_order = false;
    // Records written, and entries with temporary page numbers.
    std::int32_t written = 0;
    std::int32_t temporary_count = 0;
    // Groups the last pass allowed could not merge without taking them out of order, and the
    // first record of the first of them.
    std::int32_t left_to_merge = 0;
    std::string first_left_to_merge;
    // Why a new file of the batch could not be made or written (a message code), once one
    // could not.
    int failure = 0;
};

enum class RecordsMerged { whole, abandoned, write_failed, read_failed, share_too_small };

// Merges records 1 to `record_count` - 1 of `input` into `output`, a new file beside the batch
// at `batch_path`, and, when `work.keeps_order`, keeps them in order: each pass over the file
// writes a new one that then takes `output`'s place. `work` then counts the records of the last
// file.
RecordsMerged merge_batch_records(BatchWork& work, plat::fs::File& input,
                                  std::int32_t record_count, std::string_view batch_path,
                                  std::unique_ptr<plat::fs::Replacement>& output);

}  // namespace veldor

#pragma once
// Merging a batch and keeping it in order. The merge writes each group's records where its
// entries stood and notes what would not leave the batch as a further sort and merge would:
// records that sort elsewhere, set aside, and groups that a further merge would join to the
// group written before them (two records of one heading that a record set aside parted, say).
// A pass that puts the records in order follows the merge at a distance, over the records it
// holds back: it puts each record set aside in its sorted place and merges again the groups
// around it and around each such join, and passes everything else on as it stands. What that
// pass in turn sets aside to go further back than it has come, and what its own writing would
// leave to join, waits for a further pass over the batch's new file; passes follow until none
// is needed, so that a second sort and merge of the batch changes nothing.

#include "platform/files.h"
#include "sortmerge/merge_groups.h"

#include <cstddef>
#include <memory>
#include <string_view>

namespace veldor {

// The most passes a batch's merge makes to put it in order, the one that follows the merge
// counted. The last writes what it would set aside where it stands, the batch's header then
// counting as sorted only what comes before it, and reports what is left.
inline constexpr int MERGE_ORDERING_PASSES = 32;
inline int merge_ordering_passes = MERGE_ORDERING_PASSES;
// The merged records held back for the pass that follows the merge: a record set aside goes in
// its place among them, one that goes further back waits for a pass over the file.
inline constexpr std::int32_t MERGE_HELD_RECORDS = 4096;
inline std::int32_t merge_held_records = MERGE_HELD_RECORDS;

// A writer of merged records into `file`, record 0 left for the header.
RecordWriter merge_writer(plat::fs::File& file);

// Merges records 1 to `record_count` - 1 of `input` into `output`, a new file beside the batch
// at `batch_path`, and, when `work.keeps_order`, keeps them in order: each pass over the file
// writes a new one that then takes `output`'s place. `work` then counts the records of the last
// file and holds what its pass noted.
RecordsMerged merge_batch_records(BatchWork& work, plat::fs::File& input,
                                  std::int32_t record_count, std::string_view batch_path,
                                  std::unique_ptr<plat::fs::Replacement>& output);

}  // namespace veldor

#pragma once
// Sorting a batch too large for the memory pool. Each block of records that fills the pool is
// sorted there and written to a run file; the last block stays in the pool. The batch's sorted
// prefix, the runs and the last block are then merged into "<index>.!!!", which replaces the
// batch file once complete. The merge is stable: the sources cover the batch in record order
// (prefix, run 1, run 2, ..., last block) and equal keys go to the earlier source, so the
// result is the in-memory sort's.

#include "indexdata/message_codes.h"
#include "platform/background_commit.h"

#include <cstdint>
#include <string_view>

namespace veldor {

// The disk sort's own result when the pool cannot hold even one record of a block (the caller
// shows "Memory full"). Positive, so that it is never taken for a message code.
inline constexpr int DISK_SORT_RESULT_NO_ROOM = 1;

// Sorts batch `batch` of the index, whose file is open, taking records 1 to s + 1 as sorted
// already (`s` the sorted-prefix word; below 1: none). 0 when the batch file was replaced by the
// sorted batch and closed, its header row updated (record count less the trailing deletion
// markers dropped from each block; sorted-prefix words). Otherwise DISK_SORT_RESULT_NO_ROOM,
// MSG_TOO_MANY_TEMPORARY_FILES (a twelfth run was needed), the message of the cause met when a
// run file or the merged file could not be created (file_failure_message), or
// MSG_ERROR_READING_FILE (a record of the batch or of a run could not be read back whole); the
// batch file and its header row are then as they were, and the sort's temporaries are gone. A
// short write or a failed replacement ends the program with the cause met, the old batch kept.
// With `commits`, the sorted file is put in place on their worker, as the in-memory sort does
// with them (finish_batch_rewrite), and the caller has removed what a killed sort left
// (remove_stale_sort_files) before its first batch.
int disk_sort_batch(std::string_view index_path, int batch, std::int32_t s,
                    plat::fs::BackgroundCommits* commits = nullptr);

}  // namespace veldor

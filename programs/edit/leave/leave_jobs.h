#pragma once
// The jobs leave_index runs without leaving the program: merge, sort, sort and merge, and
// writing the index to disk. The index's batches are closed when they start.

#include <string_view>

namespace veldor {

// Runs the job of `code` (LEAVE_MERGE, LEAVE_SORT, LEAVE_SORT_MERGE or LEAVE_WRITE_TO_DISK)
// and returns the message code the main menu shows for it: the completion message, the
// failure's message, or 1 (nothing to report) for a job the user abandoned.
int run_in_process_job(int code, std::string_view index_path);

}  // namespace veldor

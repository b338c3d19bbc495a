#pragma once
// The disk sort's run files: each block of a batch too large for the memory pool is sorted and
// written to a run file, its texts one after another, each ended by a NUL. Run k of the index
// "/books/Index" is "/books/Index<k>.$$$" (the temporary drive, then the index path less its
// first character). They exist only while their batch is sorted.

#include "platform/files.h"
#include "sortmerge/record_window.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

inline constexpr int max_temp_files = 12;
// Runs are numbered from 1; making a twelfth is refused, so at most 11 exist.
inline constexpr int max_runs = max_temp_files - 1;

struct RunFile {
    plat::fs::File file;
    RecordWindow window{WINDOW_DATA};
    // Records not yet taken by the merge.
    std::int32_t remaining = 0;
    // The bytes written to it, which it must give back.
    std::int64_t length = 0;
};

// Run k in slot k - 1.
inline std::array<RunFile, max_temp_files> run_files;
// Runs written for the batch being sorted; -1 outside a disk sort.
inline std::int32_t sort_run_count = -1;

RunFile& run_file(int run);
// "%c%s%d.$$$" with DRIVE, the index path less its first character and the run number.
std::string run_file_name(std::string_view index_path, int run);
// The merged file that replaces the batch file once whole: "<index>.!!!".
std::string merged_file_name(std::string_view index_path);
// Deletes the run files 1 to max_runs, the merged file and the new batch files of an
// in-memory sort that a sort killed before it could clean up left behind, by their exact names;
// anything else of those names (a folder) stays.
void remove_stale_sort_files(std::string_view index_path);
// Closes and deletes every run file the current sort has open; the sort's own temporaries
// only. sort_run_count becomes -1.
void remove_run_files(std::string_view index_path);
// Closes the run files (tests start afresh).
void reset_run_files();

}  // namespace veldor

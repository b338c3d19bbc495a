#pragma once
// Files of the page-order and pagination programs that a kill can leave beside an index: the
// page sort's run files "<index>PGNO<n>.$$$" (n from 1 to PAGE_RUNS_MOST), and the unfinished
// copy of the first pages of chapters, "paginate.dat" in the index's folder. Opening the index
// removes them by their exact names (the page sort removes its run files before it writes the
// first). The first-pages file is the folder's, not the index's: only a pagination of another
// index of the folder, in the moment it saves the file as it ends, could be writing that copy.

#include <string>
#include <string_view>

namespace veldor {

inline constexpr int PAGE_RUNS_MOST = 11;

std::string page_run_file_name(std::string_view index_path, int run);
// "paginate.dat" beside the index: the index path up to its last '/'; empty for a path
// without a folder, which has no such file.
std::string first_pages_file_name(std::string_view index_path);

// Deletes the run files a killed page sort left.
void remove_stale_page_runs(std::string_view index_path);
// Deletes the run files and the unfinished copies of the first-pages file that a killed page
// sort or pagination left.
void remove_page_order_leftovers(std::string_view index_path);

}  // namespace veldor

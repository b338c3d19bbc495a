#pragma once
// Filling a file list from a folder, or from a whole folder tree, and the test whether a
// folder exists.

#include "console/file_list.h"

#include <string>
#include <string_view>

namespace veldor {

// The longest path a scan searches (folder, separator and pattern).
inline constexpr std::size_t SCAN_PATH_MAX = 255;

// Adds the entries of the folder of `pattern_path` ("/books/*.vd9") whose names match its last
// component: files that are not hidden, and with `with_folders` the folders, ".." included.
// With `depth` not 0 folders are not listed but searched in turn, depth + 1 each level down;
// links to folders are not followed, and a folder whose path would be longer than
// SCAN_PATH_MAX is left out. With a sort key (not 0) a call at depth 0 or 1 sorts the list by
// it, ascending. Returns the records added at its own level, or -1 (memory, or a search error
// reported on the screen).
int scan_directory(std::string_view pattern_path, FileList& list, int sort_key, int with_folders,
                   int depth);

// 1 when `folder` names an existing folder, else 0. A separator is appended to `folder` when it
// does not end with one.
int folder_exists(std::string& folder);

}  // namespace veldor

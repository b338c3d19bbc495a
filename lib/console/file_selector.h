#pragma once
// The full-screen file selector: a search path (a folder and a wildcard pattern), the
// matching files and the folders beside them, an edit line with the path being chosen, and a
// menu bar; the user can sort the list, move through the folder tree, make a folder, change
// the search path or search a whole tree for index files.

#include <string>
#include <string_view>

namespace veldor {

// The label of the search path on the status row, and of its edit line.
inline constexpr std::string_view SEARCH_PATH_LABEL = "Current file specification:";

// The longest result path the edit line takes.
inline constexpr std::size_t RESULT_PATH_EDIT_MAX = 254;

// Runs the selector on `search_path` (a relative one is taken from the current folder).
// `result` holds a suggestion on entry (empty for none) and the chosen path on return. `kind`
// is the list kind (index_descriptions.h); `new_file` 1 allows making folders. Returns 13 when
// the user accepted the result path, 17 when the user quit.
int file_selector(std::string_view search_path, std::string& result, std::string_view prompt,
                  int kind, int new_file);

// The same in the file selector's palette; the colours in use come back afterwards.
int select_file(std::string_view search_path, std::string& result, std::string_view prompt,
                int kind, int new_file);

}  // namespace veldor

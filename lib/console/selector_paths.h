#pragma once
// The path steps of the file selector. A search path is a folder and a wildcard
// pattern ("/books/*.vd9"); the folder of the root is empty ("/*.vd9").

#include <string>
#include <string_view>

namespace veldor {

// The longest search path and result path.
inline constexpr std::size_t SEARCH_PATH_MAX = 255;

// The part before the last separator, and the part after it (the whole text when none).
std::string_view search_folder(std::string_view search_path);
std::string_view search_pattern(std::string_view search_path);

// Shortens the search path's folder from its end, a character at a time, until it names an
// existing folder or the root is reached; `result` is emptied at each shortening. The pattern
// then follows the folder after one separator.
void trim_to_existing_folder(std::string& search_path, std::string& result);

// `result` becomes the search path's folder followed by the result's own last separator and
// name; empty when either has no separator, and left as it was when it would be longer than
// SEARCH_PATH_MAX.
void replace_folder(std::string& result, std::string_view search_path);

// Asks for a folder name and makes a folder of that name in place of the path's last component,
// asking again after a failure until it is made or the user gives up.
void make_folder(std::string path);

}  // namespace veldor

#pragma once
// Making a typed path absolute and checking that it can name a file.

#include <string>

namespace veldor {

inline constexpr int MSG_BAD_FILE_NAME = -15;     // "Can't use this file name "
inline constexpr int MSG_NO_SUBDIRECTORY = -42;   // "Can't find subdirectory path "

// The longest path a path buffer of the programs holds.
inline constexpr std::size_t RESOLVED_PATH_MAX = 254;

// Makes `path` absolute in place: taken from the current folder unless it begins with '/',
// with "." and ".." resolved (".." goes no higher than the root) and repeated separators
// dropped. Returns 1; MSG_BAD_FILE_NAME (path unchanged) for an empty path, one ending in a
// separator, a result longer than RESOLVED_PATH_MAX, a NUL, or a component longer than a
// file system name can be; MSG_NO_SUBDIRECTORY when its folder does not exist.
int resolve_path(std::string& path);

}  // namespace veldor

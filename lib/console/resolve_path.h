#pragma once
// Making a typed path absolute and checking that it can name a file.

#include "indexdata/message_codes.h"

#include <string>

namespace veldor {

// The longest path a path buffer of the programs holds.
inline constexpr std::size_t RESOLVED_PATH_MAX = 254;

// Makes `path` absolute in place: taken from the current folder unless it begins with '/',
// with "." and ".." resolved (".." goes no higher than the root) and repeated separators
// dropped. Returns 1; MSG_CANT_USE_FILE_NAME (path unchanged) for an empty path, one ending in a
// separator, a result longer than RESOLVED_PATH_MAX, a NUL, or a component longer than a
// file system name can be; MSG_CANT_FIND_SUBDIRECTORY_PATH when its folder does not exist.
int resolve_path(std::string& path);

}  // namespace veldor

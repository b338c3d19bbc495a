#pragma once
// Renaming an index together with its companion files: every rename is checked before the
// first is made, then they are made as one change (all of them, or none).

#include <string>

namespace veldor {

// The whole rename dialogue, from choosing the index to "Successfully renamed".
void rename_index();

// 0 when `old_path` can be renamed to `new_path` (the old file there to read and write, no
// file of the new name); else 1 after the reason and a key.
int check_rename(const std::string& old_path, const std::string& new_path);

}  // namespace veldor

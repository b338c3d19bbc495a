#pragma once
// Renaming an index together with its companion files, in two passes: every rename is checked
// before the first is made, then they are made in turn.

#include <string>

namespace veldor {

// The whole rename dialogue, from choosing the index to "Successfully renamed".
void rename_index();

// 0 when `old_path` can be renamed to `new_path` (the old file there to read and write, no
// file of the new name); else 1 after the reason and a key.
int check_rename(const std::string& old_path, const std::string& new_path);

// 0 when the file was renamed; -1 after saying that the index is partly renamed, and a key.
int rename_index_file(const std::string& old_path, const std::string& new_path);

}  // namespace veldor

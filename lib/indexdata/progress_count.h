#pragma once
// Small services of long loops over the index: a running count on the current line, and a look
// at the keyboard between records.

#include <cstdint>

namespace veldor {

// Writes `count` at the start of the current line in the information colour.
void show_progress_count(std::int64_t count);
// 1 when a key was waiting (it is read and dropped), else 0.
int poll_key();

}  // namespace veldor

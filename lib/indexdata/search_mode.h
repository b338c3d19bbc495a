#pragma once
// The search mode shared by the find and replace commands, the group tests and the prompts'
// Ctrl-C: whether case counts and whether the search text is a wildcard pattern. It lasts for
// the program run.

namespace veldor {

inline constexpr int SEARCH_MODE_COUNT = 4;

// 0 ignore case, plain text; 1 respect case, plain; 2 ignore case, pattern; 3 respect case,
// pattern.
inline int search_mode = 0;

inline void reset_search_mode() { search_mode = 0; }

// Writes the label of `mode` at column 26 of screen row `row` in the information colour. The
// labels have one width, so each overwrites the last. Nothing for a mode outside 0..3.
void show_search_mode(int mode, int row);

}  // namespace veldor

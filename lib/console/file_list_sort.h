#pragma once
// Sorting a file list by name, date or size, with the folders gathered at one end, and the
// line that tells the user which order the list shows.

#include "console/file_list.h"

namespace veldor {

inline constexpr int SORT_BY_NAME = 1;
inline constexpr int SORT_BY_DATE = 2;
inline constexpr int SORT_BY_SIZE = 3;

// The screen row and column of the sort line.
inline constexpr int SORT_LINE_ROW = 4;
inline constexpr int SORT_LINE_COLUMN = 23;

// Whether `a` belongs after `b` in ascending order by `key`: folders after files when the
// list's folder order is 0, before them when it is 1; otherwise by name without regard to
// case, by last write time, or by size (two folders by name).
bool file_comes_after(const FileRecord& a, const FileRecord& b, int key, int folder_order);

// Sorts the records (descending 1 reverses the order; records that compare equal keep their
// order either way), then shows the sort line.
void sort_file_list(FileList& list, int key, int descending);
// Tells the user, on the sort line, the order the list was last sorted in.
void show_sort_line(const FileList& list);

}  // namespace veldor

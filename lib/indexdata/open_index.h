#pragma once
// Opening an index in the editing program: its definition (written back at once, so that a new
// index gets one), the list file, the lists kept beside it, the histories, and its batches.

#include "console/string_list.h"

#include <cstdint>
#include <string_view>

namespace veldor {

// The prompt histories of the open index (find, replace ...), kept in its ".strings" file.
inline StringListSet index_histories;
// Set by the program's -A: the session runs without automatic sort.
inline bool automatic_sort_off = false;
// INSTASORT as the pool was last laid out with; the options compare it with INSTASORT to see
// whether automatic sort was switched.
inline std::int16_t instasort_at_layout = 0;

void reset_open_index();

// Opens the index at `path` (without extension): definition, list file, ".strings", ".kwd"
// and ".pairs" lists (one that cannot be loaded is reported, and the index opens with it
// empty), the histories when they are kept, and the batches, which a missing index gets
// created. Automatic sort is turned on for an index in alphabetical order unless the session
// resumes from the hand-over file, and off with -A. Entries an earlier version filed with the
// queries for the named code they begin with are filed under their letters, and the user told
// (indexdata/named_code_refiling.h). Returns the number of entries; every failure of the batches
// ends the program.
std::int32_t open_index(std::string_view path);

// Reads the definition file (path + ".vd9"), shows whether the index is being created or
// opened, opens the list file when entries are listed, settles automatic sort as open_index
// describes, and writes the definition back with that setting.
void open_index_definition(std::string_view path);

}  // namespace veldor

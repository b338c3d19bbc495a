#pragma once
// Option files of earlier versions, kept in a binary form that is read and never written.
//
// For now only the entry point the backup-file tools call exists: it takes the open file and
// closes it, and the settings keep the values they had. Reading the fields themselves comes
// with the rest of the legacy option files.

#include "platform/files.h"

namespace veldor {

// Reads a version 7 (or older) option file from `file`, open for binary reading; with
// `all_values` 0 the page increment, the merge-on-entry switch, the list form and the macros
// are not taken. Returns the result of closing the file: 0, or -1 when the close failed.
int load_version7_options(plat::fs::File& file, int all_values);

}  // namespace veldor

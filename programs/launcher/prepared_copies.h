#pragma once
// The prepared files of the quick RTF and text files ship in the program folder, and the output
// program reads them from the index's folder or the default folder, where a user may keep an
// edited copy. A default folder without one gets the program folder's at start-up, so that an
// installed VELDOR makes quick files from its first session.

#include <string>

namespace veldor {

// Copies each prepared file that the default folder lacks (in any case of its name) from the
// program folder. A user's copy is never replaced; a file that the program folder lacks or that
// cannot be written is left for the output program to report as missing when it needs it.
void copy_missing_prepared_files(const std::string& program_folder,
                                 const std::string& default_folder);

}  // namespace veldor

#pragma once
// The folders every program works with, set at start-up from the command line: the default
// (data) folder with the option files, and the program folder with the components and the help
// pages. Native paths without a trailing '/'.

#include <string>

namespace veldor {

inline std::string default_dir;
inline std::string program_dir;

// Both folders back to unset.
inline void reset_folders()
{
    default_dir.clear();
    program_dir.clear();
}

}  // namespace veldor

#pragma once
// What the fuzz targets share: one temporary folder per process for the files a target reads
// and writes (removed when the process ends), and the check that stops the run when a
// property fails.

#include "temp_folder.h"

#include <cstdlib>

namespace veldor::fuzz {

inline const testing::TempFolder& scratch_folder()
{
    static const testing::TempFolder once;
    return once;
}

inline void expect(bool property)
{
    if (!property)
        std::abort();
}

}  // namespace veldor::fuzz

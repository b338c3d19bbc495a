#pragma once
// What a test's folder holds besides an index's batch files, so that a test can check that an
// operation left no temporary file behind.

#include "temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace veldor::testing {

// The names in `folder`, sorted, less the batch files "BOOK<n>.IND" of the index BOOK.
inline std::vector<std::string> names_besides_batches(const TempFolder& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("BOOK") || !name.ends_with(".IND"))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace veldor::testing

#pragma once
// What a layout menu changed, read from the quick setup file vd9print saves: the lines that the
// default layout's file (the fixture default_layout.QSU) does not hold.

#include "expected_files.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace veldor::testing {

// Saves the quick setup file under the name proposed (book.QSU), then leaves.
inline constexpr const char* SAVE_QSU_AND_LEAVE = "Q\nA\nEnter\nEnter\nEnter\nM\n";

// The lines of a saved quick setup file that the default layout's file does not hold, in
// their order, each ended by LF.
inline std::string changed_lines(const std::string& saved)
{
    auto lines_of = [](const std::string& text) {
        std::istringstream in(text);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    };
    const std::vector<std::string> defaults =
        lines_of(read_whole_file(std::string(VELDOR_E2E_FIXTURES) + "/default_layout.QSU"));
    std::string changed;
    for (const std::string& line : lines_of(saved))
        if (std::find(defaults.begin(), defaults.end(), line) == defaults.end())
            changed += line + "\n";
    return changed;
}

}  // namespace veldor::testing

#pragma once
// What the inspect screen keeps for one visit, shared by its command loop and its commands.

#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

inline constexpr std::string_view READY_PROMPT = "Ready ==>";
inline constexpr std::string_view GROUP_PROMPT = "Group ==>";
inline constexpr std::string_view BOOLEAN_PROMPT = "Boolean ==> ";

struct InspectVisit {
    std::int32_t count = 1;  // one more than the number of entries
    std::int32_t top = 1;    // the entry on the first list row
    std::int32_t next = 1;   // the first entry that did not fit, or count
    int end_row = 4;         // the row below the last listed entry
    std::string_view prompt = READY_PROMPT;
    std::string line;   // the command line
    std::string typed;  // the line as typed, before it was folded
    bool replace = false;
    bool replace_all = false;
    int direction = 1;
};

// Draws the list from the visit's top line.
void redraw_inspect_list(InspectVisit& visit);

}  // namespace veldor

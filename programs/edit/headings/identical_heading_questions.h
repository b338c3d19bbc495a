#pragma once
// The questions asked about each entry that carries the edited heading.

#include <cstdint>
#include <string_view>

namespace veldor {

enum class HeadingDecision { change, decline, stop };

// Decides, asking as CHANGE_IDENTICAL_HEADINGS and the modes say, whether the entry `candidate`
// takes the edit (a backup, when asked for, covers the entries below `count`). The modes are
// those of commit_edited_entry.
HeadingDecision decide_identical_heading(std::string_view candidate, std::int32_t count,
                                         int& heading_mode, int& see_mode, int& see_also_mode);

}  // namespace veldor

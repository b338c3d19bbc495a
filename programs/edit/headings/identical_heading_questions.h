#pragma once
// The questions asked about each entry that carries the edited heading.

#include <cstdint>
#include <string_view>

namespace veldor {

enum class HeadingDecision { change, decline, stop };

// The first question of an edit whose headings other entries carry: change or duplicate them,
// and how many. `cancel` when the user took back the edit itself.
enum class HowToChange { cancel, edited_only, others_too };
// Sets the heading mode (0 all, 2 ask for each) and duplicate_identical_headings as chosen; a
// backup, when asked for, covers the entries below `count`.
HowToChange ask_how_to_change(int& heading_mode, std::int32_t count);

// Decides, asking as CHANGE_IDENTICAL_HEADINGS and the modes say, whether the entry `candidate`
// takes the edit (a backup, when asked for, covers the entries below `count`). The modes are
// those of commit_edited_entry.
HeadingDecision decide_identical_heading(std::string_view candidate, std::int32_t count,
                                         int& heading_mode, int& see_mode, int& see_also_mode);

}  // namespace veldor

#pragma once
// The notice for users of the previous version, shown at start while its marker file is in the
// default folder.

#include <string_view>

namespace veldor {

// The marker whose presence means the notice is still to be shown.
inline constexpr std::string_view INTRO_NOTICE_MARKER = "output_notes_4_v7_users.chk";

// Shows the notice and its menu: 1 to show it again next start, 0 not again.
int show_intro_help();

}  // namespace veldor

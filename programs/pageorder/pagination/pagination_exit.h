#pragma once
// vd9pagi's one way out. Code 1 (a fatal error) clears the screen, shows the session's
// elapsed time, writes the index definition with the settings the hand-over file gave (only
// once it was read, so that a definition is never written over with start values), shows the
// failure's `message` again (the clearing would otherwise take it away before it is read) and
// "VELDOR finished" with a key before the program ends.

#include <string_view>

namespace veldor {

// Set once the hand-over file was read.
inline bool pagination_settings_read = false;

[[noreturn]] void pagination_exit(int code, std::string_view message = {});

}  // namespace veldor

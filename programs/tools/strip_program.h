#pragma once
// vdstrip: the lines of a backup file that begin with a given text, with that text removed;
// it separates indexes kept in one, such as authors under "a, " and subjects under "s, ".

#include <string>
#include <string_view>

namespace veldor {

// Whether `line` begins with `prefix` (case-sensitive); if so, `line` loses it.
bool strip_prefix(std::string& line, std::string_view prefix);

// The program, from start-up to its end (ProgramExit with the exit code).
void strip_main();

}  // namespace veldor

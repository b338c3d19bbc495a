#pragma once
// vd9pagi's one way out. Code 1 (a fatal error) clears the screen, shows the session's
// elapsed time, writes the index definition with the settings the hand-over file gave (only
// once it was read, so that a definition is never written over with start values), shows the
// failure's `message` again (the clearing would otherwise take it away before it is read),
// with below it why the definition could not be written if it could not, and "VELDOR finished"
// with a key before the program ends.

#include "indexdata/file_failure.h"

#include <string_view>

namespace veldor {

// Set once the hand-over file was read.
inline bool pagination_settings_read = false;

[[noreturn]] void pagination_exit(int code, std::string_view message = {});

// Ends the program with 1 on a failure: `format` with `name`, then on its own line `cause`,
// followed by " - " and `outcome` when one is given (what became of the index).
[[noreturn]] void pagination_failure(std::string_view format, std::string_view name,
                                     std::string_view cause, std::string_view outcome = {});

// The same for a file that could not be made, written or put in place (`error`, the system's
// code, met at `step`): the first line is `full_disk` only when the disk is full, and `other`
// for every other cause; the cause is named on the line under it.
[[noreturn]] void pagination_write_failure(std::string_view full_disk, std::string_view other,
                                           std::string_view name, FileStep step, int error,
                                           std::string_view outcome = {});

}  // namespace veldor

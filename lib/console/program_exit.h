#pragma once
// The one way every program ends: the last message, "VELDOR finished: " and a key when the
// program ends on a failure, then its exit code. Ending is an exception, ProgramExit, which
// the program frame (program_frame.h) catches and returns as the exit code, the terminal put
// back; library code never leaves the process itself.

#include "console/key_codes.h"
#include "platform/last_words.h"

#include <cstdint>
#include <string_view>

namespace veldor {

// Made when the program has decided to end: what the screen shows then is what the program
// leaves (platform/last_words.h), whatever windows close on the way out.
struct ProgramExit {
    explicit ProgramExit(int exit_code) : code(exit_code) { plat::con::note_program_end(); }
    int code;
};

// Installed by the memory pool when it allocates: gives the pool back before the program ends.
inline void (*release_memory_pool)() = nullptr;

inline void reset_program_exit() { release_memory_pool = nullptr; }

// Ends the program with `code`; code 1 first waits for a key (or 31 seconds).
[[noreturn]] void program_exit(int code);

// Writes `text` (lines parted by '\n', each wrapped at the screen's width) in `colour` whole on
// the rows above the last, which the ending prompt takes, clearing those rows first.
void write_above_prompt(std::string_view text, std::uint16_t colour);

// Writes `text` above the ending prompt (write_above_prompt), then ends the program with code 1.
// A fatal message written at the cursor could stand on the prompt's row, or where a progress
// line or the next report is written, and be gone before it was read.
[[noreturn]] void end_on_failure(std::string_view text, std::uint16_t colour);

// Shows `code` in `mode` (see show_error), then ends the program with code 1.
[[noreturn]] void fatal_error(int code, int mode);

// Writes `text` and " -- Press any key ==> " and waits for a key. Returns the key, or
// KEY_ABANDON when none came within 30 seconds.
KeyCode press_any_key(std::string_view text);

// The two halves of press_any_key, for a wait whose prompt the caller draws again at a new size
// with what it stands under (a ShownWhileWaiting registered before the wait): the prompt
// written at the cursor, and the wait, which keeps no prompt of its own.
void write_any_key_prompt(std::string_view text);
KeyCode wait_for_any_key();

}  // namespace veldor

#pragma once
// Leaving the index: ending the program (saved or not), handing the index to another program of
// the system through the hand-over file and the exit code, and the jobs that run in-process
// (sort, merge, sort and merge, write to disk).

#include <string>

namespace veldor {

// The command codes that are not exit codes of the launcher's table (launcher_codes.h).
inline constexpr int LEAVE_MERGE = 2;
inline constexpr int LEAVE_SORT = 4;
inline constexpr int LEAVE_SORT_MERGE = 5;
inline constexpr int LEAVE_PAGINATION = 6;
inline constexpr int LEAVE_WRITE_TO_DISK = 8;
inline constexpr int LEAVE_FORGET = 9;

// Carries out `command_code` (the launcher's exit codes, launcher_codes.h, and the in-process
// codes 2, 4, 5, 8, 9). Returns a message code for the main menu (0 when the user declined), or
// ends the program. `no_save` 1 (the disk-full exit of the add-entries screen): no backup, no
// save, batches left as they are.
int leave_index(int command_code, int no_save, const std::string& index_path);

// The idle autosave the key reader calls (installed as the idle_autosave hook).
void autosave_when_idle();

}  // namespace veldor

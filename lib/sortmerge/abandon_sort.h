#pragma once
// The user may abandon a sort while records are loaded or sorted: F1, Ctrl-Q or Esc asks
// "Abandon sort (Y or N)?". An abandoned sort closes its files, deletes its run files, gives
// back the pool and the automatic-sort setting as they were when it began, and goes back to the
// recovery point that its caller set (a RecoveryJump with the value 1).

#include "platform/files.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace veldor {

// What an abandoned sort puts back; the sort driver sets it when a sort begins.
struct SortInProgress {
    // The batch file being sorted, closed on abandoning (none: nothing to close).
    plat::fs::File* batch_file = nullptr;
    std::uint32_t pool_end = 0;
    std::int16_t instasort = 0;
};
inline SortInProgress sort_in_progress;

inline void reset_sort_in_progress() { sort_in_progress = {}; }

// Returns unless a waiting key asks to abandon and the user confirms; then throws RecoveryJump.
void check_abandon_sort(std::string_view index_path);

// How many records a sort loads or weighs from one look at the keyboard to the next: a look is
// a system call on a terminal, and a few hundred records are well under a millisecond's work, so
// a key press is seen as soon as before.
inline std::uint32_t abandon_check_every = 256;

inline void reset_abandon_checks() { abandon_check_every = 256; }

// check_abandon_sort for a loop over records: the first call looks at the keyboard, then one
// call in abandon_check_every.
class AbandonCheck {
public:
    explicit AbandonCheck(std::string_view index_path) : index_path_(index_path) {}
    void operator()()
    {
        if (calls_++ % std::max<std::uint32_t>(abandon_check_every, 1) == 0)
            check_abandon_sort(index_path_);
    }

private:
    std::string_view index_path_;
    std::uint32_t calls_ = 0;
};

}  // namespace veldor

#pragma once
// Reading a backup file into the open index: each line is tidied and its page references
// checked as when typed (without the full entry check), filed in its batch (in memory under
// automatic sort), and a line that cannot be taken is listed on the screen. The user can stop
// at any line and choose whether to keep what was loaded so far.

#include "indexdata/backup_writer.h"
#include "indexdata/message_codes.h"
#include "platform/files.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

// What the restore options chose.
struct RestoreChoice {
    LetterRange range;
    bool keywords = false;  // keyword records of the final batch are loaded
    bool printer = false;   // the lines not loaded are printed too
};

// Tidies `line` into `entry` and, when it has a page-reference part, checks its punctuation.
// Numbers beside a cross-reference are taken as they stand: a backup holds what the merge wrote
// or an earlier version stored, read as the merge reads it under the settings in force (only
// typing, editing and the import of a text file refuse such forms). 0 or the entry-check error;
// when the tidying failed, `entry` holds the line as it was.
int check_loaded_entry(std::string_view line, std::string& entry);

// Whether a line of the final batch or of a letter batch is in the chosen range: a letter
// batch's entry when its sort letter lies in the range; in the final batch a query only when
// the whole index is taken, any other record (keywords) only when keywords are loaded.
bool restore_takes_entry(std::string_view line, int batch, const RestoreChoice& choice);

// Loads the lines of the open file into the open index (`count` = entries + 1, updated) and
// closes the file. The outcome is left in start_mode: MSG_READING_BACKUP_INTERRUPTED when the user
// stopped, MSG_DISK_FULL when the disk filled.
void load_backup_stream(plat::fs::Stream& file, std::string_view file_name,
                        std::int32_t& count, const RestoreChoice& choice);

// The read of the main menu: asks for the drive, the file and the options, then loads it.
// Returns the new entry count.
std::int32_t read_backup_file(std::string_view index, std::int32_t count);

// "Interrupt Loading (Y or N)? ": true for Y. With `entries_added` and automatic sort off it
// then asks whether to keep them; without, `count` and the batches' record counts go back to
// `before`. The batch headers are written with the resulting count.
bool ask_interrupt_loading(std::int32_t& count, bool entries_added,
                           const std::array<std::int32_t, 12>& before, std::int32_t count_before);

// "Disk full " on the status line and the line that could not be copied; start_mode -16.
void report_disk_full(std::string_view line);

}  // namespace veldor

#pragma once
// An entry read from a file on its way into an index: prepared (keywords, "_" subheadings,
// character codes), checked, and while it is refused shown for the user to edit it.

#include "indexdata/load_checks.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

// The settings of loading (the utilities' option files keep them).
inline std::int16_t USE_CURRENT_KEYWORDS = 0;
inline std::int16_t MISMATCHED_BRACKETS = 1;
inline std::int16_t MISMATCHED_CODE_PAIRS = 1;
// Ask once, at the first mismatched bracket, whether brackets are to be checked at all.
inline std::int16_t ASK_ABOUT_BRACKETS = 1;
inline std::int16_t IGNORE_MISSING_PUNCT = 0;
inline std::int16_t IGNORE_BAD_PAGE_RANGE = 0;
// Insert missing volume numbers; with QUILB four digits and a point are a year, not a volume.
inline std::int16_t TOMEFIX = 0;
inline std::int16_t QUILB = 0;
// Off while entries are put back as they were stored (the restore of alphabetical order, the
// read of a backup file): they keep the reading they were stored with, so numbers beside a
// cross-reference are not judged.
inline bool judge_cross_reference_numbers = true;

// The last entry accepted, whose fields "_" stands for; kept across the loads of one run.
inline std::string previous_entry;
// The number of the line being loaded, shown with a refusal.
inline std::int32_t load_line_number = 0;

void reset_load_correction();

// The checks an entry being loaded, or edited to fit a shorter record, goes through under the
// settings above.
LoadCheckSettings load_check_settings();

// Modes of correct_bad_entry: loading an index, reading and correcting a backup file (both fill
// in "_" fields), loading after an HTML scan (leaves them).
inline constexpr int LOAD_MODE_IMPORT = 0;
inline constexpr int LOAD_MODE_BACKUP = 1;
inline constexpr int LOAD_MODE_HTML = 2;

inline constexpr int LOAD_STOPPED = 0;
inline constexpr int LOAD_OUTSIDE_LETTERS = -3006;

// Prepares and checks `entry` (at most 3004 characters), letting the user edit it while it is
// refused. The accepted entry's length; LOAD_STOPPED when the user stops; LOAD_OUTSIDE_LETTERS
// when its first letter lies outside `first_letter` to `last_letter`; minus its length when the
// user asks for a longer record (F4). With `print` a refused entry also goes to the message
// printer.
int correct_bad_entry(std::string& entry, char first_letter, char last_letter, bool print,
                      int mode);

// Refuses an entry too long for the record in a box that waits for a key: the refusal, then
// `what_now` (the shared message would send the user to the utilities menu, where a loader
// already is).
void show_entry_too_long(std::string_view what_now);

}  // namespace veldor

#pragma once
// Small pieces of screen reports: a centred line, a run of one character, the time spent in
// the session and on the index, and the date and time stamp.

#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

// Writes `text` in `colour` centred on the cursor's row (from column 0 when it is wider than
// the screen), switches to colour_background, then writes `line_feeds` line feeds.
void centred_line(std::uint16_t colour, std::string_view text, int line_feeds);

// Writes `c` `count` times at the cursor.
void repeat_char(int count, char c);

// How long this session and all sessions on the index took, in seconds. The first count of a
// program run adds the session's time to TIME_SO_FAR.
struct ElapsedTime {
    std::int64_t session = 0;
    std::int64_t total = 0;
};
ElapsedTime count_elapsed_time();

// Writes the times counted. The index's path gives up its beginning ("...") where the total's
// row could not hold it with the figures.
void show_elapsed_time(const ElapsedTime& time);
// How many rows under the cursor's the times' last line ("Finishing current index ..") stands.
inline constexpr int ELAPSED_TIME_LAST_ROW = 7;
// Counts and writes them.
void show_elapsed_time();

// The current local date and time, "7-03-2026  12:05.09 am" (day first with COUNTRY_CODE 1,
// month first with 0). Returns `buffer`.
std::string& date_time_stamp(std::string& buffer);

// `hour` (0..23) on the 12-hour clock; `suffix` becomes "am" or "pm".
int hour_am_pm(int hour, std::string& suffix);

}  // namespace veldor

/*
 * Writes small report pieces at the cursor and works out the times and dates they show. Elapsed
 * time is counted first and written second: the count updates the index's running total, and the
 * writer measures the total's figures before it shortens the path to fit beside them.
 */
#include "console/report_lines.h"

#include "console/formatted_output.h"
#include "console/screen.h"
#include "console/string_helpers.h"
#include "indexdata/colours.h"
#include "indexdata/index_definition.h"
#include "indexdata/program_options.h"
#include "indexdata/session.h"
#include "platform/clock.h"

#include <algorithm>

namespace veldor {

namespace {

constexpr std::size_t stamp_capacity = 40;

struct HoursMinutesSeconds {
    std::int64_t hours;
    std::int64_t minutes;
    std::int64_t seconds;
};

// For example, 3725 seconds give 1 hour, 2 minutes and 5 seconds.
HoursMinutesSeconds split_duration(std::int64_t seconds)
{
    return {seconds / 3600, seconds % 3600 / 60, seconds % 60};
}

// What follows the index's path on the total's row.
constexpr std::string_view total_figures =
    "\x01 so far is \x02%w\x01 hr, \x02%w\x01 min, \x02%w\x01 seconds ";

// The cells the total's figures take, found without drawing them.
int figures_width(const HoursMinutesSeconds& total)
{
    const int column = cursor_col;
    const int row = cursor_row;
    std::u16string text;
    {
        const OutputClip nothing{-1, &text};
        cprintf(total_figures, total.hours, total.minutes, total.seconds);
    }
    // Measuring must leave no trace: the caller goes on writing from the cursor's old place.
    set_cursor(column, row);
    return static_cast<int>(text.size());
}

}  // namespace

void centred_line(std::uint16_t colour, std::string_view text, int line_feeds)
{
    const int width = static_cast<int>(text.size());
    const int column = std::max(0, (screen_cols - width) / 2);
    // %h counts from the output area's corner.
    const int position = (cursor_row - output_area.top) * 256 + (column - output_area.left);
    // The position packs row and column into one number: row 3, column 10 is 3 * 256 + 10 = 778.
    cprintf("%h%n%s%n", position, colour, text, colour_background);
    for (int i = 0; i < line_feeds; ++i)
        cprintf("\n");
}

void repeat_char(int count, char c)
{
    for (int i = 0; i < count; ++i)
        put_char(c);
}

ElapsedTime count_elapsed_time()
{
    const std::int64_t session = plat::clock().now_seconds() - session_start_time;
    // The flag lets the session into the total once. A later call returns a longer session but the
    // same total.
    if (session_time_not_counted) {
        TIME_SO_FAR += session;
        session_time_not_counted = false;
    }
    return {session, TIME_SO_FAR};
}

void show_elapsed_time(const ElapsedTime& time)
{
    const HoursMinutesSeconds s = split_duration(time.session);
    const HoursMinutesSeconds t = split_duration(time.total);
    cprintf("%n\n\n\x01Time spent using VELDOR was \x02%w\x01 hr, \x02%w\x01 min, \x02%w\x01 "
            "seconds \n\nTotal time spent on index ",
            colour_information, s.hours, s.minutes, s.seconds);
    // The total's row keeps its figures whole: a long path would wrap them onto the row below,
    // which the lines after the report write over (the exit's prompt on the bottom row).
    const int room = output_area.right - cursor_col - figures_width(t);
    cprintf("\x02%s", path_in_room(index_path, room));
    cprintf(total_figures, t.hours, t.minutes, t.seconds);
    // The line feeds above and here add up to 2 + 2 + 3 = 7, which is ELAPSED_TIME_LAST_ROW;
    // change them together.
    cprintf("\n\n\nFinishing current index ..");
}

void show_elapsed_time() { show_elapsed_time(count_elapsed_time()); }

std::string& date_time_stamp(std::string& buffer)
{
    const plat::LocalTime now = plat::local_time(plat::clock().now_seconds());
    std::string suffix;
    const int hour = hour_am_pm(now.hour, suffix);
    const bool day_first = COUNTRY_CODE != 0;
    format_to_buffer(buffer, stamp_capacity, "%d-%02d-%02d  %d:%02d.%02d %s",
                     day_first ? now.day : now.month, day_first ? now.month : now.day, now.year,
                     hour, now.minute, now.second, suffix);
    return buffer;
}

int hour_am_pm(int hour, std::string& suffix)
{
    suffix = hour >= 12 ? "pm" : "am";
    // Hour 0 is 12 am and hour 12 stays 12 pm, while 13 becomes 1 pm.
    if (hour == 0)
        return 12;
    return hour > 12 ? hour - 12 : hour;
}

}  // namespace veldor

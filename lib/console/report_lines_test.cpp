/*
 * Exercises the functions that print times, date stamps, centred headings and the closing report
 * on an index. The fixture sets the time zone to UTC and moves a fake clock, so the expected texts
 * hold on any machine. Inputs travel through process-wide variables such as COUNTRY_CODE,
 * TIME_SO_FAR and index_path, which a test sets before the call. Results are then read back as
 * rows and attributes from the fake console device.
 */
#include "console/report_lines.h"

#include "console/screen.h"
#include "console_fixture.h"
#include "indexdata/colours.h"
#include "indexdata/index_definition.h"
#include "indexdata/program_options.h"
#include "indexdata/session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace veldor {
namespace {

class ReportLinesTest : public testing::ConsoleTest {
protected:
    ReportLinesTest()
    {
        // The value is copied into a string before setenv runs, because setenv may invalidate the
        // pointer that getenv returned.
        const char* tz = std::getenv("TZ");
        had_tz_ = tz != nullptr;
        saved_tz_ = tz ? tz : "";
        setenv("TZ", "UTC", 1);
        tzset();
    }
    ~ReportLinesTest() override
    {
        // An unset TZ is removed again, not set to empty text, since the C library tells the two
        // apart. The final tzset makes it read the restored zone.
        if (had_tz_)
            setenv("TZ", saved_tz_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    // Moves the fake clock to the given UTC moment.
    void set_time(int year, int month, int day, int hour, int minute, int second)
    {
        std::tm tm{};
        // std::tm counts years from 1900 and months from 0, so March 2026 is stored as 126 and 2.
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        tm.tm_sec = second;
        const std::int64_t target = timegm(&tm);
        // The clock moves by a difference, which may be negative: the last stamp case goes from
        // 12:00:59 back to 9:30:00 on the same day, a step of -9059 seconds.
        dev.fake_clock().advance_seconds(target - dev.fake_clock().now_seconds());
    }

    bool had_tz_ = false;
    std::string saved_tz_;
};

TEST_F(ReportLinesTest, HourOnTheTwelveHourClock)
{
    struct Case {
        int hour;
        int twelve;
        std::string suffix;
    };
    // Midnight and noon are the edges: hours 0 and 12 both show as 12 and differ in the suffix
    // alone, while 13 starts again at 1.
    const Case cases[] = {
        {0, 12, "am"}, {1, 1, "am"},  {11, 11, "am"}, {12, 12, "pm"},
        {13, 1, "pm"}, {18, 6, "pm"}, {23, 11, "pm"},
    };
    for (const auto& c : cases) {
        std::string suffix = "xx";
        EXPECT_EQ(hour_am_pm(c.hour, suffix), c.twelve) << c.hour;
        EXPECT_EQ(suffix, c.suffix) << c.hour;
    }
}

TEST_F(ReportLinesTest, DateTimeStampFollowsTheCountry)
{
    struct Case {
        int year, month, day, hour, minute, second;
        int country;
        std::string stamp;
    };
    // Country 1 puts the day first and 0 the month. The first number and the hour are unpadded,
    // the second number, minutes and seconds take two digits: 7 March gives 7-03 or 3-07.
    const Case cases[] = {
        {2026, 3, 7, 0, 5, 9, 1, "7-03-2026  12:05.09 am"},
        {2026, 3, 7, 0, 5, 9, 0, "3-07-2026  12:05.09 am"},
        {2026, 12, 25, 13, 45, 0, 1, "25-12-2026  1:45.00 pm"},
        {2026, 12, 25, 13, 45, 0, 0, "12-25-2026  1:45.00 pm"},
        {2031, 1, 2, 12, 0, 59, 1, "2-01-2031  12:00.59 pm"},
        {2031, 1, 2, 9, 30, 0, 0, "1-02-2031  9:30.00 am"},
    };
    for (const auto& c : cases) {
        set_time(c.year, c.month, c.day, c.hour, c.minute, c.second);
        COUNTRY_CODE = static_cast<std::int16_t>(c.country);
        std::string buffer = "old text";
        EXPECT_EQ(&date_time_stamp(buffer), &buffer);
        EXPECT_EQ(buffer, c.stamp);
    }
}

TEST_F(ReportLinesTest, CentredLineSitsOnTheCursorRow)
{
    struct Case {
        std::string text;
        int line_feeds;
        int column;
    };
    // The column is half the free width, rounded down: (80 - 5) / 2 = 37 for "Title" and (80 - 4)
    // / 2 = 38 for "Even".
    const Case cases[] = {
        {"Title", 2, 37},
        {"Even", 0, 38},
        {std::string(80, 'w'), 1, 0},
        {std::string(90, 'w'), 1, 0},  // wider than the screen: from the left edge
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        clear_screen();
        set_cursor(5, 3);
        centred_line(colour_emphasis, c.text, c.line_feeds);
        // The 90-character text is compared over the 80 cells that the row holds.
        const int shown = std::min(static_cast<int>(c.text.size()), 80 - c.column);
        EXPECT_EQ(cells(c.column, 3, shown), c.text.substr(0, static_cast<std::size_t>(shown)));
        EXPECT_EQ(dev.attr_at(c.column, 3), colour_emphasis);
        EXPECT_EQ(text_colour, colour_background);
        if (c.text.size() < 80) {
            EXPECT_EQ(cursor_row, 3 + c.line_feeds);
        }
    }
}

TEST_F(ReportLinesTest, RepeatCharWritesARun)
{
    set_cursor(2, 4);
    repeat_char(5, '-');
    // A count of 0 must write nothing, so the cursor stays at column 2 + 5 = 7.
    repeat_char(0, '*');
    EXPECT_EQ(dev.row_text(4), "  -----");
    EXPECT_EQ(cursor_col, 7);
}

TEST_F(ReportLinesTest, ElapsedTimeIsAddedToTheIndexOnce)
{
    const std::int64_t now = dev.fake_clock().now_seconds();
    // The session has lasted 3725 seconds and the index already has 7387, so the total must become
    // 11112, which is 3 hr, 5 min, 12 seconds.
    session_start_time = now - (3600 + 2 * 60 + 5);
    TIME_SO_FAR = 2 * 3600 + 3 * 60 + 7;
    index_path = "/data/book";

    show_elapsed_time();
    EXPECT_EQ(TIME_SO_FAR, 3 * 3600 + 5 * 60 + 12);
    EXPECT_EQ(dev.row_text(2), "Time spent using VELDOR was 1 hr, 2 min, 5 seconds");
    EXPECT_EQ(dev.row_text(4),
              "Total time spent on index /data/book so far is 3 hr, 5 min, 12 seconds");
    EXPECT_EQ(dev.row_text(7), "Finishing current index ..");
    EXPECT_EQ(dev.attr_at(0, 2), colour_information & ~0x08);
    // Column 28 is where the figures start, after the 28 characters of the label. They carry the
    // bright bit 0x08, which the label lacks.
    EXPECT_EQ(dev.attr_at(28, 2), colour_information | 0x08);

    // Shown again later in the same run: the session has grown, the total stays.
    dev.fake_clock().advance_seconds(60);
    clear_screen();
    set_cursor(0, 0);
    show_elapsed_time();
    EXPECT_EQ(TIME_SO_FAR, 3 * 3600 + 5 * 60 + 12);
    EXPECT_EQ(dev.row_text(2), "Time spent using VELDOR was 1 hr, 3 min, 5 seconds");
    EXPECT_EQ(dev.row_text(4),
              "Total time spent on index /data/book so far is 3 hr, 5 min, 12 seconds");
}

// A long path gives up its beginning, so that the total's figures stay on its row; a path that
// fits, on a wider screen too, is shown whole.
TEST_F(ReportLinesTest, ElapsedTimeKeepsTheTotalOnItsRow)
{
    const std::string folder = "/home/indexer/.local/share/veldor/drafts";
    const std::string long_path = folder + "/gardening_handbooks";
    ASSERT_EQ(long_path.size(), 60u);
    const struct {
        int columns;
        std::string path;
        std::string total;
    } cases[] = {
        {80, long_path,
         "Total time spent on index ...dening_handbooks so far is 12 hr, 5 min, 9 seconds"},
        {80, folder + "/2026/spring/book",
         "Total time spent on index .../spring/book so far is 12 hr, 5 min, 9 seconds"},
        {100, long_path,
         "Total time spent on index .../veldor/drafts/gardening_handbooks so far is 12 hr, 5 min, 9 "
         "seconds"},
        {130, long_path,
         "Total time spent on index " + long_path + " so far is 12 hr, 5 min, 9 seconds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " in " + std::to_string(c.columns));
        // The largest window has to be raised first: console_resize cuts a wider request down to
        // it and can still return 1.
        dev.set_largest_window({c.columns, 25});
        ASSERT_EQ(console_resize(static_cast<std::int16_t>(c.columns), 25), 1);
        clear_screen();
        set_cursor(0, 0);
        // A session that starts now adds 0 seconds, so the same total is printed in each case.
        // Label and figures take 60 characters, which leaves 19 for the path on 80 columns with
        // the last one free.
        session_start_time = dev.fake_clock().now_seconds();
        TIME_SO_FAR = 12 * 3600 + 5 * 60 + 9;
        index_path = c.path;
        show_elapsed_time();
        EXPECT_EQ(dev.row_text(4), c.total);
        EXPECT_EQ(dev.row_text(5), "");
        EXPECT_EQ(dev.row_text(7), "Finishing current index ..");
    }
}

}  // namespace
}  // namespace veldor

/*
 * Checks local_time on known dates in UTC and in a zone east of it. The fixture changes TZ for the
 * whole process, so it saves the old value before each test and restores it afterwards.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace veldor::plat {
namespace {

// Runs the test in UTC and puts the caller's time zone back afterwards.
class LocalTimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        // Kept apart from the value, since an unset TZ and an empty one mean different things.
        had_tz_ = tz != nullptr;
        saved_tz_ = tz ? tz : "";
        setenv("TZ", "UTC", 1);
        // localtime_r need not look at TZ itself, so tzset has to follow each change.
        tzset();
    }
    void TearDown() override
    {
        if (had_tz_)
            setenv("TZ", saved_tz_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    bool had_tz_ = false;
    std::string saved_tz_;
};

TEST_F(LocalTimeTest, SplitsSecondsIntoCalendarAndClock)
{
    struct Case {
        int year, month, day, hour, minute, second;
    };
    const Case cases[] = {
        {1970, 1, 1, 0, 0, 0},
        {2000, 2, 29, 23, 59, 59},
        {2026, 3, 7, 0, 5, 9},
        {2026, 12, 31, 12, 0, 1},
    };
    for (const auto& c : cases) {
        std::tm tm{};
        tm.tm_year = c.year - 1900;
        tm.tm_mon = c.month - 1;
        tm.tm_mday = c.day;
        tm.tm_hour = c.hour;
        tm.tm_min = c.minute;
        tm.tm_sec = c.second;
        // timegm reads the fields as UTC, which gives the seconds without using local_time.
        const std::int64_t seconds = timegm(&tm);
        const LocalTime t = local_time(seconds);
        EXPECT_EQ(t.year, c.year) << seconds;
        EXPECT_EQ(t.month, c.month) << seconds;
        EXPECT_EQ(t.day, c.day) << seconds;
        EXPECT_EQ(t.hour, c.hour) << seconds;
        EXPECT_EQ(t.minute, c.minute) << seconds;
        EXPECT_EQ(t.second, c.second) << seconds;
    }
}

TEST_F(LocalTimeTest, FollowsTheTimeZone)
{
    setenv("TZ", "UTC-2", 1);  // two hours east of Greenwich
    tzset();
    // 23:00 on 1 January plus two hours is 01:00 on 2 January, so the day has to change as well.
    const LocalTime t = local_time(23 * 3600);
    EXPECT_EQ(t.day, 2);
    EXPECT_EQ(t.hour, 1);
}

}  // namespace
}  // namespace veldor::plat

/*
 * Reads the system's clocks, splits a time into local calendar fields and holds the replaceable
 * current clock. Wall time and intervals come from different clocks, so their values cannot be
 * compared.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace veldor::plat {

std::int64_t SystemClock::now_seconds() const
{
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t SystemClock::now_ms() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

namespace {
SystemClock system_clock_instance;
Clock* current_clock = &system_clock_instance;
}  // namespace

LocalTime local_time(std::int64_t seconds)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm {};
    // On failure the result is LocalTime's defaults, midnight on 1 January 1970.
    if (!localtime_r(&t, &tm))
        return {};
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

Clock& clock() { return *current_clock; }

// Only the pointer is kept, so the clock must outlive its use here.
void set_clock(Clock* c) { current_clock = c ? c : &system_clock_instance; }

}  // namespace veldor::plat

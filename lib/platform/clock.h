#pragma once
// Time as the programs see it. Everything that reads the time or measures an interval goes
// through the current clock, so that tests can put a fake one in its place and advance it.

#include <cstdint>

namespace veldor::plat {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since 1970 (wall-clock time: save times, date stamps).
    virtual std::int64_t now_seconds() const = 0;
    // Milliseconds on a clock that never goes back (intervals, double-click timing).
    virtual std::int64_t now_ms() const = 0;
};

class SystemClock final : public Clock {
public:
    std::int64_t now_seconds() const override;
    std::int64_t now_ms() const override;
};

// A clock that moves only when told to. Its wall-clock time and its interval clock advance
// together.
class FakeClock final : public Clock {
public:
    explicit FakeClock(std::int64_t start_seconds = 1'700'000'000) : ms_(start_seconds * 1000) {}
    std::int64_t now_seconds() const override { return ms_ / 1000; }
    std::int64_t now_ms() const override { return ms_; }
    void advance_ms(std::int64_t ms) { ms_ += ms; }
    void advance_seconds(std::int64_t s) { ms_ += s * 1000; }

private:
    std::int64_t ms_;
};

// A moment as the local calendar and clock show it.
struct LocalTime {
    int year = 1970;  // four digits
    int month = 1;    // 1..12
    int day = 1;      // 1..31
    int hour = 0;     // 0..23
    int minute = 0;
    int second = 0;
};
// `seconds` since 1970 in the local time zone.
LocalTime local_time(std::int64_t seconds);

// The clock in use: the system clock unless a test installed another.
Clock& clock();
// Installs `c` as the current clock (nullptr goes back to the system clock).
void set_clock(Clock* c);

}  // namespace veldor::plat

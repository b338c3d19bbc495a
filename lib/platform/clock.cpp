#include "platform/clock.h"

#include <chrono>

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

Clock& clock() { return *current_clock; }

void set_clock(Clock* c) { current_clock = c ? c : &system_clock_instance; }

}  // namespace veldor::plat

#pragma once
// The largest number a number box takes.

#include <cstdint>
#include <functional>
#include <utility>

namespace veldor {

// The largest number a box takes: a number, or one read again whenever the screen changes
// size (a limit that the terminal's size sets, such as the screen's width).
class NumberLimit {
public:
    NumberLimit(std::int64_t fixed) : fixed_(fixed) {}
    static NumberLimit following(std::function<std::int64_t()> now)
    {
        NumberLimit limit{0};
        limit.now_ = std::move(now);
        return limit;
    }
    std::int64_t now() const { return now_ ? now_() : fixed_; }
    // What reads it again, or nothing for a fixed limit.
    const std::function<std::int64_t()>& following() const { return now_; }

private:
    std::int64_t fixed_ = 0;
    std::function<std::int64_t()> now_;
};

}  // namespace veldor

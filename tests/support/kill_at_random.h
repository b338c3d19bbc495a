#pragma once
// Killing work in a forked child at random moments, to show that what it leaves on disk is
// whole at every moment: the work is timed once whole, then killed at random points of a
// little more than that length.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

namespace veldor::testing {

// Runs `work` in a forked child, which ends with status 0 when the work returned true, and
// never goes on to run the parent's tests.
inline pid_t fork_child(const std::function<bool()>& work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        try {
            ::_exit(work() ? 0 : 1);
        } catch (...) {
            ::_exit(2);
        }
    }
    return child;
}

// Waits for the child; true when it ended by itself with status 0.
inline bool child_succeeded(pid_t child)
{
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

struct KillRounds {
    // The work, run in a child each time; true when it succeeded.
    std::function<bool()> work;
    // Looks at what the whole work left (and may keep it to compare with).
    std::function<void()> whole_done = [] {};
    // Puts the disk back as it was before the work, before each round.
    std::function<void()> restore;
    // True once the work has reached the stretch the kills are spread over (waited for up to a
    // tenth of a second).
    std::function<bool()> started = [] { return true; };
    // Looks at what a killed child left.
    std::function<void()> check;
};

// Runs the work once whole (which must succeed), then `rounds` times killed with SIGKILL at a
// random moment between its start and 1.2 times its whole length.
inline void kill_at_random_moments(const KillRounds& rounds_of, int rounds)
{
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(child_succeeded(fork_child(rounds_of.work)));
    const auto whole = std::chrono::steady_clock::now() - start;
    rounds_of.whole_done();

    std::mt19937 random(20261214);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        rounds_of.restore();
        const pid_t child = fork_child(rounds_of.work);
        for (int wait = 0; wait < 1000 && !rounds_of.started(); ++wait)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        std::this_thread::sleep_for(whole * std::uniform_real_distribution<>(0.0, 1.2)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        rounds_of.check();
    }
}

}  // namespace veldor::testing

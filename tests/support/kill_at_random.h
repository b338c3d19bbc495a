#pragma once
// Killing work in a forked child at random moments, to show that what it leaves on disk is
// whole at every moment: the work is timed once whole, then killed at random points of a
// little more than that length (or of the stretch of it that matters).

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// Waits for the child; true when it ended by itself with status `expected`.
inline bool child_succeeded(pid_t child, int expected = 0)
{
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == expected;
}

struct KillRounds {
    // The work, run in a child each time; true when it succeeded.
    std::function<bool()> work;
    // The status the whole work ends with: 0 for work that returns, the program's own exit
    // status for work that starts a program in the child's place.
    int whole_status = 0;
    // Looks at what the whole work left (and may keep it to compare with).
    std::function<void()> whole_done = [] {};
    // Puts the disk back as it was before the work, before each round.
    std::function<void()> restore;
    // True once the work has reached the stretch the kills are spread over, and once it has
    // left it again (by default the stretch lasts to the work's end). A stretch that is short
    // beside what follows it (a program's exit) needs its end, or most kills would miss it.
    std::function<bool()> started = [] { return true; };
    std::function<bool()> ended{};
    // Looks at what a killed child left.
    std::function<void()> check;
};

// Waits until `reached` is true, the work in `child` has ended (the child is left to be waited
// for), or ten seconds have passed.
inline void wait_until(const std::function<bool()>& reached, pid_t child)
{
    for (int wait = 0; wait < 100'000 && !reached(); ++wait) {
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == child)
            return;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

inline void wait_until_started(const KillRounds& rounds_of, pid_t child)
{
    wait_until(rounds_of.started, child);
}

// The rounds a test asks for, in this build. Under the sanitizers each round runs several times
// slower; the plain pass kills at every round, the sanitized one at a third of them (at least
// five, so that a few kills still land within the work), enough to run what reads a killed
// work's leftovers instrumented.
inline int rounds_in_this_build(int rounds)
{
#ifdef VELDOR_SANITIZED_BUILD
    return std::max(5, rounds / 3);
#else
    return rounds;
#endif
}

// Runs the work once whole (which must succeed), timing its stretch from `started` to `ended`;
// then `rounds` times (a third under the sanitizers) killed with SIGKILL at a random moment
// between the stretch's start and 1.2 times its length.
inline void kill_at_random_moments(const KillRounds& rounds_of, int rounds)
{
    rounds = rounds_in_this_build(rounds);
    const pid_t first = fork_child(rounds_of.work);
    wait_until_started(rounds_of, first);
    const auto start = std::chrono::steady_clock::now();
    auto whole = std::chrono::steady_clock::duration{};
    if (rounds_of.ended) {
        wait_until(rounds_of.ended, first);
        whole = std::chrono::steady_clock::now() - start;
    }
    ASSERT_TRUE(child_succeeded(first, rounds_of.whole_status));
    if (!rounds_of.ended)
        whole = std::chrono::steady_clock::now() - start;
    rounds_of.whole_done();

    std::mt19937 random(20261214);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        rounds_of.restore();
        const pid_t child = fork_child(rounds_of.work);
        wait_until_started(rounds_of, child);
        std::this_thread::sleep_for(whole * std::uniform_real_distribution<>(0.0, 1.2)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        rounds_of.check();
    }
}

}  // namespace veldor::testing

#pragma once
// A private tmux server for the end-to-end tests that drive a program on a real terminal:
// keys are sent with send-keys and the screen read back with capture-pane.

#include "platform/process.h"
#include "text_contains.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace veldor::testing {

using namespace std::chrono_literals;
using plat::proc::run_filter;

// The shell in the window: a plain sh, or bash as most users have it. They differ where the
// terminal closes: bash, as it exits, sends its jobs SIGHUP again after the kernel's own.
enum class Shell { sh, bash };

// A private tmux server with one 100 x 30 window running a shell.
class Tmux {
public:
    explicit Tmux(bool extended_keys, Shell shell = Shell::sh)
        : socket_("veldor-e2e-" + std::to_string(plat::proc::process_id()) + "-" +
                  std::to_string(std::random_device{}()))
    {
        run({"-f", "/dev/null", "new-session", "-d", "-x", "100", "-y", "30",
             shell == Shell::bash ? "env PS1='$ ' bash --norc --noprofile"
                                  : "env PS1='$ ' sh"});
        run({"set-option", "-g", "extended-keys", extended_keys ? "on" : "off"});
    }
    ~Tmux() { run({"kill-server"}); }
    Tmux(const Tmux&) = delete;
    Tmux& operator=(const Tmux&) = delete;

    std::string run(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"tmux", "-L", socket_});
        std::string out;
        run_filter(args, {}, &out);
        return out;
    }
    void keys(const std::vector<std::string>& names)
    {
        std::vector<std::string> args = {"send-keys"};
        args.insert(args.end(), names.begin(), names.end());
        run(args);
    }
    void literal(const std::string& bytes) { run({"send-keys", "-l", bytes}); }
    std::string screen() { return run({"capture-pane", "-p"}); }
    std::string flag(const std::string& name) { return run({"display-message", "-p", name}); }

    // Polls the screen until `text` shows; false after a few seconds.
    bool wait_for(const std::string& text)
    {
        const auto until = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < until) {
            if (contains(screen(), text))
                return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    // Starts `program` from the shell, after a line that stays on the main screen.
    void start(const std::string& program, const std::string& env = {},
               const std::string& args = {})
    {
        literal("echo PRELAUNCH-MARK; " + env + (env.empty() ? "" : " ") + program +
                (args.empty() ? "" : " ") + args);
        keys({"Enter"});
    }

private:
    std::string socket_;
};

class TmuxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (plat::proc::find_program("tmux").empty())
            GTEST_SKIP() << "tmux is not installed";
        for (const char* name : {"VELDOR_CONSOLE", "VELDOR_CONSOLE_NESTED", "VELDOR_KEYS",
                                 "VELDOR_SYNC_OUTPUT", "VELDOR_SCREEN_DUMP"})
            unsetenv(name);
    }
};

struct Step {
    std::vector<std::string> keys;  // tmux key names
    std::string literal;            // or bytes sent as they are
    std::string expect;             // what the program then shows
};

inline void play(Tmux& tmux, const std::vector<Step>& steps)
{
    for (const Step& s : steps) {
        if (!s.literal.empty())
            tmux.literal(s.literal);
        else
            tmux.keys(s.keys);
        EXPECT_TRUE(tmux.wait_for(s.expect)) << "waiting for: " << s.expect << "\n"
                                             << tmux.screen();
    }
}

}  // namespace veldor::testing

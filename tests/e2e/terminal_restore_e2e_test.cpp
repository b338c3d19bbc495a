// A tool run as a user runs it, on a terminal of its own (a pseudo-terminal whose session it
// leads): however it ends, by a file-size limit or by a signal, the terminal is left as it was
// found, and a file it was replacing stays as it was.

#include "pty_output.h"
#include "temp_folder.h"
#include "program_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

extern char** environ;

namespace veldor {
namespace {

using namespace std::chrono_literals;
using testing::TempFolder;

using testing::bin;

// The tool's environment: this one without the console settings of other tests, with legacy
// keys and no synchronized output, so that it asks the terminal nothing at start.
std::vector<std::string> tool_environment()
{
    std::vector<std::string> out;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry = *e;
        if (!entry.starts_with("VELDOR_") && !entry.starts_with("TERM=") &&
            !entry.starts_with("TMUX="))
            out.emplace_back(entry);
    }
    for (const char* setting : {"TERM=xterm-256color", "VELDOR_KEYS=legacy", "VELDOR_SYNC_OUTPUT=0"})
        out.emplace_back(setting);
    return out;
}

class ToolOnATerminal {
public:
    // Starts `tool` in `folder` on a new pseudo-terminal, its output files limited to
    // `file_size_limit` bytes.
    ToolOnATerminal(const std::string& tool, const std::string& folder,
                    rlim_t file_size_limit = RLIM_INFINITY)
    {
        winsize ws{};
        ws.ws_col = 80;
        ws.ws_row = 25;
        if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0)
            throw std::runtime_error("openpty failed");
        fcntl(master_, F_SETFL, O_NONBLOCK);
        tcgetattr(slave_, &before_);

        std::string path = bin + "/" + tool;
        std::vector<std::string> env = tool_environment();
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        char* argv[] = {path.data(), nullptr};

        pid_ = fork();
        if (pid_ < 0)
            throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            // Whatever the test runner ignores or blocks, the tool starts as from a shell.
            struct sigaction dfl {};
            dfl.sa_handler = SIG_DFL;
            for (int sig = 1; sig < NSIG; ++sig)
                sigaction(sig, &dfl, nullptr);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            setsid();
            ioctl(slave_, TIOCSCTTY, 0);
            dup2(slave_, 0);
            dup2(slave_, 1);
            dup2(slave_, 2);
            close(master_);
            close(slave_);
            const rlimit no_core{0, 0};
            setrlimit(RLIMIT_CORE, &no_core);
            const rlimit size{file_size_limit, file_size_limit};
            setrlimit(RLIMIT_FSIZE, &size);
            if (chdir(folder.c_str()) == 0)
                execve(path.c_str(), argv, envp.data());
            _exit(127);
        }
    }
    ~ToolOnATerminal()
    {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(master_);
        close(slave_);
    }
    ToolOnATerminal(const ToolOnATerminal&) = delete;
    ToolOnATerminal& operator=(const ToolOnATerminal&) = delete;

    pid_t pid() const { return pid_; }
    void type(std::string_view bytes)
    {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Reads what the tool sends until `text` comes, after the text waited for last.
    bool wait_for(std::string_view text)
    {
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < until) {
            const std::size_t at = sent_.find(text, seen_);
            if (at != std::string::npos) {
                seen_ = at + text.size();
                return true;
            }
            read_some();
        }
        return false;
    }
    // The wait status once the tool has ended (reading what it sends meanwhile, so that it
    // never blocks on a full terminal); nothing when it does not end within a while.
    std::optional<int> wait_end()
    {
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (!status_ && std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_)
                status_ = status;
            else
                read_some();
        }
        while (status_ && read_some()) {
        }
        return status_;
    }
    const std::string& sent() const { return sent_; }
    termios before() const { return before_; }
    termios modes() const
    {
        termios t{};
        tcgetattr(slave_, &t);
        return t;
    }

private:
    // False once nothing more came for a little while.
    bool read_some() { return testing::read_pty_output(master_, sent_, 100); }

    int master_ = -1;
    int slave_ = -1;
    termios before_{};
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::string sent_;
    std::size_t seen_ = 0;
};

// What the tool sent after the main screen came back: the title put back (CSI ... t) and the
// last words it left on the screen as plain lines; an empty text when it also sent anything
// else (a drawing, a mode).
std::string plain_text_after_main_screen(const std::string& sent)
{
    std::string text;
    std::size_t at = sent.rfind("\x1b[?1049l") + 8;
    while (at < sent.size()) {
        if (sent[at] != '\x1b') {
            text += sent[at++];
            continue;
        }
        const std::size_t end = sent.find_first_not_of("[;0123456789", at + 1);
        if (sent.compare(at, 2, "\x1b[") != 0 || end == std::string::npos || sent[end] != 't')
            return {};
        at = end + 1;
    }
    return text.empty() ? std::string(" ") : text;
}

// The terminal is as the tool found it: the same line discipline (cooked, echoing), and the
// last of the tool's bytes leave the alternate screen and turn mouse reporting off.
void expect_terminal_given_back(const ToolOnATerminal& tool)
{
    const termios before = tool.before();
    const termios after = tool.modes();
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_TRUE(after.c_lflag & ICANON);
    const std::string& sent = tool.sent();
    const auto last = [&](std::string_view s) { return sent.rfind(s); };
    ASSERT_NE(last("\x1b[?1049h"), std::string::npos);
    ASSERT_NE(last("\x1b[?1000h"), std::string::npos);
    ASSERT_NE(last("\x1b[?1049l"), std::string::npos);
    ASSERT_NE(last("\x1b[?1000l"), std::string::npos);
    EXPECT_GT(last("\x1b[?1049l"), last("\x1b[?1049h"));
    EXPECT_GT(last("\x1b[?1000l"), last("\x1b[?1000h"));
    EXPECT_GT(last("\x1b[?1006l"), last("\x1b[?1006h"));
    EXPECT_GT(last("\x1b[?7h"), last("\x1b[?7l"));
    // Nothing drawn after the main screen is back.
    EXPECT_FALSE(plain_text_after_main_screen(sent).empty()) << sent;
}

std::set<std::string> files_in(const TempFolder& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(ToolOnATerminalTest, AFileSizeLimitIsAFullDiskNotADeath)
{
    TempFolder folder;
    std::string lines;
    for (int i = 0; i < 2000; ++i)
        lines += "a, cows, " + std::to_string(i) + "\r\n";
    folder.write("index.vbk", lines);
    folder.write("authors.vbk", "old authors, 1\r\n");

    ToolOnATerminal tool("vdstrip", folder.path().string(), 8 * 512);
    ASSERT_TRUE(tool.wait_for("VBK")) << tool.sent();
    tool.type("index.vbk\r");
    ASSERT_TRUE(tool.wait_for("output")) << tool.sent();
    tool.type("authors.vbk\r");
    ASSERT_TRUE(tool.wait_for("Overwrite")) << tool.sent();
    tool.type("Y");
    ASSERT_TRUE(tool.wait_for("removed")) << tool.sent();
    tool.type("a, \r");
    const std::optional<int> status = tool.wait_end();
    ASSERT_TRUE(status) << tool.sent();
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    // The failure stays readable on the main screen once the tool has ended.
    EXPECT_NE(plain_text_after_main_screen(tool.sent()).find("probably full"), std::string::npos)
        << tool.sent();
    // The old output stays whole and the half-written replacement is gone.
    EXPECT_EQ(folder.read("authors.vbk"), "old authors, 1\r\n");
    EXPECT_EQ(files_in(folder), (std::set<std::string>{"authors.vbk", "index.vbk"}));
    expect_terminal_given_back(tool);
}

TEST(ToolOnATerminalTest, EverySignalThatEndsTheToolGivesTheTerminalBack)
{
    std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,    SIGTRAP, SIGABRT,
                                SIGBUS,  SIGFPE,  SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE,
                                SIGALRM, SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,
                                SIGSYS,  SIGSTKFLT, SIGPWR, SIGRTMIN, SIGRTMIN + 5, SIGRTMAX};
    TempFolder folder;
    for (const int sig : signals) {
        SCOPED_TRACE(sigabbrev_np(sig) ? sigabbrev_np(sig) : std::to_string(sig).c_str());
        ToolOnATerminal tool("vdstrip", folder.path().string());
        ASSERT_TRUE(tool.wait_for("VBK")) << tool.sent();
        ASSERT_EQ(kill(tool.pid(), sig), 0);
        const std::optional<int> status = tool.wait_end();
        ASSERT_TRUE(status);
        if (sig == SIGHUP || sig == SIGTERM) {
            // A hang-up: the tool leaves at its wait for input, as when its terminal goes.
            ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
            EXPECT_EQ(WEXITSTATUS(*status), 0);
        } else {
            ASSERT_TRUE(WIFSIGNALED(*status));
            EXPECT_EQ(WTERMSIG(*status), sig);
        }
        expect_terminal_given_back(tool);
    }
}

TEST(ToolOnATerminalTest, TheFileSizeSignalItselfIsIgnored)
{
    TempFolder folder;
    ToolOnATerminal tool("vdstrip", folder.path().string());
    ASSERT_TRUE(tool.wait_for("VBK")) << tool.sent();
    ASSERT_EQ(kill(tool.pid(), SIGXFSZ), 0);
    tool.type("\x1bOP");  // F1 still ends it, normally
    const std::optional<int> status = tool.wait_end();
    ASSERT_TRUE(status);
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    expect_terminal_given_back(tool);
}

}  // namespace
}  // namespace veldor

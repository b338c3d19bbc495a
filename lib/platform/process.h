#pragma once
// Starting other programs: waited for (the components of the system, one after another) or
// detached (the help browser, file viewers). Always with an argument vector, never a shell.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace veldor::plat::proc {

// Splits a command line into arguments by the rules of the Windows C runtime: blanks and tabs
// separate arguments; double quotes group (and are removed); inside or outside quotes, 2n
// backslashes before a quote give n backslashes and the quote acts, 2n+1 give n backslashes and
// a literal quote; "" inside quotes is a literal quote; other backslashes are literal.
std::vector<std::string> split_command_line(std::string_view line);

// `text` in double quotes, so that split_command_line gives `text` back as one argument:
// quotes inside escaped, backslashes doubled where a quote follows them.
std::string quote_argument(std::string_view text);

// Called around every child that spawn_wait runs, installed by the console device that owns
// the terminal: `before_child_hook` hands the terminal over (modes restored, output flushed),
// `after_child_hook` takes it back (modes re-applied, repaint). The second runs whenever the
// first did, also when the child could not be started. Null: nothing.
inline void (*before_child_hook)() = nullptr;
inline void (*after_child_hook)() = nullptr;
inline void reset_child_hooks()
{
    before_child_hook = nullptr;
    after_child_hook = nullptr;
}

// Environment variables changed for a child program and put back after it: what the child
// hooks use to hand their settings on.
class SavedEnvironment {
public:
    // Sets `name` to `value`, keeping what it was (unset included) for restore().
    void set(const std::string& name, const std::string& value);
    // Puts back every variable set since the last restore, latest first.
    void restore();

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Runs `program` and waits for it. The arguments (args[0] being the program's own name) are
// joined with blanks and split again with split_command_line, because callers hand over
// arguments already quoted for that form. A program name without '/' is looked up on PATH.
// Returns the exit status; 128 + signal when the child was killed; -1 with errno set when it
// could not be started (ENOENT, E2BIG, ENOEXEC, ENOMEM, EINVAL, ...).
int spawn_wait(const std::string& program, const std::vector<std::string>& args);

// Whether a status of spawn_wait says the child was ended by a signal rather than by its own
// exit (no program of ours exits with 129 to 192 itself).
bool ended_by_signal(int status);

// Starts `program` with `args` (args[0] its own name, used as given) in a session of its own,
// with standard input and output on /dev/null, and does not wait for it. Returns false with
// errno set when it could not be started.
bool spawn_detached(const std::string& program, const std::vector<std::string>& args);

// Where `program` would be started from: the name itself when it holds '/', else the first
// match on PATH; empty unless that is a regular file we may execute.
std::string find_program(const std::string& program);

// Runs a helper that works on text (clipboard tools): `argv[0]` looked up on PATH, `input` on
// its standard input, its standard output collected into `output` when that is given (else
// /dev/null), standard error on /dev/null. The child hooks do not run, because such helpers
// never touch the terminal. A helper still running after `timeout_ms` is killed (result
// 128 + SIGKILL). Returns the exit status as spawn_wait does; -1 with errno set when it could
// not be started.
int run_filter(const std::vector<std::string>& argv, std::string_view input,
               std::string* output, int timeout_ms = 2000);

// The running program's process id.
int process_id();

// Absolute path of the running program.
std::string module_path();

struct OsVersion {
    int major = 10;
    int minor = 0;
    // The kernel's name and release ("Linux 6.1.0-18-amd64"), where the system says.
    std::string description;
};
// The version the programs compare against; always 10.0 so the newer paths are taken.
OsVersion os_version();

}  // namespace veldor::plat::proc

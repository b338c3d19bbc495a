#include "platform/process.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace veldor::plat::proc {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The argument vector exec wants, pointing into `words` (which must outlive it).
// Children start with every signal at its default and none blocked, whatever this program
// ignores or blocks for itself.
void start_with_default_signals(posix_spawnattr_t& attr)
{
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

std::vector<char*> make_argv(std::vector<std::string>& words)
{
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    return argv;
}

int wait_for(pid_t pid, int& status)
{
    pid_t r;
    do
        r = waitpid(pid, &status, 0);
    while (r < 0 && errno == EINTR);
    return r < 0 ? -1 : 0;
}

// The files execvp would try for `program`, worked out before fork so that the child only has
// to call execve. execvp itself is not used because it hands a file it cannot execute
// (ENOEXEC) to /bin/sh.
std::vector<std::string> exec_candidates(const std::string& program)
{
    if (program.find('/') != std::string::npos)
        return {program};
    const char* env = std::getenv("PATH");
    const std::string path = env ? env : "/bin:/usr/bin";
    std::vector<std::string> files;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = path.find(':', start);
        std::string dir = path.substr(start, end == std::string::npos ? end : end - start);
        // An empty element is the current folder.
        files.push_back(dir.empty() ? program : dir + "/" + program);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return files;
}

// From here to the end of the detached child's code only async-signal-safe calls: the parent
// may have other threads, whose locks a forked child must never touch.
[[noreturn]] void report_and_exit(int fd, int error)
{
    ssize_t r;
    do
        r = write(fd, &error, sizeof error);
    while (r < 0 && errno == EINTR);
    _exit(127);
}

// A child starts with no signal blocked and every signal at its default action, whatever the
// terminal layer has set up for itself (ignored SIGPIPE, blocked SIGWINCH ...).
void reset_signals()
{
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig)
        sigaction(sig, &dfl, nullptr);  // fails harmlessly for SIGKILL, SIGSTOP, libc's own
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

[[noreturn]] void run_detached(const std::vector<const char*>& files, char* const argv[],
                               int report_fd)
{
    if (setsid() < 0)
        report_and_exit(report_fd, errno);
    const pid_t pid = fork();
    if (pid < 0)
        report_and_exit(report_fd, errno);
    if (pid > 0)
        _exit(0);  // the grandchild is adopted by init and never becomes our zombie

    // Keep the report pipe clear of the three descriptors about to be replaced.
    if (report_fd <= 2) {
        const int moved = fcntl(report_fd, F_DUPFD_CLOEXEC, 3);
        if (moved < 0)
            _exit(127);
        report_fd = moved;
    }
    reset_signals();
    const int null = open("/dev/null", O_RDWR);
    if (null < 0)
        report_and_exit(report_fd, errno);
    for (int fd = 0; fd <= 2; ++fd)
        if (dup2(null, fd) < 0)
            report_and_exit(report_fd, errno);
    if (null > 2)
        close(null);

    // As execvp: a directory that lacks the file or cannot be searched is passed over; EACCES
    // is remembered in case nothing else is found; any other failure ends the search.
    int error = ENOENT;
    bool denied = false;
    for (const char* file : files) {
        execve(file, argv, environ);
        const int e = errno;
        if (e == EACCES) {
            denied = true;
        } else if (e != ENOENT && e != ENOTDIR && e != ESTALE && e != ENODEV && e != ETIMEDOUT) {
            error = e;
            denied = false;
            break;
        }
    }
    report_and_exit(report_fd, denied ? EACCES : error);
}

}  // namespace

std::vector<std::string> split_command_line(std::string_view line)
{
    // These are the rules of the C runtime from 2008 on. Older runtimes also took "" inside
    // quotes as a literal quote but then left quoted mode; here quoting goes on, so
    // "a""b c" is one argument, a"b c.
    // Windows reads argv[0] by a rule of its own (quotes only, backslashes always literal).
    // Callers here join argv[0] with the rest and split it again, and the two rules differ only
    // for backslashes right before a quote, which native paths do not have; so argv[0] is
    // split like every other argument.
    std::vector<std::string> args;
    const std::size_t n = line.size();
    std::size_t i = 0;
    for (;;) {
        while (i < n && is_blank(line[i]))
            ++i;
        if (i == n)
            break;
        std::string arg;
        bool quoted = false;
        while (i < n && (quoted || !is_blank(line[i]))) {
            if (line[i] == '\\') {
                const std::size_t first = i;
                while (i < n && line[i] == '\\')
                    ++i;
                const std::size_t count = i - first;
                if (i < n && line[i] == '"') {
                    arg.append(count / 2, '\\');
                    if (count % 2 == 1) {
                        arg += '"';
                        ++i;
                    }
                    // With an even count the quote is left for the next round, as a bare quote.
                } else {
                    arg.append(count, '\\');
                }
            } else if (line[i] == '"') {
                if (quoted && i + 1 < n && line[i + 1] == '"') {
                    arg += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg += line[i++];
            }
        }
        args.push_back(std::move(arg));
    }
    return args;
}

void SavedEnvironment::set(const std::string& name, const std::string& value)
{
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(name.c_str(), value.c_str(), 1);
}

void SavedEnvironment::restore()
{
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->second)
            setenv(it->first.c_str(), it->second->c_str(), 1);
        else
            unsetenv(it->first.c_str());
    }
    saved_.clear();
}

std::string quote_argument(std::string_view text)
{
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : text) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count only before a quote: there they are doubled, and the quote itself
        // gets one more.
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted.push_back(c);
    }
    quoted.append(backslashes * 2, '\\');
    quoted.push_back('"');
    return quoted;
}

bool ended_by_signal(int status) { return status > 128 && status <= 128 + SIGRTMAX; }

int spawn_wait(const std::string& program, const std::vector<std::string>& args)
{
    std::string line;
    for (std::size_t k = 0; k < args.size(); ++k) {
        if (k > 0)
            line += ' ';
        line += args[k];
    }
    std::vector<std::string> words = split_command_line(line);
    if (words.empty())
        words.push_back(program);  // a child always gets its own name
    std::vector<char*> argv = make_argv(words);

    posix_spawnattr_t attr;
    if (int e = posix_spawnattr_init(&attr); e != 0) {
        errno = e;
        return -1;
    }
    start_with_default_signals(attr);

    if (before_child_hook)
        before_child_hook();
    // The child writes to the same terminal; what we buffered must come out first.
    std::fflush(nullptr);

    // glibc reports a failed exec (ENOENT, EACCES, ENOEXEC) as posix_spawn's own result, and
    // neither call falls back to /bin/sh.
    pid_t pid = -1;
    const bool search = program.find('/') == std::string::npos;
    int error = search ? posix_spawnp(&pid, program.c_str(), nullptr, &attr, argv.data(), environ)
                       : posix_spawn(&pid, program.c_str(), nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);

    int result = -1;
    if (error == 0) {
        int status = 0;
        if (wait_for(pid, status) < 0)
            error = errno;
        else if (WIFEXITED(status))
            result = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            result = 128 + WTERMSIG(status);
    }
    if (after_child_hook)
        after_child_hook();
    if (result < 0)
        errno = error;
    return result;
}

bool spawn_detached(const std::string& program, const std::vector<std::string>& args)
{
    if (program.empty()) {
        errno = ENOENT;
        return false;
    }
    const std::vector<std::string> candidates = exec_candidates(program);
    std::vector<const char*> files;
    for (const auto& c : candidates)
        files.push_back(c.c_str());
    std::vector<std::string> words = args;
    if (words.empty())
        words.push_back(program);
    std::vector<char*> argv = make_argv(words);

    // The grandchild writes its errno here if exec fails; a successful exec closes the pipe.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return false;
    const pid_t child = fork();
    if (child < 0) {
        const int e = errno;
        close(report[0]);
        close(report[1]);
        errno = e;
        return false;
    }
    if (child == 0) {
        close(report[0]);
        run_detached(files, argv.data(), report[1]);
    }
    close(report[1]);

    int status = 0;
    const int waited = wait_for(child, status);
    int error = 0;
    ssize_t got;
    do
        got = read(report[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    close(report[0]);

    if (got == static_cast<ssize_t>(sizeof error)) {
        errno = error;
        return false;
    }
    if (waited < 0)
        return false;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        errno = ECHILD;  // the go-between died without a word
        return false;
    }
    return true;
}

std::string find_program(const std::string& program)
{
    if (program.empty())
        return {};
    for (const std::string& file : exec_candidates(program)) {
        struct stat st {};
        if (stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(file.c_str(), X_OK) == 0)
            return file;
    }
    return {};
}

namespace {

// Writing to a helper that has already gone raises SIGPIPE; the write then just fails with
// EPIPE. The signal is blocked for this thread while writing and a pending one is taken away.
class SigpipeBlocked {
public:
    SigpipeBlocked()
    {
        sigset_t pipe_only;
        sigemptyset(&pipe_only);
        sigaddset(&pipe_only, SIGPIPE);
        sigpending(&pending_before_);
        pthread_sigmask(SIG_BLOCK, &pipe_only, &old_);
    }
    ~SigpipeBlocked()
    {
        sigset_t pending;
        sigpending(&pending);
        if (sigismember(&pending, SIGPIPE) && !sigismember(&pending_before_, SIGPIPE)) {
            sigset_t pipe_only;
            sigemptyset(&pipe_only);
            sigaddset(&pipe_only, SIGPIPE);
            const timespec zero{0, 0};
            sigtimedwait(&pipe_only, nullptr, &zero);
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    SigpipeBlocked(const SigpipeBlocked&) = delete;
    SigpipeBlocked& operator=(const SigpipeBlocked&) = delete;

private:
    sigset_t old_;
    sigset_t pending_before_;
};

void close_fd(int& fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

}  // namespace

int run_filter(const std::vector<std::string>& argv_in, std::string_view input,
               std::string* output, int timeout_ms)
{
    if (argv_in.empty()) {
        errno = EINVAL;
        return -1;
    }
    std::vector<std::string> words = argv_in;
    std::vector<char*> argv = make_argv(words);

    int in_pipe[2] = {-1, -1};
    int out_pipe[2] = {-1, -1};
    if (pipe2(in_pipe, O_CLOEXEC) != 0)
        return -1;
    if (output && pipe2(out_pipe, O_CLOEXEC) != 0) {
        const int e = errno;
        close_fd(in_pipe[0]);
        close_fd(in_pipe[1]);
        errno = e;
        return -1;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in_pipe[0], 0);
    if (output)
        posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    start_with_default_signals(attr);

    pid_t pid = -1;
    const int error =
        posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    close_fd(in_pipe[0]);
    close_fd(out_pipe[1]);
    if (error != 0) {
        close_fd(in_pipe[1]);
        close_fd(out_pipe[0]);
        errno = error;
        return -1;
    }

    using steady = std::chrono::steady_clock;
    const auto deadline = steady::now() + std::chrono::milliseconds(timeout_ms);
    auto ms_left = [&] {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - steady::now());
        return static_cast<int>(std::max<long long>(0, left.count()));
    };

    {
        SigpipeBlocked blocked;
        fcntl(in_pipe[1], F_SETFL, O_NONBLOCK);
        if (out_pipe[0] >= 0)
            fcntl(out_pipe[0], F_SETFL, O_NONBLOCK);
        std::size_t sent = 0;
        if (input.empty())
            close_fd(in_pipe[1]);
        // Feed and drain together, so that a helper that answers while it reads cannot block
        // on a full pipe while we wait to finish writing.
        while ((in_pipe[1] >= 0 || out_pipe[0] >= 0) && ms_left() > 0) {
            pollfd fds[2];
            nfds_t n = 0;
            if (in_pipe[1] >= 0)
                fds[n++] = {in_pipe[1], POLLOUT, 0};
            if (out_pipe[0] >= 0)
                fds[n++] = {out_pipe[0], POLLIN, 0};
            const int r = poll(fds, n, ms_left());
            if (r < 0 && errno != EINTR)
                break;
            for (nfds_t k = 0; r > 0 && k < n; ++k) {
                if (fds[k].revents == 0)
                    continue;
                if (fds[k].fd == in_pipe[1]) {
                    const ssize_t w = write(in_pipe[1], input.data() + sent, input.size() - sent);
                    if (w > 0)
                        sent += static_cast<std::size_t>(w);
                    if ((w < 0 && errno != EAGAIN && errno != EINTR) || sent == input.size())
                        close_fd(in_pipe[1]);
                } else {
                    char buffer[4096];
                    const ssize_t got = read(out_pipe[0], buffer, sizeof buffer);
                    if (got > 0)
                        output->append(buffer, static_cast<std::size_t>(got));
                    else if (got == 0 || (errno != EAGAIN && errno != EINTR))
                        close_fd(out_pipe[0]);
                }
            }
        }
        close_fd(in_pipe[1]);
        close_fd(out_pipe[0]);
    }

    int status = 0;
    for (;;) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid)
            break;
        if (r < 0 && errno != EINTR)
            return -1;
        if (ms_left() == 0) {
            kill(pid, SIGKILL);
            wait_for(pid, status);
            break;
        }
        poll(nullptr, 0, std::min(ms_left(), 10));
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

int process_id() { return static_cast<int>(getpid()); }

std::string module_path()
{
    std::string path(256, '\0');
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
        if (n < 0)
            return {};
        if (static_cast<std::size_t>(n) < path.size()) {
            path.resize(static_cast<std::size_t>(n));
            return path;
        }
        path.resize(path.size() * 2);  // may have been cut short
    }
}

OsVersion os_version()
{
    OsVersion version;
    struct utsname system {};
    if (uname(&system) == 0)
        version.description = std::string(system.sysname) + " " + system.release;
    return version;
}

}  // namespace veldor::plat::proc

#include "platform/terminal_device.h"

#include "platform/code_pages.h"
#include "platform/key_layout.h"
#include "platform/process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace veldor::plat::con {

struct TerminalDevice::SavedModes {
    termios modes{};
};

namespace {

constexpr auto flush_interval = std::chrono::milliseconds(50);

TerminalDevice* active = nullptr;

// --- What the signal handlers need, prepared before they can run ---

// Written by the fatal-signal handlers. Filled in while no handler can run (set_restore), then
// only read.
struct RestoreState {
    int fd = -1;
    char bytes[512] = {};
    std::size_t length = 0;
    termios saved{};
    volatile sig_atomic_t armed = 0;
    volatile sig_atomic_t wake_fd = -1;
    // A hang-up signal came: the program is on its way out through its own ending.
    volatile sig_atomic_t hung_up = 0;
};
RestoreState restore_state;

// The signals that say the user has gone (the terminal closed, the session ended): the
// program is not ended at once but sees a hang-up at its next wait for a key, and leaves as
// its own way out does, saving what it holds.
constexpr int hang_up_signals[] = {SIGHUP, SIGTERM};

// Every other signal whose default action ends the process, the real-time ones included:
// whatever ends the program puts the terminal back first.
std::vector<int> fatal_signals()
{
    std::vector<int> signals = {SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                                SIGFPE,  SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM,
                                SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO, SIGSYS};
#ifdef SIGSTKFLT
    signals.push_back(SIGSTKFLT);
#endif
#ifdef SIGPWR
    signals.push_back(SIGPWR);
#endif
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
        signals.push_back(sig);
    return signals;
}

void write_all_raw(int fd, const char* bytes, std::size_t length)
{
    while (length > 0) {
        const ssize_t w = write(fd, bytes, length);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        bytes += w;
        length -= static_cast<std::size_t>(w);
    }
}

void restore_now()
{
    if (!restore_state.armed)
        return;
    restore_state.armed = 0;
    write_all_raw(restore_state.fd, restore_state.bytes, restore_state.length);
    tcsetattr(restore_state.fd, TCSANOW, &restore_state.saved);
}

void on_fatal_signal(int sig)
{
    const int saved_errno = errno;
    restore_now();
    // The handler was installed to reset itself: raised again, the signal does what it would
    // have done, once this handler returns and unblocks it.
    raise(sig);
    errno = saved_errno;
}

// A hang-up is noted and wakes the wait for input. Further ones change nothing: a shell that
// exits sends its jobs SIGHUP again after the kernel's own, and the program must still leave
// its own way, saving what it holds (SIGKILL still ends it at once).
void on_hang_up_signal(int)
{
    const int saved_errno = errno;
    if (!restore_state.hung_up) {
        restore_state.hung_up = 1;
        const char byte = 'h';
        if (restore_state.wake_fd >= 0) {
            [[maybe_unused]] const ssize_t w = write(restore_state.wake_fd, &byte, 1);
        }
    }
    errno = saved_errno;
}

void on_stop_signal(int)
{
    const int saved_errno = errno;
    const bool was_armed = restore_state.armed;
    restore_now();
    // The SIGCONT wake-up takes the terminal back; arm again for the fatal handlers meanwhile.
    restore_state.armed = was_armed ? 1 : 0;
    kill(getpid(), SIGSTOP);
    errno = saved_errno;
}

void on_wake_signal(int sig)
{
    const int saved_errno = errno;
    const char byte = sig == SIGWINCH ? 'w' : 'c';
    if (restore_state.wake_fd >= 0) {
        [[maybe_unused]] const ssize_t w = write(restore_state.wake_fd, &byte, 1);
    }
    errno = saved_errno;
}

struct Installed {
    int sig;
    struct sigaction previous;
};
std::vector<Installed> installed_handlers;

void install(int sig, void (*handler)(int), int flags)
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    Installed i{sig, {}};
    if (sigaction(sig, &action, &i.previous) == 0)
        installed_handlers.push_back(i);
}

// A signal the program was started with ignored (or has chosen to ignore, as SIGXFSZ) would
// not end it, so it keeps being ignored.
void install_unless_ignored(int sig, void (*handler)(int), int flags)
{
    struct sigaction current {};
    if (sigaction(sig, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
        current.sa_handler == SIG_IGN)
        return;
    install(sig, handler, flags);
}

void uninstall_all()
{
    for (auto it = installed_handlers.rbegin(); it != installed_handlers.rend(); ++it)
        sigaction(it->sig, &it->previous, nullptr);
    installed_handlers.clear();
}

bool atexit_registered = false;

std::optional<std::string> env(const char* name)
{
    const char* v = std::getenv(name);
    if (!v)
        return std::nullopt;
    return std::string(v);
}

Size query_size(int fd)
{
    winsize ws{};
    if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0)
        return {ws.ws_col, ws.ws_row};
    return {80, 25};
}

std::string utf8_title(std::u16string_view title)
{
    std::string out;
    for (std::size_t i = 0; i < title.size(); ++i) {
        char32_t ch = title[i];
        if (ch >= 0xD800 && ch <= 0xDBFF && i + 1 < title.size() && title[i + 1] >= 0xDC00 &&
            title[i + 1] <= 0xDFFF) {
            ch = 0x10000 + ((ch - 0xD800) << 10) + (title[i + 1] - 0xDC00);
            ++i;
        } else if (ch >= 0xD800 && ch <= 0xDFFF) {
            continue;
        }
        // A control character would end the title sequence early.
        if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0))
            continue;
        cp::append_utf8(out, ch);
    }
    return out;
}

std::string base64(std::string_view bytes)
{
    static constexpr char digits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += digits[(v >> 18) & 63];
        out += digits[(v >> 12) & 63];
        out += digits[(v >> 6) & 63];
        out += digits[v & 63];
    }
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += digits[(v >> 18) & 63];
        out += digits[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Turning a keyboard protocol on (first: when the program takes the terminal over) and off.
// kitty's flags: disambiguate (1), alternate keys (4), all keys as escape codes (8) and the
// text of each key (16); releases are not asked for, the key reader skips them anyway.
constexpr std::string_view kitty_push = "\x1b[>29u";
constexpr std::string_view kitty_set = "\x1b[=29;1u";

std::string_view tier_on(KeyTier tier, bool first)
{
    switch (tier) {
    case KeyTier::win32: return "\x1b[?9001h";
    case KeyTier::kitty: return first ? kitty_push : kitty_set;
    case KeyTier::modify: return "\x1b[>4;2m";
    case KeyTier::legacy: return "";
    }
    return "";
}

std::string_view tier_off(KeyTier tier)
{
    switch (tier) {
    case KeyTier::win32: return "\x1b[?9001l";
    case KeyTier::kitty: return "\x1b[<u";
    case KeyTier::modify: return "\x1b[>4;0m";
    case KeyTier::legacy: return "";
    }
    return "";
}

}  // namespace

Size at_least_classic(Size terminal)
{
    return {std::max(terminal.cols, 80), std::max(terminal.rows, 25)};
}

TerminalDevice* active_terminal() { return active; }

TerminalOptions TerminalOptions::from_environment()
{
    TerminalOptions o;
    o.owner = env("VELDOR_CONSOLE_NESTED") != "1";
    if (const auto keys = env("VELDOR_KEYS"); keys && !keys->empty()) {
        o.keys = parse_key_tier(*keys);
        if (!o.keys)
            throw BadConsoleSetting("VELDOR_KEYS=\"" + *keys +
                                    "\" is none of win32, kitty, modify and legacy");
    }
    if (const auto sync = env("VELDOR_SYNC_OUTPUT"); sync == "0" || sync == "1")
        o.synchronized = sync == "1";
    if (const auto delay = env("VELDOR_ESCDELAY")) {
        char* end = nullptr;
        const long ms = std::strtol(delay->c_str(), &end, 10);
        if (end && *end == '\0' && !delay->empty() && ms >= 0 && ms <= 10'000)
            o.esc_delay_ms = static_cast<int>(ms);
    }
    if (const auto colours = env("COLORTERM"); colours == "truecolor" || colours == "24bit")
        o.colours = ColourMode::truecolor;
    return o;
}

// --- Start and end ---

TerminalDevice::TerminalDevice(TerminalOptions options)
    : owner_(options.owner), renderer_(options.colours), decoder_(options.esc_delay_ms)
{
    if (options.fd >= 0) {
        fd_ = options.fd;
    } else {
        fd_ = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        own_fd_ = fd_ >= 0;
    }
    saved_ = std::make_unique<SavedModes>();
    if (fd_ < 0 || !isatty(fd_) || tcgetattr(fd_, &saved_->modes) != 0) {
        if (own_fd_)
            close(fd_);
        throw NoTerminal();
    }
    int wake[2];
    if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        if (own_fd_)
            close(fd_);
        throw NoTerminal();
    }
    wake_read_ = wake[0];
    wake_write_ = wake[1];

    decoder_.set_linux_console(env("TERM") == "linux");
    terminal_ = query_size(fd_);
    screen_ = ScreenBuffer(at_least_classic(terminal_));

    set_raw_mode();

    answer_timeout_ms_ = options.probe_timeout_ms;
    signals_ = options.signals;
    if (signals_) {
        restore_state.fd = fd_;
        restore_state.wake_fd = wake_write_;
        restore_state.hung_up = 0;
        install(SIGWINCH, on_wake_signal, SA_RESTART);
        // Nested programs too: each saves its own work before it ends.
        for (int sig : hang_up_signals)
            install_unless_ignored(sig, on_hang_up_signal, SA_RESTART);
        if (owner_) {
            // Until the modes are known only the terminal settings need putting back.
            restore_state.saved = saved_->modes;
            restore_state.length = 0;
            restore_state.armed = 1;
            for (int sig : fatal_signals())
                install_unless_ignored(sig, on_fatal_signal, SA_RESETHAND);
            install(SIGTSTP, on_stop_signal, SA_RESTART);
            install(SIGCONT, on_wake_signal, SA_RESTART);
            if (!atexit_registered) {
                std::atexit(restore_now);
                atexit_registered = true;
            }
        }
    }

    try {
        if (owner_ && (!options.keys || !options.synchronized))
            probe(options);
        if (options.keys)
            tier_ = *options.keys;
        if (options.synchronized)
            synchronized_ = *options.synchronized;
        decoder_.set_tier(tier_);
        decoder_.set_code_page(code_page_);
        renderer_.set_synchronized(synchronized_);

        if (owner_ && signals_) {
            // A signal may come half-way through a sequence being written: CAN ends it, so
            // that the restoring sequences are read as such.
            const std::string restore = "\x18" + restore_sequence();
            restore_state.armed = 0;
            const std::size_t n = std::min(restore.size(), sizeof restore_state.bytes);
            std::memcpy(restore_state.bytes, restore.data(), n);
            restore_state.length = n;
            restore_state.armed = 1;
        }
        apply_modes(true);
        std::string bytes;
        bytes.swap(out_);
        write_out(bytes);
    } catch (...) {
        release();
        throw;
    }
    last_flush_ = std::chrono::steady_clock::now();
    started_ = true;

    active = this;
    proc::before_child_hook = [] { active->before_child(); };
    proc::after_child_hook = [] { active->after_child(); };
}

TerminalDevice::~TerminalDevice()
{
    if (active == this) {
        active = nullptr;
        proc::reset_child_hooks();
    }
    flush();
    release();
}

void TerminalDevice::release()
{
    if (owner_) {
        if (!gone_) {
            const std::string restore = restore_sequence();
            write_all_raw(fd_, restore.data(), restore.size());
        }
        tcsetattr(fd_, TCSADRAIN, &saved_->modes);
        if (signals_)
            restore_state.armed = 0;
    }
    if (signals_) {
        uninstall_all();
        restore_state.wake_fd = -1;
    }
    close(wake_read_);
    close(wake_write_);
    if (own_fd_)
        close(fd_);
}

void TerminalDevice::set_raw_mode()
{
    termios t = saved_->modes;
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                        ICRNL | IXON | IXOFF | IXANY);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    t.c_cflag |= CS8;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    tcsetattr(fd_, TCSADRAIN, &t);
}

// Asks what the terminal supports. Primary DA comes last: every terminal answers it, and in
// order, so once it is in the answers to the earlier questions are too.
void TerminalDevice::probe(const TerminalOptions& options)
{
    // The Linux console offers nothing beyond legacy keys, and it would print the
    // intermediate bytes of the questions it does not know.
    if (env("TERM") == "linux")
        return;
    write_out("\x1b[?u"           // kitty keyboard flags
              "\x1b[?9001$p"      // win32-input-mode
              "\x1b[?2026$p"      // synchronized output
              "\x1b[?4m"          // modifyOtherKeys
              "\x1b[>q"           // the terminal's name and version
              "\x1b[c");          // primary DA
    await_answers(options.probe_timeout_ms);

    bool win32 = false;
    bool kitty = false;
    bool modify = env("TMUX").has_value();  // tmux passes modifyOtherKeys on when asked
    bool sync = false;
    for (const TerminalReport& r : reports_) {
        using K = TerminalReport::Kind;
        if (r.kind == K::mode_state && r.number == 9001 && r.value >= 1 && r.value <= 3)
            win32 = true;
        if (r.kind == K::mode_state && r.number == 2026 && r.value >= 1 && r.value <= 2)
            sync = true;
        if (r.kind == K::kitty_flags)
            kitty = true;
        if (r.kind == K::modify_keys && r.number == 4)
            modify = true;
        if (r.kind == K::version && (r.text.starts_with("XTerm(") || r.text.starts_with("tmux ")))
            modify = true;
    }
    tier_ = win32 ? KeyTier::win32
          : kitty ? KeyTier::kitty
          : modify ? KeyTier::modify
                   : KeyTier::legacy;
    synchronized_ = sync;
    reports_.clear();
}

// Waits until the terminal answered primary DA, the question asked last, or `timeout_ms`
// passed.
void TerminalDevice::await_answers(int timeout_ms)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    auto answered = [&] {
        return std::any_of(reports_.begin(), reports_.end(), [](const TerminalReport& r) {
            return r.kind == TerminalReport::Kind::device_attributes;
        });
    };
    while (!answered() && !hung_up_) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pump(static_cast<int>(left.count()));
    }
}

std::optional<std::string> TerminalDevice::font()
{
    // The Linux console would print the question.
    if (env("TERM") == "linux")
        return std::nullopt;
    flush();
    reports_.clear();
    write_out("\x1b]50;?\x07\x1b[c");
    await_answers(answer_timeout_ms_);
    std::optional<std::string> name;
    for (const TerminalReport& r : reports_)
        if (r.kind == TerminalReport::Kind::font && !r.text.empty())
            name = r.text;
    reports_.clear();
    return name;
}

bool TerminalDevice::set_font(std::string_view name)
{
    // Only a terminal that told its font takes one (font() asked); the others would ignore
    // the sequence or print it.
    flush();
    std::string sequence = "\x1b]50;";
    for (const char c : name)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
            sequence += c;
    write_out(sequence + "\x07");
    return true;
}

// The modes this program needs; `first` when it takes the terminal over.
void TerminalDevice::apply_modes(bool first)
{
    if (owner_ && first)
        out_ += "\x1b[?1049h\x1b[22;2t";  // alternate screen; keep the user's title
    out_ += "\x1b[?7l\x1b[?2004h";        // no autowrap; bracketed paste
    // Keypad in application mode, so that its keys come apart from the main block's.
    out_ += "\x1b=";
    out_ += tier_on(tier_, first && owner_);
    mouse_on_.reset();
    const bool mouse = (input_mode_ & INPUT_MOUSE) != 0;
    out_ += mouse_sequence(mouse);
    mouse_on_ = mouse;
}

std::string TerminalDevice::restore_sequence() const
{
    std::string s;
    if (synchronized_)
        s += "\x1b[?2026l";
    s += "\x1b[0m";
    s += mouse_sequence(false);
    s += "\x1b[?2004l\x1b>";
    s += tier_off(tier_);
    s += "\x1b[?7h\x1b[0 q\x1b[?25h\x1b[?1049l\x1b[23;2t";
    return s;
}

std::string TerminalDevice::mouse_sequence(bool on) const
{
    return on ? "\x1b[?1000h\x1b[?1006h" : "\x1b[?1006l\x1b[?1000l";
}

// --- Children on the same terminal ---

void TerminalDevice::before_child()
{
    flush();
    const std::pair<const char*, std::string> values[] = {
        {"VELDOR_CONSOLE_NESTED", "1"},
        {"VELDOR_KEYS", std::string(key_tier_name(tier_))},
        {"VELDOR_SYNC_OUTPUT", synchronized_ ? "1" : "0"},
    };
    for (const auto& [name, value] : values)
        saved_env_.set(name, value);
}

void TerminalDevice::after_child()
{
    saved_env_.restore();
    if (gone_)
        return;
    // The child may have left the terminal in any state: set ours again and draw everything.
    set_raw_mode();
    apply_modes(false);
    check_size(true);
    renderer_.invalidate();
    title_dirty_ = !title_.empty();
    dirty_ = true;
    flush();
}

// --- Output ---

// A terminal that cannot be written any more is left alone: the program goes on to its next
// wait for input, where the hang-up is raised, so that it ends the way it chooses.
void TerminalDevice::write_out(std::string_view bytes)
{
    if (gone_)
        return;
    while (!bytes.empty()) {
        const ssize_t w = write(fd_, bytes.data(), bytes.size());
        if (w < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN) {
                pollfd p{fd_, POLLOUT, 0};
                poll(&p, 1, 100);
                continue;
            }
            gone_ = true;
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(w));
    }
}

Frame TerminalDevice::frame() const
{
    const Size buffer = screen_.size();
    const Rect window = screen_.window();
    const CursorState& cursor = screen_.cursor();
    Frame f;
    f.size = terminal_;
    f.cells.assign(static_cast<std::size_t>(terminal_.cols) * terminal_.rows, Cell{});
    for (int row = 0; row < terminal_.rows; ++row) {
        const int brow = window.top + row;
        if (row >= window.height() || brow >= buffer.rows)
            break;
        const std::span<const Cell> cells = screen_.row(brow);
        for (int col = 0; col < terminal_.cols; ++col) {
            const int bcol = window.left + col;
            if (col >= window.width() || bcol >= buffer.cols)
                break;
            f.cells[static_cast<std::size_t>(row) * terminal_.cols + col] =
                cells[static_cast<std::size_t>(bcol)];
        }
    }
    f.cursor_col = cursor.col - window.left;
    f.cursor_row = cursor.row - window.top;
    f.cursor_visible = cursor.visible && f.cursor_col < window.width() &&
                       f.cursor_row < window.height();
    f.cursor_size = cursor.size;
    return f;
}

void TerminalDevice::flush()
{
    // Nothing is drawn before the modes are set (a resize during the probe waits for it).
    if (gone_ || !started_)
        return;
    if (title_dirty_) {
        out_ += "\x1b]2;" + utf8_title(title_) + "\x07";
        title_dirty_ = false;
    }
    if (dirty_) {
        renderer_.render(frame(), out_);
        dirty_ = false;
    }
    last_flush_ = std::chrono::steady_clock::now();
    if (out_.empty())
        return;
    std::string bytes;
    bytes.swap(out_);
    write_out(bytes);
}

void TerminalDevice::maybe_flush()
{
    dirty_ = true;
    if (std::chrono::steady_clock::now() - last_flush_ >= flush_interval)
        flush();
}

void TerminalDevice::beep()
{
    flush();
    write_out("\x07");
}

void TerminalDevice::send_clipboard(std::string_view utf8)
{
    out_ += "\x1b]52;c;" + base64(utf8) + "\x07";
    flush();
}

void TerminalDevice::set_title(std::u16string_view title)
{
    title_ = title;
    title_dirty_ = true;
}

void TerminalDevice::set_input_mode(std::uint32_t mode)
{
    input_mode_ = mode;
    const bool mouse = (mode & INPUT_MOUSE) != 0;
    if (mouse_on_ != mouse) {
        out_ += mouse_sequence(mouse);
        mouse_on_ = mouse;
    }
}

// --- The buffer, as a console keeps it ---

bool TerminalDevice::set_buffer_size(Size size)
{
    if (!screen_.set_size(size))
        return false;
    maybe_flush();
    return true;
}

bool TerminalDevice::set_window(Rect window)
{
    if (!screen_.set_window(window))
        return false;
    maybe_flush();
    return true;
}

void TerminalDevice::write_cells(int col, int row, std::span<const Cell> cells)
{
    screen_.write_cells(col, row, cells);
    maybe_flush();
}

void TerminalDevice::set_cursor_position(int col, int row)
{
    if (screen_.set_cursor_position(col, row))
        maybe_flush();
}

void TerminalDevice::set_cursor_shape(int size, bool visible)
{
    screen_.set_cursor_shape(size, visible);
    maybe_flush();
}

bool TerminalDevice::set_output_code_page(int code_page)
{
    if (!cp::is_supported(code_page))
        return false;
    code_page_ = code_page;
    decoder_.set_code_page(code_page);
    return true;
}

// --- Input ---

void TerminalDevice::read_terminal()
{
    char buffer[4096];
    const ssize_t got = read(fd_, buffer, sizeof buffer);
    if (got > 0) {
        decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(got)));
        return;
    }
    if (got < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    // End of file or EIO: the terminal hung up. Retrying would only spin.
    hung_up_ = true;
}

void TerminalDevice::handle_wakeups()
{
    char bytes[64];
    bool resized = false;
    bool continued = false;
    for (;;) {
        const ssize_t got = read(wake_read_, bytes, sizeof bytes);
        if (got <= 0)
            break;
        for (ssize_t i = 0; i < got; ++i) {
            resized |= bytes[i] == 'w';
            continued |= bytes[i] == 'c';
            hung_up_ |= bytes[i] == 'h';
        }
    }
    if (continued && owner_) {
        // Back from a stop: the shell had the terminal meanwhile.
        set_raw_mode();
        out_ += "\x1b[?1049h\x1b[22;2t";
        apply_modes(false);
        renderer_.invalidate();
        dirty_ = true;
        title_dirty_ = !title_.empty();
    }
    if (resized || continued) {
        check_size(true);
        flush();
    }
}

void TerminalDevice::check_size(bool queue_record)
{
    const Size now = query_size(fd_);
    if (now == terminal_)
        return;
    terminal_ = now;
    screen_.set_largest_window(at_least_classic(now));
    renderer_.invalidate();
    dirty_ = true;
    if (queue_record && (input_mode_ & INPUT_WINDOW)) {
        InputRecord r;
        r.kind = InputRecord::Kind::resize;
        r.resize = now;
        queue_.push_back({r, std::nullopt});
    }
}

void TerminalDevice::take_decoded()
{
    for (DecodedInput& d : decoder_.take()) {
        switch (d.kind) {
        case DecodedInput::Kind::report:
            reports_.push_back(std::move(d.report));
            break;
        case DecodedInput::Kind::paste: {
            // The text waits for the clipboard; one Ctrl+V tells the program to fetch it.
            queue_.push_back(pasted_input(std::move(d.paste), 0, code_page_));
            break;
        }
        case DecodedInput::Kind::record:
            if (d.record.kind == InputRecord::Kind::mouse) {
                if (!(input_mode_ & INPUT_MOUSE))
                    break;
                const Rect window = screen_.window();
                d.record.mouse.col += window.left;
                d.record.mouse.row += window.top;
                // A console reports no clicks outside its buffer's window.
                if (d.record.mouse.col > window.right || d.record.mouse.row > window.bottom)
                    break;
            }
            queue_.push_back({d.record, std::nullopt});
            break;
        }
    }
}

void TerminalDevice::pump(int timeout_ms)
{
    int wait = timeout_ms;
    const int decoder_wait = decoder_.ms_until_timeout();
    if (decoder_wait >= 0)
        wait = wait < 0 ? decoder_wait : std::min(wait, decoder_wait);
    // A terminal that hung up stays readable at end of file: only the signals are waited for.
    pollfd fds[2] = {{wake_read_, POLLIN, 0}, {fd_, POLLIN, 0}};
    const int r = poll(fds, hung_up_ ? 1 : 2, wait);
    if (r < 0 && errno != EINTR) {
        hung_up_ = true;
        return;
    }
    if (r > 0 && fds[0].revents != 0)
        handle_wakeups();
    if (r > 0 && !hung_up_ && fds[1].revents != 0)
        read_terminal();
    decoder_.expire();
    take_decoded();
}

bool TerminalDevice::wait_input(int timeout_ms)
{
    using clock = std::chrono::steady_clock;
    flush();
    const auto deadline = clock::now() + std::chrono::milliseconds(std::max(timeout_ms, 0));
    while (queue_.empty()) {
        if (hung_up_) {
            // Nothing more will come: a look finds nothing, and a wait would be for a user who
            // has gone.
            if (timeout_ms == 0)
                return false;
            throw TerminalGone("the terminal hung up");
        }
        int left = -1;
        if (timeout_ms >= 0) {
            const auto ms =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
            left = static_cast<int>(std::max<long long>(0, ms.count()));
        }
        pump(left);
        if (timeout_ms >= 0 && clock::now() >= deadline)
            break;
    }
    return !queue_.empty();
}

std::optional<InputRecord> TerminalDevice::peek_input(std::size_t index) const
{
    // Looking is reading what has arrived: the queue is the device's own business.
    auto* self = const_cast<TerminalDevice*>(this);
    if (queue_.size() <= index) {
        self->pump(0);
        if (std::chrono::steady_clock::now() - last_flush_ >= flush_interval)
            self->flush();
    }
    if (index >= queue_.size())
        return std::nullopt;
    return queue_[index].record;
}

InputRecord TerminalDevice::read_input()
{
    while (queue_.empty())
        wait_input(-1);
    QueuedInput q = std::move(queue_.front());
    queue_.pop_front();
    return pastes_.deliver(std::move(q));
}

void TerminalDevice::hang_up()
{
    hung_up_ = true;
    queue_.clear();
}

void TerminalDevice::flush_input()
{
    pump(0);
    queue_.clear();
}

}  // namespace veldor::plat::con

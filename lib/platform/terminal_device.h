#pragma once
// The console on a real terminal. The program's screen buffer lives here; the terminal shows
// its window, drawn by the renderer from a shadow so that only changed cells are sent. The
// buffer keeps its size whatever the terminal's size: the terminal shows it clipped, or padded
// with blanks. The user's terminal is never resized.
//
// The program that starts on a terminal owns it: it switches to raw mode and the alternate
// screen, turns autowrap off, bracketed paste and the chosen keyboard protocol on, and puts
// all of that back when it ends, also on every signal whose default action would end it
// (SIGPIPE, SIGXCPU, SIGALRM, the user and real-time signals, a crash signal ...) unless the
// program ignores that signal: a byte string prepared in advance, written with write(2), then
// the signal again.
// SIGTSTP gives the terminal back until SIGCONT. Programs it starts run nested
// (VELDOR_CONSOLE_NESTED=1): they neither switch screens nor restore modes, start from a blank
// screen and draw it all; when such a child ends, the parent sets its modes again and redraws.
//
// Output is sent before every wait for input, before a child starts, at exit, and at least
// every 50 ms while a program writes without waiting.
//
// Hang-up: reading end of file or an I/O error from the terminal, or SIGHUP or SIGTERM (in
// nested programs too), means the user has gone. Nothing is ended in the signal handler: from
// then on a look at the input finds nothing, and the program's next wait for input (a read,
// or a wait with a timeout) throws TerminalGone, so that it leaves by a way of its own choosing
// with its work saved. A terminal that cannot be written any more is no longer drawn on,
// without an error. Further SIGHUP or SIGTERM signals are only noted (a shell that exits sends
// its jobs SIGHUP again), so that nothing typed is lost; SIGKILL still ends the program at once.
//
// Keys: the best protocol the terminal offers is found by a probe at start (overridden with
// VELDOR_KEYS=win32|kitty|modify|legacy); a lone ESC waits VELDOR_ESCDELAY ms (default 50).
// Colours: 24-bit when COLORTERM says truecolor or 24bit, else the 16 ANSI colours.

#include "platform/console_device.h"
#include "platform/key_decoder.h"
#include "platform/paste_queue.h"
#include "platform/process.h"
#include "platform/screen_buffer.h"
#include "platform/terminal_renderer.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace veldor::plat::con {

// There is no terminal to run on ("VELDOR needs a terminal").
class NoTerminal : public std::runtime_error {
public:
    NoTerminal() : std::runtime_error("VELDOR needs a terminal") {}
};

struct TerminalOptions {
    int fd = -1;          // a terminal already open (not closed by the device); -1: /dev/tty
    bool owner = true;    // false: nested in a VELDOR program on the same terminal
    bool signals = true;  // restore on fatal signals, resize on SIGWINCH
    std::optional<KeyTier> keys;       // none: the probe decides (the owner) or legacy
    std::optional<bool> synchronized;  // none: the probe decides (the owner) or off
    ColourMode colours = ColourMode::ansi16;
    int esc_delay_ms = 50;
    int probe_timeout_ms = 500;

    // VELDOR_CONSOLE_NESTED, VELDOR_KEYS, VELDOR_SYNC_OUTPUT, VELDOR_ESCDELAY and COLORTERM.
    // Throws BadConsoleSetting for a VELDOR_KEYS that names no protocol (empty: not set).
    static TerminalOptions from_environment();
};

class TerminalDevice final : public Device {
public:
    // Throws NoTerminal when there is no terminal.
    explicit TerminalDevice(TerminalOptions options = TerminalOptions::from_environment());
    ~TerminalDevice() override;
    TerminalDevice(const TerminalDevice&) = delete;
    TerminalDevice& operator=(const TerminalDevice&) = delete;

    // Device.
    Size buffer_size() const override { return screen_.size(); }
    bool set_buffer_size(Size size) override;
    Rect window() const override { return screen_.window(); }
    bool set_window(Rect window) override;
    Size largest_window() const override { return screen_.largest_window(); }
    Size terminal_size() const override { return terminal_; }
    void write_cells(int col, int row, std::span<const Cell> cells) override;
    void read_cells(int col, int row, std::span<Cell> cells) const override
    {
        screen_.read_cells(col, row, cells);
    }
    CursorState cursor() const override { return screen_.cursor(); }
    void set_cursor_position(int col, int row) override;
    void set_cursor_shape(int size, bool visible) override;
    int output_code_page() const override { return code_page_; }
    bool set_output_code_page(int code_page) override;
    void set_title(std::u16string_view title) override;
    std::uint32_t input_mode() const override { return input_mode_; }
    void set_input_mode(std::uint32_t mode) override;
    void beep() override;
    void flush() override;
    bool wait_input(int timeout_ms) override;
    std::optional<InputRecord> peek_input(std::size_t index = 0) const override;
    InputRecord read_input() override;
    void flush_input() override;
    std::optional<std::string> take_paste() override { return pastes_.take(); }
    bool lock_states_known() const override { return tier_ == KeyTier::win32; }
    bool ended() const override { return gone_ || hung_up_; }
    void hang_up() override;
    // Asks the terminal which font it uses (OSC 50), waiting as long as the start-up probe.
    std::optional<std::string> font() override;
    bool set_font(std::string_view name) override;

    KeyTier key_tier() const { return tier_; }
    // Whether this program owns the terminal (switched screens and modes), not nested.
    bool owner() const { return owner_; }
    bool synchronized_output() const { return synchronized_; }
    // Asks the terminal to put UTF-8 text on the system clipboard (OSC 52).
    void send_clipboard(std::string_view utf8);

    // Around a child program on the same terminal (installed as the process child hooks).
    void before_child();
    void after_child();

private:
    void set_raw_mode();
    void probe(const TerminalOptions& options);
    void await_answers(int timeout_ms);
    void apply_modes(bool first);
    std::string restore_sequence() const;
    std::string mouse_sequence(bool on) const;
    void write_out(std::string_view bytes);
    void maybe_flush();
    Frame frame() const;
    // One round of waiting up to `timeout_ms` (0: not at all; negative: for ever) for the
    // terminal or a signal, then reading and decoding what came.
    void pump(int timeout_ms);
    // Puts the terminal and the process back as they were before this device.
    void release();
    void read_terminal();
    void take_decoded();
    void handle_wakeups();
    void check_size(bool queue_record);

    int fd_ = -1;
    bool own_fd_ = false;
    bool owner_ = true;
    bool signals_ = false;
    bool gone_ = false;     // the terminal cannot be written
    bool hung_up_ = false;  // no input will come any more
    bool started_ = false;
    struct SavedModes;  // the terminal's settings before this device
    std::unique_ptr<SavedModes> saved_;
    int wake_read_ = -1;
    int wake_write_ = -1;

    Size terminal_;
    ScreenBuffer screen_;
    int code_page_ = 850;
    std::u16string title_;
    bool title_dirty_ = false;
    std::uint32_t input_mode_ = INPUT_PROCESSED | INPUT_LINE | INPUT_ECHO | INPUT_INSERT |
                                INPUT_QUICK_EDIT | INPUT_EXTENDED_FLAGS;
    std::optional<bool> mouse_on_;  // what the terminal was last told

    KeyTier tier_ = KeyTier::legacy;
    bool synchronized_ = false;
    TerminalRenderer renderer_;
    std::string out_;
    bool dirty_ = true;
    std::chrono::steady_clock::time_point last_flush_;

    KeyDecoder decoder_;
    std::deque<QueuedInput> queue_;
    PasteQueue pastes_;
    std::vector<TerminalReport> reports_;
    // How long the terminal has to answer a question.
    int answer_timeout_ms_ = 500;

    // Environment values replaced while a child runs, to put back after it.
    proc::SavedEnvironment saved_env_;
};

// The terminal device in use, or nullptr.
TerminalDevice* active_terminal();

// The sizes the terminal layer gives the programs: at least the classic 80 x 25.
Size at_least_classic(Size terminal);

}  // namespace veldor::plat::con

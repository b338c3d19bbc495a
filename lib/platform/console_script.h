#pragma once
// Headless console scripts.
//
// With VELDOR_CONSOLE=script:<file> a program runs on an in-memory console whose input comes
// from <file>, a UTF-8 text file with one item per line. Blank lines and lines starting with
// '#' are ignored; words are separated by blanks; names are not case-sensitive.
//
//   size 100 30        The console's size (default 80 x 25, at most 1000 x 1000). Only as the
//                      first item; every program of a chain reads it. Below 80 x 25 a program
//                      waits for a resize before it starts, as on a terminal that small.
//   F1                 Keys, several to a line: F1-F24, Enter, Esc, Tab, Backspace, Space,
//   Ctrl+Q Enter       Insert (Ins), Delete (Del), Home, End, PgUp, PgDn, Up, Down, Left,
//   Shift+F3 Alt+E     Right, Pause, CapsLock, NumLock, ScrollLock, Num0-Num9, NumMul,
//   Ctrl+Shift+Left    NumAdd, NumSub, NumDiv, NumDot, or one character. Prefixes Ctrl+,
//   Down*5             Alt+ and Shift+ add modifiers (a letter then names its key, so Ctrl+q
//                      is Ctrl+Q; other characters bring the Shift they need, so Ctrl+^ is
//                      Ctrl+Shift+6). A character alone is typed as it is ("A" is Shift+A).
//                      "*N" repeats a key N times (1 to 5000).
//   type Hello there   Types the rest of the line after "type " exactly as written.
//   click 10 5         Left click on column 10, row 5 (0-based cells, below 1000). Also
//   double-click 10 5  right-click and double-click.
//   paste "a\"b"       A terminal paste of the quoted text (escapes \" \\ \n \r \t); the
//                      program sees Ctrl+V and the text waits on the clipboard.
//   resize 100 30      The terminal is resized to 100 x 30 (at most 1000 x 1000) once the
//                      program has taken everything before this line, as a terminal's size
//                      change: the largest window becomes the new size (at least 80 x 25), the
//                      buffer stays, and a resize record is queued when the program's input
//                      mode asks for them (the programs' modes do).
//   wait 1000          1000 ms pass with no input (on the program's fake clock).
//   locks caps num     Lock states of the keys that follow (locks alone: all off).
//   snapshot [label]   The screen goes to VELDOR_SCREEN_DUMP once the program has taken
//                      everything before this line, pauses included, and asks for more.
//   hangup             The terminal hangs up once the program has taken everything before
//                      this line: a look at the input finds nothing from then on, and a
//                      wait for input throws TerminalGone, as on a terminal. The lines after
//                      it are left to the programs that come after this one.
//
// Keys typed while a program is busy may be read and dropped by its checks for an interrupt,
// so keys that answer what follows come after a pause. "wait", "snapshot" and then the keys
// work before any read: a blocking one, a timed one (the pause passes, the screen is taken,
// the key arrives within the one wait), or a look at what waits (which finds nothing until a
// wait has let the pause pass).
//
// No line may bring more than 10000 input records (a key is two, a press and a release), so
// that a short script cannot queue millions; a longer run of keys takes several lines.
//
// Reading continues across a chain of programs: the position is kept in <file>.pos, written
// when a program starts a child and when it ends. The program that starts the chain (no
// VELDOR_CONSOLE_NESTED in its environment) begins at the first line; its children go on
// where it stood. VELDOR_SCREEN_DUMP=<dump> receives, appended, the screen at each snapshot
// and at each program's end, every screen after a line "=== <program> snapshot <label> ===" or
// "=== <program> exit ===". A program that wants input after the last line ends with
// ScriptExhausted (also after a minute of timed waits with nothing left to read), which
// console_main reports on standard error.
//
// VELDOR_OVERDRAWS=<file> receives, appended, every text a program draws over other text while
// it lays out a screen (overdraw_finder.h), one line each after the program's name and the
// script line last read.

#include "platform/memory_device.h"
#include "platform/overdraw_finder.h"
#include "platform/process.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace veldor::plat::con {

// No real terminal is larger, so a script's sizes and cells stay below it.
constexpr int max_script_extent = 1000;
// The input records (and pauses) one line may bring: room for the longest entry typed in one
// line, far from what would fill memory.
constexpr std::size_t max_line_items = 10'000;

// A script line that cannot be read; the message names the line.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ScriptKey {
    std::uint16_t vk = 0;
    std::uint32_t mods = 0;  // STATE_SHIFT, STATE_LEFT_CTRL, STATE_LEFT_ALT
    int count = 1;
    bool operator==(const ScriptKey&) const = default;
};

struct ScriptLine {
    enum class Kind { keys, text, click, right_click, double_click, paste, resize, wait, locks,
                      snapshot, hangup };
    Kind kind = Kind::keys;
    int number = 0;  // in the file, from 1
    std::vector<ScriptKey> keys;
    std::string text;  // typed text, pasted text or snapshot label
    int x = 0;         // column, columns or milliseconds
    int y = 0;         // row or rows
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

struct Script {
    std::optional<Size> size;
    std::vector<ScriptLine> lines;
};

// Throws ScriptError for a line it cannot read.
Script parse_script(std::string_view text);

// How many items (input records and pauses) `line` brings to the device's queue, at most (a
// resize brings its record only to a program that asked for them).
std::size_t script_line_items(const ScriptLine& line);

// Queues what `line` brings on `device` (snapshot lines bring nothing); a resize also sets the
// largest window.
void queue_script_line(MemoryDevice& device, const ScriptLine& line);

// A console fed from a script file, drawing in memory.
class ScriptDevice final : public Device {
public:
    struct Options {
        std::string script;  // the script file
        std::string dump;    // the screen dump file; empty: none
        bool owner = true;   // starts the chain (reads from the first line)
        std::string program; // named in the dump
        std::string overdraws;  // the overdraw file; empty: none
    };
    // Throws ScriptError for a bad script and std::runtime_error for one that cannot be read.
    explicit ScriptDevice(Options options);
    // Writes the position and the last screen.
    ~ScriptDevice() override;
    ScriptDevice(const ScriptDevice&) = delete;
    ScriptDevice& operator=(const ScriptDevice&) = delete;

    Size buffer_size() const override { return memory_->buffer_size(); }
    bool set_buffer_size(Size size) override { return memory_->set_buffer_size(size); }
    Rect window() const override { return memory_->window(); }
    bool set_window(Rect window) override { return memory_->set_window(window); }
    Size largest_window() const override { return memory_->largest_window(); }
    void write_cells(int col, int row, std::span<const Cell> cells) override;
    void read_cells(int col, int row, std::span<Cell> cells) const override
    {
        memory_->read_cells(col, row, cells);
    }
    CursorState cursor() const override { return memory_->cursor(); }
    void set_cursor_position(int col, int row) override { memory_->set_cursor_position(col, row); }
    void set_cursor_shape(int size, bool visible) override
    {
        memory_->set_cursor_shape(size, visible);
    }
    int output_code_page() const override { return memory_->output_code_page(); }
    bool set_output_code_page(int code_page) override
    {
        return memory_->set_output_code_page(code_page);
    }
    void set_title(std::u16string_view title) override { memory_->set_title(title); }
    std::uint32_t input_mode() const override { return memory_->input_mode(); }
    void set_input_mode(std::uint32_t mode) override { memory_->set_input_mode(mode); }
    void beep() override { memory_->beep(); }
    void flush() override { memory_->flush(); }
    bool wait_input(int timeout_ms) override;
    std::optional<InputRecord> peek_input(std::size_t index = 0) const override;
    InputRecord read_input() override;
    void flush_input() override;
    std::optional<std::string> take_paste() override { return memory_->take_paste(); }
    bool lock_states_known() const override { return memory_->lock_states_known(); }
    bool ended() const override { return ended_ || hung_up_ || memory_->ended(); }
    // The lines already queued count as read: the next program of a chain goes on after them.
    void hang_up() override
    {
        hung_up_ = true;
        memory_->hang_up();
    }

    MemoryDevice& memory() { return *memory_; }
    // Where the next program goes on: the line and how many of its items were taken.
    std::pair<std::size_t, std::size_t> position() const;

    // Around a child program (installed as the process child hooks).
    void before_child();
    void after_child();

    // Timed waits allowed after the last line before the program is ended.
    static constexpr int idle_after_end_ms = 60'000;

private:
    struct Segment {
        std::size_t line;
        std::size_t items;
    };

    void refill();
    void go_to(std::size_t line, std::size_t taken);
    void dump(std::string_view heading) const;
    void save_position() const;
    void note_overdraws();
    std::string position_file() const { return options_.script + ".pos"; }

    Options options_;
    Script script_;
    std::unique_ptr<MemoryDevice> memory_;
    std::size_t next_line_ = 0;
    std::vector<Segment> segments_;  // lines whose items wait in the memory device
    int idle_after_end_ = 0;
    bool ended_ = false;  // the last line has been read and more input was wanted
    bool hung_up_ = false;  // a hangup line was reached
    proc::SavedEnvironment saved_env_;  // what a child's start changed
    std::optional<OverdrawFinder> overdraws_;  // with an overdraw file
};

}  // namespace veldor::plat::con

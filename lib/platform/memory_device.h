#pragma once
// A console held in memory, for tests and for headless runs. Its input is a script built up
// front (keys, mouse clicks, pastes, resizes and pauses); its clock is a fake one that moves
// only when a wait consumes a pause or times out, so timed behaviour runs instantly and the
// same way every time. The screen can be read back as text and attributes.

#include "platform/clock.h"
#include "platform/console_device.h"
#include "platform/key_layout.h"
#include "platform/paste_queue.h"
#include "platform/screen_buffer.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace veldor::plat::con {

// A read, or a wait without a timeout, found the script used up: the program wanted more
// input than the test gave it.
class ScriptExhausted : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class MemoryDevice final : public Device {
public:
    // The buffer and the window are `size`, which is also the largest window.
    explicit MemoryDevice(Size size = {80, 25});
    // Puts back the clock that was current at construction.
    ~MemoryDevice() override;
    MemoryDevice(const MemoryDevice&) = delete;
    MemoryDevice& operator=(const MemoryDevice&) = delete;

    // Device.
    Size buffer_size() const override { return screen_.size(); }
    bool set_buffer_size(Size size) override { return screen_.set_size(size); }
    Rect window() const override { return screen_.window(); }
    bool set_window(Rect window) override { return screen_.set_window(window); }
    Size largest_window() const override { return screen_.largest_window(); }
    void write_cells(int col, int row, std::span<const Cell> cells) override
    {
        screen_.write_cells(col, row, cells);
    }
    void read_cells(int col, int row, std::span<Cell> cells) const override
    {
        screen_.read_cells(col, row, cells);
    }
    CursorState cursor() const override { return screen_.cursor(); }
    void set_cursor_position(int col, int row) override { screen_.set_cursor_position(col, row); }
    void set_cursor_shape(int size, bool visible) override
    {
        screen_.set_cursor_shape(size, visible);
    }
    int output_code_page() const override { return code_page_; }
    bool set_output_code_page(int code_page) override;
    void set_title(std::u16string_view title) override { title_ = title; }
    std::uint32_t input_mode() const override { return input_mode_; }
    void set_input_mode(std::uint32_t mode) override { input_mode_ = mode; }
    void beep() override { ++beeps_; }
    void flush() override { ++flushes_; }
    bool wait_input(int timeout_ms) override;
    std::optional<InputRecord> peek_input(std::size_t index = 0) const override;
    InputRecord read_input() override;
    // Drops the records that wait now; those behind a pause have not arrived yet and stay.
    // A dropped paste's text goes with it.
    void flush_input() override;
    std::optional<std::string> take_paste() override { return pastes_.take(); }
    bool lock_states_known() const override { return lock_states_known_; }
    bool ended() const override { return ended_ || hung_up_; }
    void hang_up() override;
    std::optional<std::string> font() override { return font_; }
    bool set_font(std::string_view name) override
    {
        if (!font_)
            return false;
        font_ = std::string(name);
        return true;
    }
    // Lets programs set the font, as a terminal that answers for its font does, starting with
    // `name`; nothing (the default) keeps the font to the terminal.
    void allow_font_setting(std::optional<std::string> name) { font_ = std::move(name); }

    // Set-up.
    // The largest window the screen could show (start-up sizing is tested against it).
    void set_largest_window(Size size) { screen_.set_largest_window(size); }
    void set_lock_states_known(bool known) { lock_states_known_ = known; }
    // The clock installed while this device lives.
    FakeClock& fake_clock() { return clock_; }

    // Script builders. Each key builder queues a key-down and a key-up record whose characters
    // come from the US layout and whose code-page byte is that of the output code page when the
    // record is built (0 when the code page lacks the character).
    //
    // Types each character with the key (and Shift or Ctrl) that gives it; a character no key
    // gives arrives as VK_PACKET with scan code 0 (one pair per UTF-16 unit). '\n' types Enter
    // (character 13), as a person ends a line. Throws std::invalid_argument for invalid UTF-8.
    MemoryDevice& type(std::string_view utf8);
    // A key by virtual-key code with STATE_SHIFT, STATE_LEFT_CTRL, STATE_LEFT_ALT (or the right
    // ones) in `mods`; STATE_ENHANCED is added for enhanced keys. Throws std::invalid_argument
    // for a code no key has.
    MemoryDevice& key(std::uint16_t vk, std::uint32_t mods = 0);
    // Chords on the key that gives `c`: a letter in either case names its key without Shift;
    // any other character brings the Shift it needs ('^' is Shift+6). Throws
    // std::invalid_argument for a character that no key gives.
    MemoryDevice& ctrl(char c);
    MemoryDevice& alt(char c);
    MemoryDevice& ctrl_shift(char c);
    MemoryDevice& alt_shift(char c);
    MemoryDevice& ctrl_alt(char c);
    MemoryDevice& shift(std::uint16_t vk) { return key(vk, STATE_SHIFT); }
    // Left or right button pressed and released on a cell; a double click is press, release,
    // press flagged MOUSE_DOUBLE_CLICK, release.
    MemoryDevice& click(int col, int row);
    MemoryDevice& right_click(int col, int row);
    MemoryDevice& double_click(int col, int row);
    // A terminal paste: one Ctrl+V key-down record; reading it makes `utf8` available to
    // take_paste(), so pasted text never arrives as keys.
    MemoryDevice& paste(std::string_view utf8);
    MemoryDevice& resize(int cols, int rows);
    MemoryDevice& record(const InputRecord& r);
    // A pause of `ms` milliseconds before the records that follow arrive.
    MemoryDevice& idle(int ms);
    // Lock states reported by the records built from now on.
    MemoryDevice& set_locks(bool caps, bool num, bool scroll);
    // Where more input comes from once everything queued has been read: a wait (or a read)
    // that finds the queue used up calls it before it decides that nothing comes, so that a
    // script queued line by line goes on within the one wait, after a pause too.
    void set_refill(std::function<void()> refill) { refill_ = std::move(refill); }
    // Whether everything scripted has been read (pauses included).
    bool script_finished() const { return script_.empty(); }
    // Items (records and pauses) not yet read, and dropping the first `n` of them unread: a
    // headless run that resumes a script part-way through a line skips what an earlier
    // program took.
    std::size_t script_items() const { return script_.size(); }
    void drop_script_items(std::size_t n);

    // Snapshots. Rows are whole buffer rows; a NUL cell reads as a blank.
    std::vector<std::string> text() const;  // UTF-8, trailing blanks trimmed
    std::string row_text(int row) const;    // throws std::out_of_range outside the buffer
    std::vector<std::vector<std::uint16_t>> attrs() const;
    std::uint16_t attr_at(int col, int row) const;  // throws std::out_of_range
    Cell cell_at(int col, int row) const;           // throws std::out_of_range
    std::string title() const;                      // UTF-8
    int beeps() const { return beeps_; }
    int flushes() const { return flushes_; }

private:
    struct ScriptItem {
        QueuedInput input;
        int idle_ms = 0;  // a pause instead of a record when positive
    };

    void push(const InputRecord& r);
    KeyEvent key_event(const KeyLayoutRow& row, std::uint32_t mods) const;
    void push_key(const KeyLayoutRow& row, std::uint32_t mods);
    void push_chord(char c, std::uint32_t mods);
    void push_mouse(int col, int row, std::uint32_t buttons, std::uint32_t flags);

    ScreenBuffer screen_;
    int code_page_ = 850;
    std::u16string title_;
    // A fresh console's mode: line editing with echo, mouse and quick edit.
    std::uint32_t input_mode_ = INPUT_PROCESSED | INPUT_LINE | INPUT_ECHO | INPUT_MOUSE |
                                INPUT_INSERT | INPUT_QUICK_EDIT | INPUT_EXTENDED_FLAGS;
    int beeps_ = 0;
    int flushes_ = 0;
    bool lock_states_known_ = true;
    bool ended_ = false;  // a read found the script used up; scripting more clears it
    bool hung_up_ = false;  // the user left: no input comes any more
    std::optional<std::string> font_;
    std::uint32_t locks_ = 0;
    std::deque<ScriptItem> script_;
    std::function<void()> refill_;
    PasteQueue pastes_;
    FakeClock clock_;
    Clock* previous_clock_;
};

}  // namespace veldor::plat::con

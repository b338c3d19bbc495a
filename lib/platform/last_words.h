#pragma once
// A program on its own terminal draws on the alternate screen, which vanishes when the program
// ends; a console window would have kept it. So what the program wrote after the user's last
// key (a failure box, a fatal message, a closing report) is printed on the normal screen once
// the terminal is given back, where it stays. A screen the user has already seen and answered
// is not printed again.

#include "platform/console_device.h"

#include <string>
#include <vector>

namespace veldor::plat::con {

// The rows of the device's window as UTF-8, trailing blanks trimmed (a NUL cell reads as a
// blank).
std::vector<std::string> screen_text(const Device& screen);

// What to print when the program has ended: nothing when the screen `now` shows what it showed
// at the last key taken (`seen`); else the non-blank rows of `now`, each ended by a line feed.
std::string last_words(const std::vector<std::string>& seen, const std::vector<std::string>& now);

// Sits between a program and its console, passing everything on, and keeps what last_words
// needs: the screen at each input record the program takes, and the screen as it stood when
// the program decided to end.
class LastWordsWatch final : public Device {
public:
    explicit LastWordsWatch(Device& console) : console_(console) {}

    // The screen as it stands now is what the program leaves: later changes (windows closed
    // on the way out) are not its last words. Only the first call counts.
    void program_ends();
    // last_words of the screen at the last input taken and the screen the program leaves (the
    // screen now when program_ends was not called).
    std::string words() const;

    // Device.
    Size buffer_size() const override { return console_.buffer_size(); }
    bool set_buffer_size(Size size) override { return console_.set_buffer_size(size); }
    Rect window() const override { return console_.window(); }
    bool set_window(Rect window) override { return console_.set_window(window); }
    Size largest_window() const override { return console_.largest_window(); }
    Size terminal_size() const override { return console_.terminal_size(); }
    void write_cells(int col, int row, std::span<const Cell> cells) override
    {
        console_.write_cells(col, row, cells);
    }
    void read_cells(int col, int row, std::span<Cell> cells) const override
    {
        console_.read_cells(col, row, cells);
    }
    CursorState cursor() const override { return console_.cursor(); }
    void set_cursor_position(int col, int row) override { console_.set_cursor_position(col, row); }
    void set_cursor_shape(int size, bool visible) override
    {
        console_.set_cursor_shape(size, visible);
    }
    int output_code_page() const override { return console_.output_code_page(); }
    bool set_output_code_page(int code_page) override
    {
        return console_.set_output_code_page(code_page);
    }
    void set_title(std::u16string_view title) override { console_.set_title(title); }
    std::uint32_t input_mode() const override { return console_.input_mode(); }
    void set_input_mode(std::uint32_t mode) override { console_.set_input_mode(mode); }
    void beep() override { console_.beep(); }
    void flush() override { console_.flush(); }
    bool wait_input(int timeout_ms) override { return console_.wait_input(timeout_ms); }
    std::optional<InputRecord> peek_input(std::size_t index = 0) const override
    {
        return console_.peek_input(index);
    }
    InputRecord read_input() override;
    void flush_input() override { console_.flush_input(); }
    std::optional<std::string> take_paste() override { return console_.take_paste(); }
    bool lock_states_known() const override { return console_.lock_states_known(); }
    bool ended() const override { return console_.ended(); }
    void hang_up() override { console_.hang_up(); }

private:
    Device& console_;
    std::vector<std::string> seen_;
    std::optional<std::vector<std::string>> left_;
};

// The program has decided to end (ProgramExit calls this): when a LastWordsWatch is the
// installed device, what the screen shows now is what the program leaves.
void note_program_end();

}  // namespace veldor::plat::con

// The end-to-end tests' program: it opens the console as every program does, draws a bordered
// window and lists each input record it reads (key, mouse cell, resize, paste), so that a test
// can drive a real terminal or a script and read back what the program was given.
//
// F10, or Esc twice, ends it. F2 runs a second copy of it nested on the same console; F3
// copies a text to the clipboard.
//
// With --codes it reads through the key reader instead, and shows beside the records each call
// took the code it gave; F10 ends it. Macro slot 14 (Shift+F3) then holds "hi".

#include "console/key_reader.h"
#include "console/keyboard_macros.h"
#include "console/screen.h"
#include "console/text_window.h"
#include "platform/clipboard.h"
#include "platform/console_open.h"
#include "platform/key_layout.h"
#include "platform/process.h"
#include "platform/terminal_device.h"

#include <deque>
#include <span>
#include <vector>
#include <string>

namespace {

using namespace veldor;
using namespace veldor::plat::con;

// Builds the digits from the lowest up, putting each in front of the last: 31 gives F, then 1, so
// "1F". The loop tests at its end so that 0 still comes out as "0" and not as an empty string.
std::string hex(unsigned value)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    do {
        out.insert(out.begin(), digits[value & 15]);
        value >>= 4;
    } while (value != 0);
    return out;
}

// Each name carries its own "+", so a caller can put the key's name or "col=" straight after the
// result. The order is fixed as Ctrl, Alt, Shift, and no modifier gives an empty string.
std::string modifiers(std::uint32_t state)
{
    std::string out;
    if (state & STATE_CTRL)
        out += "Ctrl+";
    if (state & STATE_ALT)
        out += "Alt+";
    if (state & STATE_SHIFT)
        out += "Shift+";
    return out;
}

// The virtual key, character and byte are written in hex but the scan code in decimal, so a test
// that compares these lines has to expect both bases.
std::string describe_key(const KeyEvent& k)
{
    const KeyLayoutRow* row = key_by_vk(k.vk);
    // VK_PACKET is asked about first, so it shows as "char" whatever the layout table holds. A key
    // with no row in the table shows as "?" instead of following a null pointer.
    std::string name = k.vk == VK_PACKET ? "char" : row ? std::string(row->name) : "?";
    std::string out = "KEY " + modifiers(k.state) + name + " vk=" + hex(k.vk) +
                      " sc=" + std::to_string(k.scan) + " ch=" + hex(k.unicode) +
                      " b=" + hex(k.byte);
    // Lock and enhanced states go after the fixed fields, so the front of the line reads the same
    // whatever locks are on.
    if (k.state & STATE_ENHANCED)
        out += " enh";
    if (k.state & STATE_CAPS_LOCK)
        out += " caps";
    if (k.state & STATE_NUM_LOCK)
        out += " num";
    if (k.state & STATE_SCROLL_LOCK)
        out += " scroll";
    return out;
}

std::string describe_mouse(const MouseEvent& m)
{
    return "MOUSE " + modifiers(m.state) + "col=" + std::to_string(m.col) +
           " row=" + std::to_string(m.row) + " buttons=" + hex(m.buttons) +
           " flags=" + hex(m.flags);
}

// Pasted text as the console shows it: printable ASCII, anything else as '?'.
std::string shown(const std::string& cp1252)
{
    std::string out;
    // A carriage return becomes '|' and a line feed a NUL that is erased below, so "a\r\nb" shows
    // as "a|b". A NUL in the text itself has already become '?', so the erase takes out line feeds
    // only.
    for (char c : cp1252)
        out += (c >= 0x20 && c < 0x7F) ? c : (c == '\r' ? '|' : c == '\n' ? '\0' : '?');
    std::erase(out, '\0');
    return out;
}

// A scrolling list in a window over the whole screen. The lines are kept here because each new one
// repaints the list from the top.
class View {
public:
    // `footer`: the keys that do something in this mode.
    View(bool child, const char* footer)
    {
        const std::u16string title = child ? u" nested key view " : u" VELDOR key view ";
        window_open(window_, 0, 0, screen_cols - 1, screen_rows - 1, 0x1F, BORDER_DOUBLE, footer,
                    title);
        std::string header = "pid " + std::to_string(plat::proc::process_id());
        if (TerminalDevice* t = active_terminal())
            header += " keys " + std::string(key_tier_name(t->key_tier())) +
                      (t->lock_states_known() ? " locks" : "");
        else
            header += " headless";
        // The header is an ordinary first line, so it scrolls away once the list outgrows the
        // window.
        add(header);
    }

    void add(std::string line)
    {
        // One column on each side belongs to the border. A longer line is cut, not wrapped, so one
        // entry takes one row.
        const auto inner = static_cast<std::size_t>(window_.width() - 2);
        if (line.size() > inner)
            line.resize(inner);
        lines_.push_back(std::move(line));
        // The top and bottom rows are border too: a window 25 rows high keeps the latest 23 lines.
        while (lines_.size() > static_cast<std::size_t>(window_.height() - 2))
            lines_.pop_front();
        set_colour(window_.colour);
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            window_set_cursor(window_, 1, 1 + static_cast<int>(i));
            // After a scroll each row gets another line's text, and without clearing, the tail of
            // a longer one would stay behind a shorter one.
            clear_window_line(window_);
            // The line goes in as an argument, not as the format, because pasted text may hold a
            // '%'.
            window_printf(window_, "%s", lines_[i]);
        }
    }

private:
    TextWindow window_;
    std::deque<std::string> lines_;
};

// The console as the key reader sees it, keeping each record the reader takes.
class RecordingDevice final : public Device {
public:
    // Only a reference is kept, so the wrapped device must outlive this one.
    explicit RecordingDevice(Device& inner) : inner_(inner) {}

    // Grows with each read until the user of the class clears it.
    std::vector<InputRecord> taken;

    Size buffer_size() const override { return inner_.buffer_size(); }
    bool set_buffer_size(Size size) override { return inner_.set_buffer_size(size); }
    Rect window() const override { return inner_.window(); }
    bool set_window(Rect window) override { return inner_.set_window(window); }
    Size largest_window() const override { return inner_.largest_window(); }
    void write_cells(int col, int row, std::span<const Cell> cells) override
    {
        inner_.write_cells(col, row, cells);
    }
    void read_cells(int col, int row, std::span<Cell> cells) const override
    {
        inner_.read_cells(col, row, cells);
    }
    CursorState cursor() const override { return inner_.cursor(); }
    void set_cursor_position(int col, int row) override { inner_.set_cursor_position(col, row); }
    void set_cursor_shape(int size, bool visible) override
    {
        inner_.set_cursor_shape(size, visible);
    }
    int output_code_page() const override { return inner_.output_code_page(); }
    bool set_output_code_page(int code_page) override
    {
        return inner_.set_output_code_page(code_page);
    }
    void set_title(std::u16string_view title) override { inner_.set_title(title); }
    std::uint32_t input_mode() const override { return inner_.input_mode(); }
    void set_input_mode(std::uint32_t mode) override { inner_.set_input_mode(mode); }
    void beep() override { inner_.beep(); }
    void flush() override { inner_.flush(); }
    bool wait_input(int timeout_ms) override { return inner_.wait_input(timeout_ms); }
    // Peeking is not recorded: the record is still waiting, and would be listed twice once it is
    // read.
    std::optional<InputRecord> peek_input(std::size_t index) const override
    {
        return inner_.peek_input(index);
    }
    InputRecord read_input() override
    {
        taken.push_back(inner_.read_input());
        return taken.back();
    }
    void flush_input() override { inner_.flush_input(); }
    std::optional<std::string> take_paste() override { return inner_.take_paste(); }
    bool lock_states_known() const override { return inner_.lock_states_known(); }
    void hang_up() override { inner_.hang_up(); }

private:
    Device& inner_;
};

std::string describe(const InputRecord& r)
{
    switch (r.kind) {
    case InputRecord::Kind::key: return describe_key(r.key);
    case InputRecord::Kind::mouse: return describe_mouse(r.mouse);
    case InputRecord::Kind::resize:
        return "RESIZE " + std::to_string(r.resize.cols) + "x" + std::to_string(r.resize.rows);
    }
    return {};
}

int run_codes()
{
    console_init();
    View view(false, " F10: end ");
    macro_table[14] = {'h', 'i', 0};
    // Taken before the recorder is installed, since device() is what the recorder must forward to
    // and what has to be put back at the end.
    Device& console = device();
    RecordingDevice recording(console);
    set_device(&recording);
    // The console goes back in before the recorder goes, however the run ends.
    struct Reinstall {
        Device* console;
        ~Reinstall() { set_device(console); }
    } reinstall{&console};
    for (;;) {
        // Emptied before each call, so that the records listed belong to the code shown after
        // them. If a call takes no record, only its CODE line is added.
        recording.taken.clear();
        const KeyCode code = get_key(0, 0);
        bool f10 = false;
        for (const InputRecord& r : recording.taken) {
            // Key releases are taken by the reader as well but would only clutter the list.
            if (r.kind == InputRecord::Kind::key && !r.key.down)
                continue;
            view.add(describe(r));
            f10 = f10 || (r.kind == InputRecord::Kind::key && r.key.vk == VK_F10);
        }
        view.add("CODE " + std::to_string(code));
        // Looked at after the CODE line is added, so the code that F10 itself gave is still shown
        // before the program ends.
        if (f10)
            return 0;
    }
}

// F2 and F3 act only on their own, so that their chords can be shown like any other key.
constexpr std::uint32_t plain_mask = STATE_CTRL | STATE_ALT | STATE_SHIFT;

int run(bool child)
{
    console_init();
    View view(child, " F10 or Esc Esc: end  F2: nested copy  F3: copy ");
    bool last_was_esc = false;
    for (;;) {
        const InputRecord r = device().read_input();
        switch (r.kind) {
        case InputRecord::Kind::resize:
            view.add("RESIZE " + std::to_string(r.resize.cols) + "x" +
                     std::to_string(r.resize.rows));
            break;
        case InputRecord::Kind::mouse:
            if (r.mouse.buttons != 0 || r.mouse.flags != 0)
                view.add(describe_mouse(r.mouse));
            break;
        case InputRecord::Kind::key: {
            // Releases are dropped before last_was_esc is touched, so letting go of Esc between
            // two presses does not break the pair. Mouse and resize records leave it alone too.
            if (!r.key.down)
                break;
            view.add(describe_key(r.key));
            if (r.key.vk == VK_F10)
                return 0;
            if (r.key.vk == VK_ESCAPE && last_was_esc)
                return 0;
            // Set only after the test above; set earlier, a single Esc would end the program. Any
            // other key press resets it, so Esc, A, Esc goes on.
            last_was_esc = r.key.vk == VK_ESCAPE;
            // Ctrl+Alt+V is left out and stays an ordinary key, while Shift makes no difference.
            // An empty text shows as PASTE "", and no text at all as PASTE none.
            if (r.key.vk == 'V' && (r.key.state & STATE_CTRL) && !(r.key.state & STATE_ALT)) {
                const auto text = plat::clip::paste_text();
                view.add(text ? "PASTE \"" + shown(*text) + "\"" : "PASTE none");
            } else if (r.key.vk == VK_F2 && !child && !(r.key.state & plain_mask)) {
                const std::string self = plat::proc::module_path();
                // The quotes keep a program path with blanks in one piece. "--child" reaches main
                // as argv[1], and a child ignores F2, so the nesting stops at one level. This copy
                // reads no input until the child has ended.
                const int code = plat::proc::spawn_wait(self, {"\"" + self + "\"", "--child"});
                view.add("CHILD ENDED " + std::to_string(code));
            } else if (r.key.vk == VK_F3 && !(r.key.state & plain_mask)) {
                plat::clip::copy_text("copied by the key view");
                view.add("COPIED");
            }
            break;
        }
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // With no argument the mode is empty, and that, like any unknown word, runs the ordinary
    // top-level view.
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--codes")
        return console_main(run_codes);
    const bool child = mode == "--child";
    return console_main([child] { return run(child); });
}

#pragma once
// The console as the programs use it: a screen buffer of character cells, a window on it, a
// cursor, an output code page, a title, and a queue of input records (keys, mouse, resizes).
// Cells are stored wide (UTF-16 character and attribute); 8-bit text is converted through the
// output code page on the way in.
//
// Attributes use the classic console bit order: foreground blue 1, green 2, red 4, bright 8;
// the background the same shifted left by 4.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace veldor::plat::con {

struct Cell {
    char16_t ch = u' ';
    std::uint16_t attr = 0x07;
    bool operator==(const Cell&) const = default;
};

struct Size {
    int cols = 0;
    int rows = 0;
    bool operator==(const Size&) const = default;
};

// A rectangle of cells, every edge inclusive.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    bool operator==(const Rect&) const = default;
};

struct CursorState {
    int col = 0;
    int row = 0;
    int size = 25;  // per cent of the cell, 1..100
    bool visible = true;
    bool operator==(const CursorState&) const = default;
};

// Control-key state bits of key and mouse records.
constexpr std::uint32_t STATE_RIGHT_ALT = 0x0001;
constexpr std::uint32_t STATE_LEFT_ALT = 0x0002;
constexpr std::uint32_t STATE_RIGHT_CTRL = 0x0004;
constexpr std::uint32_t STATE_LEFT_CTRL = 0x0008;
constexpr std::uint32_t STATE_SHIFT = 0x0010;
constexpr std::uint32_t STATE_NUM_LOCK = 0x0020;
constexpr std::uint32_t STATE_SCROLL_LOCK = 0x0040;
constexpr std::uint32_t STATE_CAPS_LOCK = 0x0080;
constexpr std::uint32_t STATE_ENHANCED = 0x0100;
constexpr std::uint32_t STATE_ALT = STATE_LEFT_ALT | STATE_RIGHT_ALT;
constexpr std::uint32_t STATE_CTRL = STATE_LEFT_CTRL | STATE_RIGHT_CTRL;
constexpr std::uint32_t STATE_LOCKS = STATE_NUM_LOCK | STATE_SCROLL_LOCK | STATE_CAPS_LOCK;

// Mouse buttons and event flags.
constexpr std::uint32_t MOUSE_LEFT = 0x0001;
constexpr std::uint32_t MOUSE_RIGHT = 0x0002;
constexpr std::uint32_t MOUSE_MIDDLE = 0x0004;
constexpr std::uint32_t MOUSE_MOVED = 0x0001;
constexpr std::uint32_t MOUSE_DOUBLE_CLICK = 0x0002;
constexpr std::uint32_t MOUSE_WHEELED = 0x0004;

// Input mode bits.
constexpr std::uint32_t INPUT_PROCESSED = 0x0001;
constexpr std::uint32_t INPUT_LINE = 0x0002;
constexpr std::uint32_t INPUT_ECHO = 0x0004;
constexpr std::uint32_t INPUT_WINDOW = 0x0008;
constexpr std::uint32_t INPUT_MOUSE = 0x0010;
constexpr std::uint32_t INPUT_INSERT = 0x0020;
constexpr std::uint32_t INPUT_QUICK_EDIT = 0x0040;
constexpr std::uint32_t INPUT_EXTENDED_FLAGS = 0x0080;

struct KeyEvent {
    bool down = true;
    std::uint16_t repeat = 1;
    std::uint16_t vk = 0;     // virtual-key code
    std::uint16_t scan = 0;   // US-layout scan code
    char16_t unicode = 0;     // the character the key gives, 0 for none
    std::uint8_t byte = 0;    // the same in the output code page, 0 for none
    std::uint32_t state = 0;  // STATE_ bits
    bool operator==(const KeyEvent&) const = default;
};

struct MouseEvent {
    int col = 0;
    int row = 0;
    std::uint32_t buttons = 0;  // MOUSE_LEFT ... held during the event
    std::uint32_t flags = 0;    // MOUSE_MOVED, MOUSE_DOUBLE_CLICK, MOUSE_WHEELED
    std::uint32_t state = 0;    // STATE_ bits
    bool operator==(const MouseEvent&) const = default;
};

struct InputRecord {
    enum class Kind { key, mouse, resize };
    Kind kind = Kind::key;
    KeyEvent key;
    MouseEvent mouse;
    Size resize;
    bool operator==(const InputRecord&) const = default;
};

class Device {
public:
    virtual ~Device() = default;

    // Screen buffer and window.
    virtual Size buffer_size() const = 0;
    // Refused (false) when the window would no longer fit in the buffer.
    virtual bool set_buffer_size(Size size) = 0;
    virtual Rect window() const = 0;
    // Refused when the window leaves the buffer or exceeds the largest window.
    virtual bool set_window(Rect window) = 0;
    virtual Size largest_window() const = 0;
    // The size of the screen the user looks at. A terminal's own size may be smaller than the
    // buffer it shows (the buffer is never smaller than 80 x 25); a console held in memory
    // shows its window.
    virtual Size terminal_size() const
    {
        const Rect shown = window();
        return {shown.width(), shown.height()};
    }

    // Cells. Writes and reads are clipped to the buffer's row; nothing outside it changes.
    virtual void write_cells(int col, int row, std::span<const Cell> cells) = 0;
    virtual void read_cells(int col, int row, std::span<Cell> cells) const = 0;
    // Writes 8-bit characters in one attribute, converted through the output code page.
    void write_bytes(int col, int row, std::string_view bytes, std::uint16_t attr);

    // Cursor.
    virtual CursorState cursor() const = 0;
    virtual void set_cursor_position(int col, int row) = 0;
    virtual void set_cursor_shape(int size, bool visible) = 0;

    // Output code page: 437, 850 or 1252; anything else is refused.
    virtual int output_code_page() const = 0;
    virtual bool set_output_code_page(int code_page) = 0;

    virtual void set_title(std::u16string_view title) = 0;
    virtual std::uint32_t input_mode() const = 0;
    virtual void set_input_mode(std::uint32_t mode) = 0;
    virtual void beep() = 0;
    // Sends everything drawn so far to the screen.
    virtual void flush() = 0;

    // Input. `wait_input` returns true as soon as a record waits, false when `timeout_ms`
    // passed without one (a negative timeout waits for ever).
    virtual bool wait_input(int timeout_ms) = 0;
    // The record `index` places from the front, without taking it; none when fewer wait.
    virtual std::optional<InputRecord> peek_input(std::size_t index = 0) const = 0;
    // Takes the first record, waiting for one.
    virtual InputRecord read_input() = 0;
    virtual void flush_input() = 0;
    // Text of a terminal paste not yet taken by the clipboard (UTF-8), oldest first.
    virtual std::optional<std::string> take_paste() = 0;
    // Whether key records report Caps, Num and Scroll Lock truly.
    virtual bool lock_states_known() const = 0;
    // Whether the console has gone: the terminal hung up (TerminalGone), or a script ran out of
    // input (ScriptExhausted; until more input is scripted). Such a console keeps what it last
    // showed: nothing is tidied away on it while the program unwinds.
    virtual bool ended() const { return false; }
    // The user leaves where a program can do nothing else (a leaving key at the wait for a
    // larger window): from here on the console is a terminal that hung up. What waits is
    // dropped, nothing more is read, and the next wait for input throws TerminalGone, so that
    // the program goes its own way out for a hang-up, its work kept.
    virtual void hang_up() = 0;

    // The font of a terminal that lets programs set it: the name it reports. Nothing where the
    // terminal keeps its font to its own settings (most do).
    virtual std::optional<std::string> font() { return std::nullopt; }
    // Asks the terminal for the font `name` (an Xft pattern, "xft:Face:size=14"); false where
    // programs cannot set it.
    virtual bool set_font(std::string_view name)
    {
        static_cast<void>(name);
        return false;
    }
};

// The terminal hung up (or a headless script's hangup line was reached): the program waited
// for input that cannot come.
class TerminalGone : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An environment variable that chooses how the console works (VELDOR_CONSOLE, VELDOR_KEYS)
// holds a value it cannot take; the message names the variable and the value.
class BadConsoleSetting : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The device the programs draw on and read from. Throws std::logic_error when none is set.
Device& device();
// Installs the device (not owned; nullptr removes it).
void set_device(Device* d);
// The installed device, or nullptr when none is (for services that work without a console).
Device* installed_device();

}  // namespace veldor::plat::con

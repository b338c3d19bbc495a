/*
 * Maps between keys, scan codes and characters for a US-style keyboard, with one constant table
 * behind every lookup. The searches by virtual key, by scan code and by character all scan that
 * table from the top and return the first match, so row order is part of the behaviour. Going the
 * other way, a row and a modifier state yield a character, and from that a complete key event with
 * its code-page byte. Characters can also be turned into events without the table, as VK_PACKET
 * events holding UTF-16 units.
 */
#include "platform/key_layout.h"

#include "platform/code_pages.h"

#include <array>
#include <string>

namespace veldor::plat::con {

namespace {

// Backs the names of the letter rows: each is a one-character view into this constant, so it stays
// valid for the whole run.
constexpr std::string_view letter_names = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// A key of the main block. Keys without a Ctrl character give none with Ctrl; Ctrl+Shift gives
// a character only where the key has its own (Ctrl+Shift+6 and Ctrl+Shift+- for 30 and 31).
constexpr KeyLayoutRow key(std::uint16_t vk, std::uint16_t scan, std::string_view name,
                           char16_t plain = 0, char16_t shifted = 0, char16_t ctrl = 0,
                           char16_t ctrl_shift = 0)
{
    // The values are positional, and a character of 0 means that the combination gives none. Caps
    // Lock is off for these rows, so it leaves digits and punctuation alone.
    return {vk, scan, false, false, NumLockPad::any, plain, shifted, ctrl, ctrl_shift, name};
}

// Letters follow Caps Lock and give the control characters 1-26 with Ctrl, Shift or not.
constexpr KeyLayoutRow letter(char upper, std::uint16_t scan)
{
    // 'A' is 0x41, which gives 1, and 'Z' is 0x5A, which gives 26. The arithmetic here and below
    // holds only for uppercase ASCII letters.
    const auto control = static_cast<char16_t>(upper - 0x40);
    return {static_cast<std::uint16_t>(upper),
            scan,
            false,
            true,
            NumLockPad::any,
            static_cast<char16_t>(upper + 0x20),
            static_cast<char16_t>(upper),
            control,
            control,
            letter_names.substr(static_cast<std::size_t>(upper - 'A'), 1)};
}

constexpr KeyLayoutRow enhanced(std::uint16_t vk, std::uint16_t scan, std::string_view name,
                                char16_t plain = 0, char16_t shifted = 0, char16_t ctrl = 0)
{
    // The enhanced flag is what separates keys sharing a scan code: 53 is "/" without it and
    // "Keypad /" with it. Ctrl+Shift gives no character for these rows.
    return {vk, scan, true, false, NumLockPad::any, plain, shifted, ctrl, 0, name};
}

// The keypad's digit keys with Num Lock on: the digit alone, nothing with Shift or Ctrl.
constexpr KeyLayoutRow pad_on(std::uint16_t vk, std::uint16_t scan, std::string_view name,
                              char16_t ch)
{
    return {vk, scan, false, false, NumLockPad::on, ch, 0, 0, 0, name};
}

// The same keys with Num Lock off: navigation keys that give no character.
constexpr KeyLayoutRow pad_off(std::uint16_t vk, std::uint16_t scan, std::string_view name)
{
    return {vk, scan, false, false, NumLockPad::off, 0, 0, 0, 0, name};
}

// Order matters, because the lookups stop at the first match. The main Enter must stay above
// Keypad Enter and the grey cursor block above the pad_off rows, or VK_RETURN and VK_HOME would
// resolve to the keypad.
constexpr auto rows = std::to_array<KeyLayoutRow>({
    // Main block, in scan-code order.
    key(VK_ESCAPE, 1, "Esc", 27, 27, 27),
    key('1', 2, "1", '1', '!'),
    key('2', 3, "2", '2', '@'),  // Ctrl+Shift+2 gives NUL, which a record cannot tell from none
    key('3', 4, "3", '3', '#'),
    key('4', 5, "4", '4', '$'),
    key('5', 6, "5", '5', '%'),
    key('6', 7, "6", '6', '^', 0, 30),
    key('7', 8, "7", '7', '&'),
    key('8', 9, "8", '8', '*'),
    key('9', 10, "9", '9', '('),
    key('0', 11, "0", '0', ')'),
    key(VK_OEM_MINUS, 12, "-", '-', '_', 0, 31),
    key(VK_OEM_PLUS, 13, "=", '=', '+'),
    key(VK_BACK, 14, "Backspace", 8, 8, 127),
    key(VK_TAB, 15, "Tab", 9, 9),
    letter('Q', 16),
    letter('W', 17),
    letter('E', 18),
    letter('R', 19),
    letter('T', 20),
    letter('Y', 21),
    letter('U', 22),
    letter('I', 23),
    letter('O', 24),
    letter('P', 25),
    key(VK_OEM_4, 26, "[", '[', '{', 27),
    key(VK_OEM_6, 27, "]", ']', '}', 29),
    key(VK_RETURN, 28, "Enter", 13, 13, 10),
    key(VK_CONTROL, 29, "Ctrl"),
    letter('A', 30),
    letter('S', 31),
    letter('D', 32),
    letter('F', 33),
    letter('G', 34),
    letter('H', 35),
    letter('J', 36),
    letter('K', 37),
    letter('L', 38),
    key(VK_OEM_1, 39, ";", ';', ':'),
    key(VK_OEM_7, 40, "'", '\'', '"'),
    key(VK_OEM_3, 41, "`", '`', '~'),
    key(VK_SHIFT, 42, "Shift"),
    key(VK_OEM_5, 43, "\\", '\\', '|', 28),
    letter('Z', 44),
    letter('X', 45),
    letter('C', 46),
    letter('V', 47),
    letter('B', 48),
    letter('N', 49),
    letter('M', 50),
    key(VK_OEM_COMMA, 51, ",", ',', '<'),
    key(VK_OEM_PERIOD, 52, ".", '.', '>'),
    key(VK_OEM_2, 53, "/", '/', '?'),
    key(VK_MENU, 56, "Alt"),
    key(VK_SPACE, 57, "Space", ' ', ' ', ' '),
    key(VK_CAPITAL, 58, "Caps Lock"),

    // Function keys. F13-F24 have the scan codes the system gives them.
    key(VK_F1, 59, "F1"),
    key(VK_F2, 60, "F2"),
    key(VK_F3, 61, "F3"),
    key(VK_F4, 62, "F4"),
    key(VK_F5, 63, "F5"),
    key(VK_F6, 64, "F6"),
    key(VK_F7, 65, "F7"),
    key(VK_F8, 66, "F8"),
    key(VK_F9, 67, "F9"),
    key(VK_F10, 68, "F10"),
    key(VK_F11, 87, "F11"),
    key(VK_F12, 88, "F12"),
    key(VK_F13, 100, "F13"),
    key(VK_F14, 101, "F14"),
    key(VK_F15, 102, "F15"),
    key(VK_F16, 103, "F16"),
    key(VK_F17, 104, "F17"),
    key(VK_F18, 105, "F18"),
    key(VK_F19, 106, "F19"),
    key(VK_F20, 107, "F20"),
    key(VK_F21, 108, "F21"),
    key(VK_F22, 109, "F22"),
    key(VK_F23, 110, "F23"),
    key(VK_F24, 118, "F24"),

    // Lock keys and Pause. Num Lock shares its scan code with Pause and is told apart by the
    // enhanced flag, as the system reports them.
    enhanced(VK_NUMLOCK, 69, "Num Lock"),
    key(VK_SCROLL, 70, "Scroll Lock"),
    key(VK_PAUSE, 69, "Pause"),

    // The grey cursor block.
    enhanced(VK_INSERT, 82, "Insert"),
    enhanced(VK_DELETE, 83, "Delete"),
    enhanced(VK_HOME, 71, "Home"),
    enhanced(VK_END, 79, "End"),
    enhanced(VK_PRIOR, 73, "Page Up"),
    enhanced(VK_NEXT, 81, "Page Down"),
    enhanced(VK_UP, 72, "Up"),
    enhanced(VK_LEFT, 75, "Left"),
    enhanced(VK_DOWN, 80, "Down"),
    enhanced(VK_RIGHT, 77, "Right"),

    // The keypad. Its operators give their character whatever Num Lock says.
    key(VK_MULTIPLY, 55, "Keypad *", '*', '*'),
    key(VK_SUBTRACT, 74, "Keypad -", '-', '-'),
    key(VK_ADD, 78, "Keypad +", '+', '+'),
    enhanced(VK_DIVIDE, 53, "Keypad /", '/', '/'),
    pad_on(VK_NUMPAD7, 71, "Keypad 7", '7'),
    pad_on(VK_NUMPAD8, 72, "Keypad 8", '8'),
    pad_on(VK_NUMPAD9, 73, "Keypad 9", '9'),
    pad_on(VK_NUMPAD4, 75, "Keypad 4", '4'),
    pad_on(VK_NUMPAD5, 76, "Keypad 5", '5'),
    pad_on(VK_NUMPAD6, 77, "Keypad 6", '6'),
    pad_on(VK_NUMPAD1, 79, "Keypad 1", '1'),
    pad_on(VK_NUMPAD2, 80, "Keypad 2", '2'),
    pad_on(VK_NUMPAD3, 81, "Keypad 3", '3'),
    pad_on(VK_NUMPAD0, 82, "Keypad 0", '0'),
    pad_on(VK_DECIMAL, 83, "Keypad .", '.'),
    pad_off(VK_HOME, 71, "Keypad Home"),
    pad_off(VK_UP, 72, "Keypad Up"),
    pad_off(VK_PRIOR, 73, "Keypad Page Up"),
    pad_off(VK_LEFT, 75, "Keypad Left"),
    pad_off(VK_CLEAR, 76, "Keypad 5"),
    pad_off(VK_RIGHT, 77, "Keypad Right"),
    pad_off(VK_END, 79, "Keypad End"),
    pad_off(VK_DOWN, 80, "Keypad Down"),
    pad_off(VK_NEXT, 81, "Keypad Page Down"),
    pad_off(VK_INSERT, 82, "Keypad Insert"),
    pad_off(VK_DELETE, 83, "Keypad Delete"),

    // Second copies, found by scan code but never preferred.
    enhanced(VK_RETURN, 28, "Keypad Enter", 13, 13, 10),
    key(VK_SHIFT, 54, "Right Shift"),
    enhanced(VK_CONTROL, 29, "Right Ctrl"),
    enhanced(VK_MENU, 56, "Right Alt"),
});

}  // namespace

// The span and the row pointers returned below refer to this constant table, so callers own
// nothing and may keep them.
std::span<const KeyLayoutRow> key_layout() { return rows; }

const KeyLayoutRow* key_by_vk(std::uint16_t vk)
{
    // A virtual key with several rows gives the topmost: VK_HOME finds the grey Home, not Keypad
    // Home. VK_CLEAR has only its pad_off row, so that one is returned whatever Num Lock says.
    for (const KeyLayoutRow& row : rows)
        if (row.vk == vk)
            return &row;
    return nullptr;
}

const KeyLayoutRow* key_by_scan(std::uint16_t scan, bool enhanced, bool num_lock)
{
    // Excluding the opposite pad state, instead of requiring the matching one, lets rows marked
    // any pass both ways. Scan code 71 without the enhanced flag gives Keypad 7 with Num Lock on
    // and Keypad Home with it off; with the flag it gives Home in both cases.
    const NumLockPad wrong_pad = num_lock ? NumLockPad::off : NumLockPad::on;
    for (const KeyLayoutRow& row : rows)
        if (row.scan == scan && row.enhanced == enhanced && row.pad != wrong_pad)
            return &row;
    return nullptr;
}

std::optional<KeyStroke> key_for_character(char16_t ch)
{
    // Zero marks an empty slot in the rows, so without this check it would match the first one,
    // Ctrl+Shift on Esc.
    if (ch == 0)
        return std::nullopt;
    // Row order outranks the number of modifiers: '*' gives Shift+8, since that row comes before
    // Keypad *. Likewise 8 gives Backspace, not Ctrl+H, and 10 gives Ctrl+Enter, not Ctrl+J. The
    // strokes assume Caps Lock is off.
    for (const KeyLayoutRow& row : rows) {
        if (row.plain == ch)
            return KeyStroke{&row, 0};
        if (row.shifted == ch)
            return KeyStroke{&row, STATE_SHIFT};
        if (row.ctrl == ch)
            return KeyStroke{&row, STATE_LEFT_CTRL};
        if (row.ctrl_shift == ch)
            return KeyStroke{&row, STATE_LEFT_CTRL | STATE_SHIFT};
    }
    return std::nullopt;
}

char16_t keyboard_character(const KeyLayoutRow& row, std::uint32_t state)
{
    const bool ctrl = (state & STATE_CTRL) != 0;
    const bool alt = (state & STATE_ALT) != 0;
    const bool shift = (state & STATE_SHIFT) != 0;
    // Ctrl and Alt together give no character, while Alt alone leaves the character as it is.
    if (ctrl && alt)
        return 0;
    if (ctrl)
        return shift ? row.ctrl_shift : row.ctrl;
    // Caps Lock inverts Shift, but only on rows that follow it: with both on, the A key gives 'a'
    // and the 1 key still gives '!'.
    const bool upper = shift != (row.caps_lock && (state & STATE_CAPS_LOCK) != 0);
    return upper ? row.shifted : row.plain;
}

KeyEvent key_event_for(const KeyLayoutRow& row, std::uint32_t state, int code_page)
{
    KeyEvent k;
    k.vk = row.vk;
    k.scan = row.scan;
    // The enhanced flag comes from the row, so callers need to pass only modifiers and lock
    // states. It is added but not cleared if the caller's state already has it.
    k.state = state | (row.enhanced ? STATE_ENHANCED : 0);
    k.unicode = keyboard_character(row, k.state);
    // A character that the code page cannot represent keeps its unicode value and gets byte 0.
    if (k.unicode != 0)
        k.byte = cp::from_unicode(code_page, k.unicode).value_or(0);
    return k;
}

std::vector<KeyEvent> packet_events(char32_t ch, std::uint32_t state, int code_page)
{
    std::u16string units;
    // Characters above 0xFFFF need a surrogate pair, high half first. For 0x1F600 the offset is
    // 0xF600: its upper bits, 0x3D, give 0xD83D and its low ten bits, 0x200, give 0xDE00. Values
    // above 0x10FFFF match neither branch and produce an empty list.
    if (ch > 0xFFFF && ch <= 0x10FFFF) {
        units.push_back(static_cast<char16_t>(0xD800 + ((ch - 0x10000) >> 10)));
        units.push_back(static_cast<char16_t>(0xDC00 + ((ch - 0x10000) & 0x3FF)));
    } else if (ch <= 0xFFFF) {
        units.push_back(static_cast<char16_t>(ch));
    }
    std::vector<KeyEvent> events;
    // One event per UTF-16 unit, so a surrogate pair becomes two events that must be delivered in
    // this order. The byte is looked up for each unit by itself, and the scan code keeps its
    // KeyEvent default.
    for (char16_t unit : units) {
        KeyEvent k;
        k.vk = VK_PACKET;
        k.unicode = unit;
        k.byte = cp::from_unicode(code_page, unit).value_or(0);
        k.state = state;
        events.push_back(k);
    }
    return events;
}

}  // namespace veldor::plat::con

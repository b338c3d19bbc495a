#pragma once
// The keys of a US keyboard as key records describe them: virtual-key code, set-1 scan code,
// the enhanced flag, and the character each key gives with Shift, Ctrl and the lock keys. One
// table serves both the scripted test device, which builds key records from it, and the
// terminal, which turns escape sequences back into the records a console would deliver.

#include "platform/console_device.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace veldor::plat::con {

// Virtual-key codes, with the classic console's values. Digits and letters are their upper-case
// ASCII codes ('0'-'9', 'A'-'Z').
constexpr std::uint16_t VK_BACK = 0x08;
constexpr std::uint16_t VK_TAB = 0x09;
constexpr std::uint16_t VK_CLEAR = 0x0C;  // keypad 5 with Num Lock off
constexpr std::uint16_t VK_RETURN = 0x0D;
constexpr std::uint16_t VK_SHIFT = 0x10;
constexpr std::uint16_t VK_CONTROL = 0x11;
constexpr std::uint16_t VK_MENU = 0x12;  // Alt
constexpr std::uint16_t VK_PAUSE = 0x13;
constexpr std::uint16_t VK_CAPITAL = 0x14;
constexpr std::uint16_t VK_ESCAPE = 0x1B;
constexpr std::uint16_t VK_SPACE = 0x20;
constexpr std::uint16_t VK_PRIOR = 0x21;  // Page Up
constexpr std::uint16_t VK_NEXT = 0x22;   // Page Down
constexpr std::uint16_t VK_END = 0x23;
constexpr std::uint16_t VK_HOME = 0x24;
constexpr std::uint16_t VK_LEFT = 0x25;
constexpr std::uint16_t VK_UP = 0x26;
constexpr std::uint16_t VK_RIGHT = 0x27;
constexpr std::uint16_t VK_DOWN = 0x28;
constexpr std::uint16_t VK_INSERT = 0x2D;
constexpr std::uint16_t VK_DELETE = 0x2E;
constexpr std::uint16_t VK_NUMPAD0 = 0x60;
constexpr std::uint16_t VK_NUMPAD1 = 0x61;
constexpr std::uint16_t VK_NUMPAD2 = 0x62;
constexpr std::uint16_t VK_NUMPAD3 = 0x63;
constexpr std::uint16_t VK_NUMPAD4 = 0x64;
constexpr std::uint16_t VK_NUMPAD5 = 0x65;
constexpr std::uint16_t VK_NUMPAD6 = 0x66;
constexpr std::uint16_t VK_NUMPAD7 = 0x67;
constexpr std::uint16_t VK_NUMPAD8 = 0x68;
constexpr std::uint16_t VK_NUMPAD9 = 0x69;
constexpr std::uint16_t VK_MULTIPLY = 0x6A;
constexpr std::uint16_t VK_ADD = 0x6B;
constexpr std::uint16_t VK_SUBTRACT = 0x6D;
constexpr std::uint16_t VK_DECIMAL = 0x6E;
constexpr std::uint16_t VK_DIVIDE = 0x6F;
constexpr std::uint16_t VK_F1 = 0x70;
constexpr std::uint16_t VK_F2 = 0x71;
constexpr std::uint16_t VK_F3 = 0x72;
constexpr std::uint16_t VK_F4 = 0x73;
constexpr std::uint16_t VK_F5 = 0x74;
constexpr std::uint16_t VK_F6 = 0x75;
constexpr std::uint16_t VK_F7 = 0x76;
constexpr std::uint16_t VK_F8 = 0x77;
constexpr std::uint16_t VK_F9 = 0x78;
constexpr std::uint16_t VK_F10 = 0x79;
constexpr std::uint16_t VK_F11 = 0x7A;
constexpr std::uint16_t VK_F12 = 0x7B;
constexpr std::uint16_t VK_F13 = 0x7C;
constexpr std::uint16_t VK_F14 = 0x7D;
constexpr std::uint16_t VK_F15 = 0x7E;
constexpr std::uint16_t VK_F16 = 0x7F;
constexpr std::uint16_t VK_F17 = 0x80;
constexpr std::uint16_t VK_F18 = 0x81;
constexpr std::uint16_t VK_F19 = 0x82;
constexpr std::uint16_t VK_F20 = 0x83;
constexpr std::uint16_t VK_F21 = 0x84;
constexpr std::uint16_t VK_F22 = 0x85;
constexpr std::uint16_t VK_F23 = 0x86;
constexpr std::uint16_t VK_F24 = 0x87;
constexpr std::uint16_t VK_NUMLOCK = 0x90;
constexpr std::uint16_t VK_SCROLL = 0x91;
constexpr std::uint16_t VK_OEM_1 = 0xBA;       // ; :
constexpr std::uint16_t VK_OEM_PLUS = 0xBB;    // = +
constexpr std::uint16_t VK_OEM_COMMA = 0xBC;   // , <
constexpr std::uint16_t VK_OEM_MINUS = 0xBD;   // - _
constexpr std::uint16_t VK_OEM_PERIOD = 0xBE;  // . >
constexpr std::uint16_t VK_OEM_2 = 0xBF;       // / ?
constexpr std::uint16_t VK_OEM_3 = 0xC0;       // ` ~
constexpr std::uint16_t VK_OEM_4 = 0xDB;       // [ {
constexpr std::uint16_t VK_OEM_5 = 0xDC;       // \ |
constexpr std::uint16_t VK_OEM_6 = 0xDD;       // ] }
constexpr std::uint16_t VK_OEM_7 = 0xDE;       // ' "
constexpr std::uint16_t VK_PACKET = 0xE7;      // a character that no key gives

// Which Num Lock state a keypad row belongs to: the keypad's digit keys are VK_NUMPADn and
// VK_DECIMAL with Num Lock on, and Home, Up ... Delete (not enhanced, no character) with it off.
enum class NumLockPad : std::uint8_t { any, on, off };

struct KeyLayoutRow {
    std::uint16_t vk = 0;
    std::uint16_t scan = 0;     // set-1 scan code
    bool enhanced = false;      // grey cursor block, keypad Enter and /, right Ctrl and Alt
    bool caps_lock = false;     // Caps Lock swaps the plain and shifted characters (letters)
    NumLockPad pad = NumLockPad::any;
    // The characters the key gives; 0 for none.
    char16_t plain = 0;
    char16_t shifted = 0;
    char16_t ctrl = 0;
    char16_t ctrl_shift = 0;
    std::string_view name;  // as printed on the key ("F1", "Keypad 7", "Right Ctrl")
};

// Every row, main keys first (the rows the lookups prefer), then the grey block, the keypad,
// and the second copies of Enter, Ctrl, Alt and Shift.
std::span<const KeyLayoutRow> key_layout();

// The first row with virtual-key code `vk`: for Home and the arrows the grey cursor block, for
// Enter, Ctrl, Alt and Shift the main keys. None for codes that no key has.
const KeyLayoutRow* key_by_vk(std::uint16_t vk);

// The row for a scan code. The keypad's digit keys depend on Num Lock.
const KeyLayoutRow* key_by_scan(std::uint16_t scan, bool enhanced, bool num_lock);

// A key that gives a character, and the modifiers it needs (STATE_SHIFT, STATE_LEFT_CTRL),
// assuming no lock key is on.
struct KeyStroke {
    const KeyLayoutRow* row = nullptr;
    std::uint32_t mods = 0;
};
// The first key in table order that gives `ch` (so a main key before a keypad key), with the
// fewest modifiers on that key; none for a character that no key gives (and for 0, which
// stands for "no character").
std::optional<KeyStroke> key_for_character(char16_t ch);

// The character `row` gives under `state` (STATE_ bits): Ctrl with Alt gives none; Ctrl picks
// the Ctrl columns; otherwise Shift picks the shifted character, and Caps Lock inverts that for
// letters. Alt alone changes nothing.
char16_t keyboard_character(const KeyLayoutRow& row, std::uint32_t state);

// The key-down record a console gives for `row` under `state` (STATE_ bits, STATE_ENHANCED
// added for enhanced keys): its character from keyboard_character and that character's byte
// in `code_page` (0 when the code page lacks it).
KeyEvent key_event_for(const KeyLayoutRow& row, std::uint32_t state, int code_page);

// The key-down records a console gives for a character that comes from no key (VK_PACKET, scan
// code 0) under `state`: one per UTF-16 unit, so two for a character beyond U+FFFF, each with
// its byte in `code_page` (0 when the code page lacks it); none beyond U+10FFFF.
std::vector<KeyEvent> packet_events(char32_t ch, std::uint32_t state, int code_page);

}  // namespace veldor::plat::con

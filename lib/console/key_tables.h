#pragma once
// The key reader's tables: which key gives which code or character under which modifiers.
// Keys are named by their place on a US keyboard (their scan codes).

#include <cstdint>
#include <span>
#include <string_view>

namespace veldor::key_tables {

// Scan codes of the keys the tables name.
inline constexpr int SCAN_ESCAPE = 1;
inline constexpr int SCAN_DIGIT_1 = 2;   // 2..10 are 1..9
inline constexpr int SCAN_DIGIT_0 = 11;
inline constexpr int SCAN_MINUS = 12;
inline constexpr int SCAN_EQUALS = 13;
inline constexpr int SCAN_BACKSPACE = 14;
inline constexpr int SCAN_ENTER = 28;
inline constexpr int SCAN_COMMA = 51;
inline constexpr int SCAN_FULL_STOP = 52;
inline constexpr int SCAN_SLASH = 53;
inline constexpr int SCAN_KEYPAD_STAR = 55;
inline constexpr int SCAN_KEYPAD_MINUS = 74;
inline constexpr int SCAN_KEYPAD_PLUS = 78;
inline constexpr int SCAN_DELETE = 83;
inline constexpr int SCAN_V = 47;

// The modifier and lock keys, whose own presses the key reader skips.
bool is_modifier_scan(int scan);
// The letter ('A'..'Z') on the key with this scan code, or 0.
char letter_of_scan(int scan);

// Modifiers of one key press.
struct Mods {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool caps = false;
};

// Caps-lock correction: the character of a punctuation or digit key by virtual-key code,
// US or UK, shifted or not; 0 for other keys.
int caps_lock_character(int vk, bool uk, bool shift);

// A dead key that starts an accent (1..13), or 0: Ctrl with the key (Shift as given).
int dead_key_state_for(int scan, bool shift);
// The accented character the letter `c` gives under a dead-key state, or 0.
char32_t dead_key_result(int state, int c);

// A character-producing table row: a letter, its small and capital character.
struct LetterChar {
    char letter;
    char32_t small;
    char32_t capital;
    int occurrence = 0;  // which slot of the character, where it has two
};
// Circumflex and grave entry: with Alt+Ctrl, and with Alt.
std::span<const LetterChar> grave_letters();
std::span<const LetterChar> circumflex_letters();
// Greek entry: plain, with Alt+Ctrl (tonos), with Alt (dialytika).
std::span<const LetterChar> greek_letters();
std::span<const LetterChar> greek_tonos_letters();
std::span<const LetterChar> greek_dialytika_letters();
// Alt+Ctrl letters (acute accents).
std::span<const LetterChar> acute_letters();
// Alt letters that give characters.
std::span<const LetterChar> alt_letters();
const LetterChar* find_letter(std::span<const LetterChar> table, char letter);

// What Alt and a letter give outside Greek and circumflex entry: the menus' hot keys.
int alt_letter_key(char letter);

// The code of an Alt letter that gives no character, of an Alt+Shift letter; 0 for none.
int alt_letter_code(char letter);
int alt_shift_letter_code(char letter);

// The result of a function key under the modifiers, as the key reader acts on it.
struct FunctionKeyAction {
    enum class Kind { none, code, slot, record_macro, repeat_macro };
    Kind kind = Kind::none;
    int value = 0;
};
// `swap` exchanges F9 and F11.
FunctionKeyAction function_key_action(int scan, const Mods& mods, bool swap);

// The code of a cursor or editing key (Home .. Ins) under the modifiers; 0 for other keys.
int cursor_key_code(int scan, const Mods& mods);

// The code of an Alt+digit on the top row, 0 for none; Alt+1 and Alt+2 act instead.
int alt_digit_code(int scan);

}  // namespace veldor::key_tables

#pragma once
// The characters the key reader produces for accented, Greek and special letters depend on the
// code page: each is read from a keyboard character slot that set_codepage_tables fills for
// the code page in use (2000 standing for 16-bit unicode editing).

#include <array>
#include <cstdint>

namespace veldor {

inline constexpr int KEYBOARD_SLOTS = 268;
inline constexpr int UNICODE_EDITING = 2000;

// The character each slot stands for (a unicode value), and the value it gives now.
extern const std::array<char32_t, KEYBOARD_SLOTS> keyboard_slot_chars;
inline std::array<int, KEYBOARD_SLOTS> keyboard_chars;

// What Alt+Shift with each letter A..Z gives, ended by 0; menus test keys against it.
inline std::array<std::uint16_t, 27> alt_shift_letter_chars;

// The value of the slot standing for `ch`; `occurrence` 1 picks a second slot of the same
// character (the sharp s and D with stroke have two). 0 for a character without a slot.
int keyboard_char(char32_t ch, int occurrence = 0);

// Sets the slots for 437, 850 or UNICODE_EDITING and rebuilds alt_shift_letter_chars; 1252
// leaves the slots as they are.
void set_codepage_tables(int code_page);

// The slots and alt_shift_letter_chars as they are before set_codepage_tables is first called.
void reset_keyboard_chars();

}  // namespace veldor

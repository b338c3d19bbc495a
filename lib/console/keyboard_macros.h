#pragma once
// Keyboard macros on the function keys (48 slots), repeated play, and the switches of Greek and
// circumflex/grave entry, as the key reader calls them.

#include "console/key_codes.h"

#include <array>
#include <cstdint>

namespace veldor {

inline constexpr int MACRO_SLOTS = 48;
inline constexpr int MACRO_SLOT_KEYS = 100;  // 99 keys and the terminating 0

using MacroSlot = std::array<std::uint16_t, MACRO_SLOT_KEYS>;

// Slots 0-11 Alt+F1..F12, 12-23 Shift+F1..F12, 24-35 Alt+Shift+F1..F12, 36-47
// Ctrl+Shift+F1..F12. Each holds its keys ended by 0; an empty slot starts with 0.
inline std::array<MacroSlot, MACRO_SLOTS> macro_table{};
inline std::int32_t macro_recording = 0;
inline std::int32_t macro_slot = 0;
inline std::int32_t macro_length = 0;
// Plays still to come after the first, and of which slot.
inline std::int32_t repeat_count = 0;
inline std::int32_t repeat_slot = 0;
inline std::int32_t greek_mode = 0;
inline std::int32_t diacritic_mode = 0;

void reset_keyboard_macros();

// Appends `key` to the slot being recorded (while it holds fewer than 99 keys); returns it.
KeyCode macro_record_key(KeyCode key);
// Starts a recording after asking for the macro key, or stops the running one.
void macro_record_start();
// Rewrites the recording's status line and puts the cursor back at (col, row).
void show_macro_recording(int col, int row);
// The slot to play, or a value above 47 for none.
int ask_macro_repeat();
// The new state of Greek entry and of circumflex/grave entry.
int greek_mode_notice(int current);
int diacritic_mode_notice(int current);

}  // namespace veldor

#pragma once
// Every program reads the keyboard and the mouse through get_key: one KeyCode per call, from
// keys already queued (macros, pasted text, inserted markup) or from the console's input,
// composing accented, Greek and special characters on the way.

#include "console/key_codes.h"
#include "console/program_hooks.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace veldor {

// Keys queued for the following calls; at most KEY_BUFFER_SIZE - 1 of them.
inline constexpr std::size_t KEY_BUFFER_SIZE = 3005;
inline std::u16string key_buffer;

// Paste being delivered: the 8-bit clipboard copy or its 16-bit conversion, with read positions,
// and the rest of a replacement code not yet delivered.
inline std::int32_t paste_active = 0;
inline std::string paste_text;
inline std::size_t paste_pos = 0;
inline std::u16string paste_wide_text;
inline std::size_t paste_wide_pos = 0;
inline std::string paste_pending;

// 0, or the diacritic (1..13) chosen by the last dead key.
inline std::int32_t dead_key_state = 0;
inline std::int32_t scan_code = 0;
// The cell of the last left click.
inline std::int16_t mouse_col = 0;
inline std::int16_t mouse_row = 0;
// Seconds since 1970 of the last save, for the idle save.
inline std::int64_t last_save_time = 0;

inline constexpr std::array<const char*, 14> diacritic_names = {
    "x",     "circumflex", "cedilla/ogonek", "umlaut",     "acute",
    "grave", "caron",      "macron",         "ring",       "tilde",
    "stroke/slash", "dot above", "double acute", "brieve"};

// Puts the key reader's state back to its start.
void reset_key_reader();

// While set, a change of the screen's size is also given as the key KEY_RESIZE (once the
// screens have drawn themselves again), to a caller whose drawing depends on where the bottom
// rows are; others never see it.
inline bool resize_key_wanted = false;

// The next key. `wide`: characters as unicode values, pasted text as 16-bit characters, dead
// keys active. `plain`: circumflex/grave entry off for this call (menus).
KeyCode get_key(int wide, int plain);

// get_key for a wait that any key ends: a key press that gives get_key nothing in its mode (a
// character the code page lacks, read as bytes) gives 0 instead of being passed over.
KeyCode get_any_key(int wide = 0, int plain = 0);

// A wait for one key ("Press any key", a box's message): the next key as get_any_key gives it,
// so that any key the user presses ends the wait. A change of the terminal's size meanwhile
// answers nothing, and what the wait shows stays on the screen, its prompt in view
// (KeyWaitOnResize, screen_redraw.h), instead of the screens beneath it drawing themselves over
// it; they do so at the next key read after the wait.
KeyCode await_key(int wide = 0, int plain = 0);

// A wait at a notice that comes up by itself while the user types on (a warning once an entry
// is stored): a key of `answers` (those the notice asks for: Esc, Enter, F1 ...) or a click is
// taken and returned as get_key gives it. Any other key ends the wait as well but stays where
// it waits, for what reads keys next to take in its own way (the next entry begins with it),
// and 0 is returned. A resize answers nothing, as at await_key.
KeyCode await_notice_key(std::span<const KeyCode> answers);

// Appends keys to the queue when they all fit before its terminator; false (nothing queued)
// when they do not.
bool queue_keys(std::u16string_view keys);
// Puts keys in front of the queue, so that they are the next ones read, when they all fit as
// queue_keys requires; false (nothing queued) when they do not.
bool push_keys_front(std::u16string_view keys);

// Scan code x 256 + character of a waiting key press, without taking it; 0 when none waits.
// A press that gives no byte (a character the code page lacks) is taken and passed over, as a
// read of bytes would pass it over.
int key_waiting();

// For a wait that any key ends: the key press waiting on the console, taken, as await_key gives
// it, or 0 for one that gives no byte (a character the code page lacks); none when no key waits.
std::optional<KeyCode> take_key_press();

struct MousePosition {
    std::int16_t col = 0;
    std::int16_t row = 0;
};
// Keyboard services: 0 waits for a key (scan code x 256 + character; with `position`, a left
// click gives -1 and a right click -2 with the cell stored), a wait as await_key's through a
// resize; 1 peeks; 2 gives the shift state of the last key of service 0.
int query_keyboard(int service, MousePosition* position = nullptr);

// 1 when a key press waits, 2 when a click with the left or right button waits, else 0. A press
// the read passes over is taken away: a modifier alone and, unless the read is `wide`, a
// character the code page lacks (it gives no byte).
int input_waiting(int wide = 0);

}  // namespace veldor

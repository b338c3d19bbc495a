#include "console/keyboard_macros.h"

namespace veldor {

void reset_keyboard_macros()
{
    macro_table = {};
    macro_recording = macro_slot = macro_length = 0;
    repeat_count = repeat_slot = 0;
    greek_mode = diacritic_mode = 0;
}

// Recording, the repeat question and the mode notices come with the menus and prompts they
// use; until then no recording runs, nothing is repeated and the modes switch silently.
KeyCode macro_record_key(KeyCode key) { return key; }

void macro_record_start() {}

void show_macro_recording(int /*col*/, int /*row*/) {}

int ask_macro_repeat() { return MACRO_SLOTS; }

int greek_mode_notice(int current) { return current ? 0 : 1; }

int diacritic_mode_notice(int current) { return current ? 0 : 1; }

}  // namespace veldor

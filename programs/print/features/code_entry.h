#pragma once
// Typing the code bytes of a replacement code, an initializer or a code-text setting in the
// code notation: from the keyboard, or for the initializers also from a text file, with a
// warning (and the choice to edit again) when the text does not read back as typed.
//
// A code string is written into the code store at the side's code pointer, which the caller
// has put at the free position; the caller then moves the free position behind it.

#include "codes/replacement_codes.h"

#include <string>
#include <string_view>

namespace veldor {

inline constexpr int PRINTER_SIDE = 0;
inline constexpr int WP_SIDE = 1;

// The keyboard takes this many characters where no size is given.
inline constexpr int CODE_ENTRY_SIZE = 20'000;

// Replaces the codes of one side of `record` by what the user enters, with the explanation
// from `screen_row` and the edit line five rows below it. A `size` above 0 offers the choice
// of keyboard or file and limits the keyboard to `size` characters. 0 (also when the user
// left without a change), or -1 when the store has no room for the codes ("Memory full").
int enter_code_string(std::string_view prompt, ReplacementCode& record, int side,
                      int screen_row, bool start_empty, int size);

// Re-enters one side of row `row_index`, starting from its codes: they are copied to the free
// position first, and the free position ends one byte behind the new codes. 0 or -1.
int edit_code_side(std::string_view prompt, int row_index, int side, int screen_row);

// The codes of one side (from row 4; empty to start with when `is_new`) and then the number
// of characters they print as (row 11; nothing typed is 0). 0 or -1.
int enter_codes_and_length(std::string_view prompt, ReplacementCode& record, int side,
                           bool is_new);

// Edits a setting held as bytes in the notation, with the explanation on top: the bytes
// change only when the edited text stands for at most `limit` of them ("Entry exceeds maximum
// length" otherwise).
void edit_code_text(std::string_view prompt, std::string& value, int limit);

}  // namespace veldor

#pragma once
// The two smallest pieces every writer of the output engine shares: a character to whichever
// target the output goes to, and the indentation in front of a heading level.

#include "platform/files.h"

#include <cstdint>

namespace veldor {

// The level of the last indentation row written from IND_TABLE; the line writers end the
// line with the matching END_TABLE row.
inline std::int16_t last_indent_level = 0;

void reset_output_target();

// To the screen when the output goes there, else to the stream (none: the printer).
void put_output_char(int c, plat::fs::Stream* stream);
// A byte of the output on the screen, in `colour`, showing the character it prints as; one that
// would stand on the prompt's row goes to the top of the next screen page.
void put_screen_char(char c, std::uint16_t colour);
// The same for a character a code stands for.
void put_screen_character(char16_t c, std::uint16_t colour);

// Emits the indentation of heading level `level` (none below 0) as pending text at level `cur`
// with wrap-over `wrap`: with IND_CODE 1 row `level` of IND_TABLE, else HEAD_INDENT x level
// copies of space_text (empty when that would reach 3,004 bytes).
void indent_level(int level, plat::fs::Stream* out, int cur, int wrap);

}  // namespace veldor

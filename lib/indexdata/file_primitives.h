#pragma once
// The building blocks of the binary files (little-endian numbers and counted strings with no
// other framing) and the line reader of the one-item-per-line text files.

#include "platform/files.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

// One entry's text and its terminator: the size of every entry buffer.
inline constexpr int ENTRY_BUFFER_SIZE = 3005;
// The longest line the line reader keeps.
inline constexpr int MAX_LINE_CHARS = ENTRY_BUFFER_SIZE - 1;

// Writes a 16-bit length and the text's bytes (no terminator). Returns the length, or -1 when
// either part was not written whole or the text is longer than a 16-bit length can say.
int write_counted_string(plat::fs::File& file, std::string_view text);
// Writes a 16-bit byte count, the 16-bit characters and a 16-bit terminator (the count
// includes the terminator). Returns the count, or -1.
int write_counted_wstring(plat::fs::File& file, std::u16string_view text);

// Reads a counted string into `text`, refusing lengths that are negative or would not leave
// room for a terminator in a buffer of `max` bytes (at most max - 2 characters). Returns the
// length, or -1 with `text` empty.
int read_counted_string(plat::fs::File& file, std::string& text, int max);
// Reads a counted string (up to an entry's size); `destination` changes only on success.
void read_counted_string_to(plat::fs::File& file, std::string& destination);
// Reads a wide counted string of at most ENTRY_BUFFER_SIZE bytes. Counts that are negative,
// odd or too large are refused (-1). The text ends at its stored terminator. Returns the count.
int read_counted_wstring(plat::fs::File& file, std::u16string& text);

// Little-endian numbers; a reader gives `fallback` when the file has too few bytes left (the
// bytes that were there are consumed).
std::int16_t read_i16(plat::fs::File& file, std::int16_t fallback);
std::int32_t read_i32(plat::fs::File& file, std::int32_t fallback);
std::int64_t read_i64(plat::fs::File& file, std::int64_t fallback);
bool write_i16(plat::fs::File& file, std::int16_t value);
bool write_i32(plat::fs::File& file, std::int32_t value);
bool write_i64(plat::fs::File& file, std::int64_t value);

// Reads the next non-empty line. CR and LF end a line; Ctrl-Z or the end of the file ends the
// text; other control characters are dropped (TAB kept when `keep_tab`). At most
// MAX_LINE_CHARS characters are kept. Returns the line's full length (above MAX_LINE_CHARS
// when it was cut), or -1 at the end of the text with `line` untouched.
int read_file_line(std::string& line, plat::fs::Stream& stream, bool keep_tab);

// How read_text_line found its line: none at the end of the text, cut_short for a last line
// without a line end.
enum class LineEnd { none, complete, cut_short };
// Reads one line of a positional text file (one record a line) without its line end, keeping
// at most `max` - 1 bytes. The rest of a longer line is passed over, so that the next read
// starts at the next line and the file's lines keep their places.
LineEnd read_text_line(plat::fs::Stream& stream, std::string& line, std::size_t max);

}  // namespace veldor

#pragma once
// The building blocks of the binary files (little-endian numbers and counted strings with no
// other framing) and the line reader of the one-item-per-line text files.

#include "platform/files.h"

#include <concepts>
#include <cstdint>
#include <type_traits>
#include <optional>
#include <string>
#include <string_view>

namespace veldor {

// One entry's text and its terminator: the size of every entry buffer.
inline constexpr int ENTRY_BUFFER_SIZE = 3005;
// The longest line the line reader keeps.
inline constexpr int MAX_LINE_CHARS = ENTRY_BUFFER_SIZE - 1;

// The little-endian bytes of `value` at `bytes`, and a number back from such bytes: for
// records assembled in memory (batch headers in a write window).
template <std::integral T>
void store_le(void* bytes, T value)
{
    using U = std::make_unsigned_t<T>;
    auto* out = static_cast<unsigned char*>(bytes);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out[i] = static_cast<unsigned char>(static_cast<U>(value) >> (8 * i));
}
template <std::integral T>
T load_le(const void* bytes)
{
    using U = std::make_unsigned_t<T>;
    const auto* in = static_cast<const unsigned char*>(bytes);
    U value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value = static_cast<U>(value | static_cast<U>(static_cast<U>(in[i]) << (8 * i)));
    return static_cast<T>(value);
}

// Little-endian numbers: every number of every binary file goes through these. A reader gives
// nothing when fewer bytes than the number's size were left (those bytes are consumed); a
// writer gives false when the number was not written whole.
std::optional<std::int16_t> read_i16(plat::fs::File& file);
std::optional<std::int32_t> read_i32(plat::fs::File& file);
std::optional<std::int64_t> read_i64(plat::fs::File& file);
// The same, giving `fallback` for a short read.
std::int16_t read_i16(plat::fs::File& file, std::int16_t fallback);
std::int32_t read_i32(plat::fs::File& file, std::int32_t fallback);
std::int64_t read_i64(plat::fs::File& file, std::int64_t fallback);
bool write_i16(plat::fs::File& file, std::int16_t value);
bool write_i32(plat::fs::File& file, std::int32_t value);
bool write_i64(plat::fs::File& file, std::int64_t value);
// Moves past `count` bytes. False for a negative count (nothing moves) and when fewer bytes
// were left (the file is then at its end).
bool skip(plat::fs::File& file, std::int64_t count);

// Writes a 16-bit length and the text's bytes (no terminator). A text that a reader with a
// buffer of `max` bytes would refuse (longer than max - 2) is refused before anything is
// written. Returns the length, or -1 when refused or either part was not written whole.
int write_counted_string(plat::fs::File& file, std::string_view text,
                         int max = ENTRY_BUFFER_SIZE);
// Writes a 16-bit byte count, the 16-bit characters and a 16-bit terminator (the count
// includes the terminator). A text whose count the reader would refuse (above
// ENTRY_BUFFER_SIZE) is refused before anything is written. Returns the count, or -1.
int write_counted_wstring(plat::fs::File& file, std::u16string_view text);

// Reads a counted string into `text`, refusing lengths that are negative or would not leave
// room for a terminator in a buffer of `max` bytes (at most max - 2 characters). A refused
// length that is not negative is skipped with its text, so the next field reads right.
// Returns the length, or -1 with `text` empty.
int read_counted_string(plat::fs::File& file, std::string& text, int max);
// Reads a counted string (up to an entry's size); `destination` changes only on success.
void read_counted_string_to(plat::fs::File& file, std::string& destination);
// The same for a destination of `size` bytes: a longer text is cut to size - 1 characters,
// and a text ends at its first NUL. False when nothing was taken.
bool read_counted_string_to(plat::fs::File& file, std::string& destination, std::size_t size);
// Reads a wide counted string into `out`, an array of `size` characters: at most size - 1 of
// them and the terminator. False (`out` unchanged) when it could not be read.
bool read_counted_wstring_to(plat::fs::File& file, std::uint16_t* out, std::size_t size);
// Reads a wide counted string of at most ENTRY_BUFFER_SIZE bytes. Counts that are negative,
// odd or too large are refused (-1); one that is not negative is skipped with its bytes. The
// text ends at its stored terminator. Returns the count.
int read_counted_wstring(plat::fs::File& file, std::u16string& text);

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

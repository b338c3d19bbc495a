/*
 * Moves numbers, counted strings and text lines between memory and files. The numbers go through
 * write_le and read_le, and the counted strings use the same pair for their 16-bit length. The
 * string readers gather the bytes apart and hand them over only when all have arrived. read_length
 * passes over a refused length together with its bytes, so a run of fields stays in step; a
 * negative length gives no distance to pass over, and the file then stands just after the length
 * field.
 */
#include "indexdata/file_primitives.h"

#include <algorithm>
#include <array>
#include <limits>
#include <type_traits>

namespace veldor {

namespace {

using plat::fs::File;

template <typename T>
bool write_le(File& file, T value)
{
    std::array<unsigned char, sizeof(T)> bytes;
    store_le(bytes.data(), value);
    return file.write(bytes.data(), bytes.size()) == static_cast<long>(bytes.size());
}

template <typename T>
std::optional<T> read_le(File& file)
{
    std::array<unsigned char, sizeof(T)> bytes;
    if (file.read(bytes.data(), bytes.size()) != static_cast<long>(bytes.size()))
        return std::nullopt;
    return load_le<T>(bytes.data());
}

// Reads a 16-bit length field. A length `accepted` refuses is skipped with its bytes when it
// is not negative, so that the next field reads right; nothing is given then.
template <typename Accepted>
std::optional<std::size_t> read_length(File& file, Accepted accepted)
{
    const auto length = read_i16(file);
    if (!length || *length < 0)
        return std::nullopt;
    // With a `max` of 255, read_counted_string refuses 254, and the file moves 254 bytes on to the
    // next field. The result of skip is not needed, as the read fails either way.
    if (!accepted(*length)) {
        skip(file, *length);
        return std::nullopt;
    }
    return static_cast<std::size_t>(*length);
}

// The string has its full `count` size even after a short read, so its contents count only when
// this returns true.
bool read_bytes(File& file, std::string& bytes, std::size_t count)
{
    bytes.assign(count, '\0');
    return file.read(bytes.data(), count) == static_cast<long>(count);
}

constexpr int ctrl_z = 26;

}  // namespace

std::optional<std::int16_t> read_i16(File& file) { return read_le<std::int16_t>(file); }
std::optional<std::int32_t> read_i32(File& file) { return read_le<std::int32_t>(file); }
std::optional<std::int64_t> read_i64(File& file) { return read_le<std::int64_t>(file); }
std::int16_t read_i16(File& file, std::int16_t fallback)
{
    return read_i16(file).value_or(fallback);
}
std::int32_t read_i32(File& file, std::int32_t fallback)
{
    return read_i32(file).value_or(fallback);
}
std::int64_t read_i64(File& file, std::int64_t fallback)
{
    return read_i64(file).value_or(fallback);
}
bool write_i16(File& file, std::int16_t value) { return write_le(file, value); }
bool write_i32(File& file, std::int32_t value) { return write_le(file, value); }
bool write_i64(File& file, std::int64_t value) { return write_le(file, value); }

bool skip(File& file, std::int64_t count)
{
    if (count < 0)
        return false;
    const std::int64_t here = file.tell();
    const std::int64_t end = file.size();
    if (here < 0 || end < 0)
        return false;
    // Compared by subtraction because here + count could overflow for a very large count. From
    // position 2 in 10 bytes, a count of 9 is more than the 8 left, so the target becomes 10;
    // std::max keeps a position already past the end from moving back.
    const bool whole = count <= end - here;
    const std::int64_t target = whole ? here + count : std::max(here, end);
    return file.seek(target, plat::fs::Origin::begin) == target && whole;
}

int write_counted_string(File& file, std::string_view text, int max)
{
    // read_counted_string takes n < max - 1, so max - 2 is the longest text it accepts: 3003 for a
    // `max` of 3005. The 16-bit ceiling keeps the cast of the length exact when `max` is larger.
    const int longest = std::min(max - 2, int{std::numeric_limits<std::int16_t>::max()});
    // The sign is tested first, since a negative `longest` (a `max` below 2) would turn into a
    // huge size_t.
    if (longest < 0 || text.size() > static_cast<std::size_t>(longest))
        return -1;
    const auto length = static_cast<std::int16_t>(text.size());
    if (!write_i16(file, length))
        return -1;
    if (file.write(text.data(), text.size()) != static_cast<long>(text.size()))
        return -1;
    return length;
}

int write_counted_wstring(File& file, std::u16string_view text)
{
    // 3005 / 2 - 1 is 1501 characters, which with the terminator make 3004 bytes.
    if (text.size() > static_cast<std::size_t>(ENTRY_BUFFER_SIZE / 2 - 1))
        return -1;
    const std::size_t count = (text.size() + 1) * 2;
    if (!write_i16(file, static_cast<std::int16_t>(count)))
        return -1;
    std::string bytes(count, '\0');  // the terminator is already in place
    auto* out = reinterpret_cast<unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < text.size(); ++i)
        store_le(out + 2 * i, text[i]);
    if (file.write(bytes.data(), bytes.size()) != static_cast<long>(bytes.size()))
        return -1;
    return static_cast<int>(count);
}

int read_counted_string(File& file, std::string& text, int max)
{
    text.clear();
    const auto length = read_length(file, [max](int n) { return n < max - 1; });
    std::string bytes;
    if (!length || !read_bytes(file, bytes, *length))
        return -1;
    text = std::move(bytes);
    return static_cast<int>(*length);
}

void read_counted_string_to(File& file, std::string& destination)
{
    std::string scratch;
    if (read_counted_string(file, scratch, ENTRY_BUFFER_SIZE) >= 0)
        destination = std::move(scratch);
}

bool read_counted_string_to(File& file, std::string& destination, std::size_t size)
{
    std::string scratch;
    // A size of 0 returns before the read, so the field is still in the file.
    if (size == 0 || read_counted_string(file, scratch, ENTRY_BUFFER_SIZE) < 0)
        return false;
    // As a buffer of that size would hold it: cut to fit, and ended at its first NUL.
    scratch.resize(std::min({scratch.size(), size - 1, scratch.find('\0')}));
    destination = std::move(scratch);
    return true;
}

bool read_counted_wstring_to(File& file, std::uint16_t* out, std::size_t size)
{
    std::u16string text;
    if (size == 0 || read_counted_wstring(file, text) < 0)
        return false;
    // `size` is at least 1 here, so the terminator at out[kept] stays inside the array.
    const std::size_t kept = std::min(text.size(), size - 1);
    for (std::size_t i = 0; i < kept; ++i)
        out[i] = text[i];
    out[kept] = 0;
    return true;
}

int read_counted_wstring(File& file, std::u16string& text)
{
    text.clear();
    // An odd count would split a character; the buffer holds ENTRY_BUFFER_SIZE bytes.
    const auto count =
        read_length(file, [](int n) { return n <= ENTRY_BUFFER_SIZE && n % 2 == 0; });
    std::string bytes;
    if (!count || !read_bytes(file, bytes, *count))
        return -1;
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    std::u16string chars;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto ch = load_le<char16_t>(in + i);
        if (ch == 0)
            break;
        chars.push_back(ch);
    }
    text = std::move(chars);
    // This is the stored byte count, not the text's length: u"ab" gives 6.
    return static_cast<int>(*count);
}

int read_file_line(std::string& line, plat::fs::Stream& stream, bool keep_tab)
{
    std::string kept;
    int count = 0;
    for (;;) {
        const int c = stream.get();
        // `count` leaves out dropped characters, so a line holding nothing but control characters
        // is passed over as an empty one.
        if (c == '\r' || c == '\n') {
            if (count == 0)
                continue;  // empty lines and the LF of a CR LF pair
            break;
        }
        // A Ctrl-Z that ends a line is consumed with it, so a further call reads on behind it.
        if (c < 0 || c == ctrl_z) {
            if (count == 0)
                return -1;
            break;
        }
        if (c < 32 && !(c == '\t' && keep_tab))
            continue;
        if (count < MAX_LINE_CHARS)
            kept.push_back(static_cast<char>(c));
        ++count;
    }
    line = std::move(kept);
    return count;
}

LineEnd read_text_line(plat::fs::Stream& stream, std::string& line, std::size_t max)
{
    if (!stream.read_line(line, max))
        return LineEnd::none;
    if (line.ends_with('\n')) {
        line.pop_back();
        return LineEnd::complete;
    }
    // Without a line end, either the text ran out or the line did not fit. In the second case the
    // rest is read in pieces and dropped until one brings the line end.
    if (stream.at_end())
        return LineEnd::cut_short;
    std::string rest;
    while (stream.read_line(rest, max))
        if (rest.ends_with('\n'))
            return LineEnd::complete;
    return LineEnd::cut_short;
}

}  // namespace veldor

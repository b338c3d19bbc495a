#include "indexdata/file_primitives.h"

#include <array>
#include <limits>

namespace veldor {

namespace {

template <typename T>
bool write_le(plat::fs::File& file, T value)
{
    using U = std::make_unsigned_t<T>;
    std::array<unsigned char, sizeof(T)> bytes;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<unsigned char>(static_cast<U>(value) >> (8 * i));
    return file.write(bytes.data(), bytes.size()) == static_cast<long>(bytes.size());
}

template <typename T>
T read_le(plat::fs::File& file, T fallback)
{
    using U = std::make_unsigned_t<T>;
    std::array<unsigned char, sizeof(T)> bytes;
    if (file.read(bytes.data(), bytes.size()) != static_cast<long>(bytes.size()))
        return fallback;
    U value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<U>(static_cast<U>(bytes[i]) << (8 * i));
    return static_cast<T>(value);
}

constexpr int ctrl_z = 26;

}  // namespace

int write_counted_string(plat::fs::File& file, std::string_view text)
{
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max()))
        return -1;
    const auto length = static_cast<std::int16_t>(text.size());
    if (!write_le(file, length))
        return -1;
    if (file.write(text.data(), text.size()) != static_cast<long>(text.size()))
        return -1;
    return length;
}

int write_counted_wstring(plat::fs::File& file, std::u16string_view text)
{
    const std::size_t count = (text.size() + 1) * 2;
    if (count > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max()))
        return -1;
    if (!write_le(file, static_cast<std::int16_t>(count)))
        return -1;
    std::string bytes;
    bytes.reserve(count);
    for (char16_t ch : text) {
        bytes.push_back(static_cast<char>(ch & 0xFF));
        bytes.push_back(static_cast<char>(ch >> 8));
    }
    bytes.append(2, '\0');
    if (file.write(bytes.data(), bytes.size()) != static_cast<long>(bytes.size()))
        return -1;
    return static_cast<int>(count);
}

int read_counted_string(plat::fs::File& file, std::string& text, int max)
{
    text.clear();
    std::array<unsigned char, 2> field;
    if (file.read(field.data(), field.size()) != 2)
        return -1;
    const auto length = static_cast<std::int16_t>(field[0] | (field[1] << 8));
    if (length < 0 || length >= max - 1)
        return -1;
    std::string bytes(static_cast<std::size_t>(length), '\0');
    if (file.read(bytes.data(), bytes.size()) != length)
        return -1;
    text = std::move(bytes);
    return length;
}

void read_counted_string_to(plat::fs::File& file, std::string& destination)
{
    std::string scratch;
    if (read_counted_string(file, scratch, ENTRY_BUFFER_SIZE) >= 0)
        destination = std::move(scratch);
}

int read_counted_wstring(plat::fs::File& file, std::u16string& text)
{
    text.clear();
    std::array<unsigned char, 2> field;
    if (file.read(field.data(), field.size()) != 2)
        return -1;
    const auto count = static_cast<std::int16_t>(field[0] | (field[1] << 8));
    // An odd count would split a character; the buffer holds ENTRY_BUFFER_SIZE bytes.
    if (count < 0 || count > ENTRY_BUFFER_SIZE || count % 2 != 0)
        return -1;
    std::string bytes(static_cast<std::size_t>(count), '\0');
    if (file.read(bytes.data(), bytes.size()) != count)
        return -1;
    std::u16string chars;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto ch = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                              (static_cast<unsigned char>(bytes[i + 1]) << 8));
        if (ch == 0)
            break;
        chars.push_back(ch);
    }
    text = std::move(chars);
    return count;
}

std::int16_t read_i16(plat::fs::File& file, std::int16_t fallback) { return read_le(file, fallback); }
std::int32_t read_i32(plat::fs::File& file, std::int32_t fallback) { return read_le(file, fallback); }
std::int64_t read_i64(plat::fs::File& file, std::int64_t fallback) { return read_le(file, fallback); }
bool write_i16(plat::fs::File& file, std::int16_t value) { return write_le(file, value); }
bool write_i32(plat::fs::File& file, std::int32_t value) { return write_le(file, value); }
bool write_i64(plat::fs::File& file, std::int64_t value) { return write_le(file, value); }

int read_file_line(std::string& line, plat::fs::Stream& stream, bool keep_tab)
{
    std::string kept;
    int count = 0;
    for (;;) {
        const int c = stream.get();
        if (c == '\r' || c == '\n') {
            if (count == 0)
                continue;  // empty lines and the LF of a CR LF pair
            break;
        }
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
    if (stream.at_end())
        return LineEnd::cut_short;
    std::string rest;
    while (stream.read_line(rest, max))
        if (rest.ends_with('\n'))
            return LineEnd::complete;
    return LineEnd::cut_short;
}

}  // namespace veldor

// Formatted output: a hostile format with arguments drawn from the input, through both
// formatters. Each must report exactly the characters it handed to its sink, never pass the
// sink's limit, and the two must agree: the 8-bit output is the low bytes of the 16-bit one.
//
// Input: the limit (3 bytes, little-endian, at most max_output), the number of arguments (the
// low 4 bits of one byte), the arguments, then the format. An argument is a kind byte and its
// bytes: 0 a 32-bit number (4 bytes, little-endian), 1 a 64-bit number (8 bytes), 2 a text (a
// length byte, 255 for an absent text, then its characters), 3 a character (1 byte). Where
// the input ends early, missing number bytes read as 0 and a text is cut short.

#include "console/formatted_output.h"
#include "console/screen.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace veldor;

// Short enough to keep every run quick: a wider field, or many, meets the limit instead, and
// the stop there is checked as much as the count.
constexpr int max_output = 1 << 16;

class Reader {
public:
    explicit Reader(std::string_view input) : rest_(input) {}

    std::uint64_t little_endian(int bytes)
    {
        const std::string_view part = take(static_cast<std::size_t>(bytes));
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < part.size(); ++i)
            value |= std::uint64_t{static_cast<unsigned char>(part[i])} << (8 * i);
        return value;
    }

    // The next `count` bytes, or as many as remain.
    std::string_view take(std::size_t count)
    {
        const std::string_view part = rest_.substr(0, count);
        rest_.remove_prefix(part.size());
        return part;
    }

    std::string_view rest() const { return rest_; }

private:
    std::string_view rest_;
};

std::u16string widened(std::string_view text)
{
    std::u16string wide;
    for (char c : text)
        wide.push_back(static_cast<unsigned char>(c));
    return wide;
}

// The same arguments for both formatters; the wide ones view the widened texts.
struct Arguments {
    std::vector<FormatArg> narrow;
    std::vector<FormatArg> wide;
    std::deque<std::u16string> wide_texts;

    void add_number(std::int64_t value)
    {
        narrow.emplace_back(value);
        wide.emplace_back(value);
    }
};

Arguments read_arguments(Reader& in)
{
    Arguments args;
    const int count = static_cast<int>(in.little_endian(1) & 0x0F);
    for (int i = 0; i < count; ++i) {
        switch (in.little_endian(1) % 4) {
        case 0:
            args.add_number(static_cast<std::int32_t>(in.little_endian(4)));
            break;
        case 1:
            args.add_number(static_cast<std::int64_t>(in.little_endian(8)));
            break;
        case 2: {
            const auto length = in.little_endian(1);
            if (length == 255) {
                args.narrow.emplace_back(static_cast<const char*>(nullptr));
                args.wide.emplace_back(static_cast<const char16_t*>(nullptr));
                break;
            }
            const std::string_view text = in.take(length);
            const std::u16string& wide_text = args.wide_texts.emplace_back(widened(text));
            args.narrow.emplace_back(text);
            args.wide.emplace_back(std::u16string_view(wide_text));
            break;
        }
        default:
            args.add_number(static_cast<char>(in.little_endian(1)));
            break;
        }
    }
    return args;
}

template <typename Text>
void check_count(int result, const Text& handed, int limit)
{
    if (handed.size() > static_cast<std::size_t>(limit))
        std::abort();
    if (result != -1 && static_cast<std::size_t>(result) != handed.size())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader in(std::string_view(reinterpret_cast<const char*>(data), size));
    const int limit = static_cast<int>(std::min<std::uint64_t>(in.little_endian(3), max_output));
    const Arguments args = read_arguments(in);
    const std::string_view format = in.rest();

    // %h and %n move the logical cursor and set the colour; each run starts from the same state.
    std::string narrow;
    reset_screen_state();
    const int narrow_result = format_output(
        [&narrow](int c) {
            narrow.push_back(static_cast<char>(c));
            return c;
        },
        format, args.narrow, limit);
    check_count(narrow_result, narrow, limit);

    std::u16string wide;
    reset_screen_state();
    const int wide_result = format_output_wide(
        [&wide](int c) {
            wide.push_back(static_cast<char16_t>(c));
            return c;
        },
        widened(format), args.wide, limit);
    check_count(wide_result, wide, limit);

    if (wide_result != narrow_result || wide.size() != narrow.size())
        std::abort();
    for (std::size_t i = 0; i < narrow.size(); ++i)
        if ((wide[i] & 0xFF) != static_cast<unsigned char>(narrow[i]))
            std::abort();
    return 0;
}

/*
 * Formats text in the manner of printf, for 8-bit and 16-bit characters, and sends it to the
 * console, a file or a string. One Formatter template reads the format and hands each finished
 * character to a sink, whose answer decides whether the output goes on. The console sinks gather
 * characters in two shared buffers and act on control characters; the cursor and colour directives
 * flush the buffer before they act, so earlier text is written in the old place and colour. Two
 * functions at the end convert 64-bit numbers to and from text.
 */
#include "console/formatted_output.h"

#include "console/screen.h"

#include <algorithm>

namespace veldor {

namespace {

// Text taken by the console sinks and not yet written. The 8-bit and wide buffers are flushed
// separately, so each path must flush its own.
std::string console_text_buffer;
std::u16string console_text_buffer_wide;

}  // namespace

void reset_formatted_output()
{
    console_text_buffer = {};
    console_text_buffer_wide = {};
}

namespace {

constexpr int max_number_digits = 40;

// Reads the directives of one format, handing characters to the sink.
template <typename Char>
class Formatter {
public:
    // `sink` is kept by reference and `format` is a view, so both must outlive the formatter;
    // format_output uses it up within one call.
    Formatter(const Sink& sink, std::basic_string_view<Char> format, FormatArgs args, int limit)
        : sink_(sink), format_(format), args_(args), limit_(limit)
    {
    }

    // Returns the number of characters the sink took, or -1 at the first failure. What the sink
    // took before the failure is not undone.
    int run()
    {
        while (pos_ < format_.size()) {
            const Char c = format_[pos_++];
            if (!(c == Char('%') ? directive() : put(unit(c), Source::format)))
                return -1;
        }
        return count_;
    }

private:
    struct Spec {
        bool left = false;
        bool plus = false;
        bool space = false;
        bool alternate = false;
        bool zero = false;
        int width = 0;
        // Kept apart from `precision` because a precision of 0 differs from none: the number 0
        // prints nothing with %.0d and "0" with %d.
        bool has_precision = false;
        int precision = 0;
        // Set by a small l only. It makes u, x, X and p use 32 bits of the argument instead of 16;
        // d and w ignore it.
        bool long_size = false;
    };

    // Widens without a sign. A char of 0xE9 must reach the sink as 233, since a negative answer
    // from the sink means failure.
    static int unit(Char c)
    {
        if constexpr (sizeof(Char) == 1)
            return static_cast<unsigned char>(c);
        else
            return static_cast<char16_t>(c);
    }

    bool at_end() const { return pos_ >= format_.size(); }
    Char peek() const { return format_[pos_]; }

    static bool is_digit(Char c) { return c >= Char('0') && c <= Char('9'); }

    // Without any digits the count is 0, so "%.d" has a precision of 0. The bound is applied at
    // every digit, which keeps a long row of digits from growing the value further.
    int read_count()
    {
        int value = 0;
        while (!at_end() && is_digit(peek())) {
            value = std::min(value * 10 + (peek() - Char('0')), FORMAT_FIELD_LIMIT);
            ++pos_;
        }
        return value;
    }

    // A width or precision taken from the next argument: its magnitude, bounded as a written
    // one is, and its sign. False when the argument is missing or not a number.
    bool next_count(int& magnitude, bool& negative)
    {
        std::int32_t value;
        if (!next_int(value))
            return false;
        negative = value < 0;
        // Negated in 64 bits, because the most negative 32-bit value has no positive counterpart
        // in 32.
        magnitude = static_cast<int>(std::min<std::int64_t>(
            negative ? -std::int64_t{value} : std::int64_t{value}, FORMAT_FIELD_LIMIT));
        return true;
    }

    // Arguments are used strictly in order, and one of the wrong kind is used up too. Null when
    // none is left.
    const FormatArg* next_arg()
    {
        return next_arg_ < args_.size() ? &args_[next_arg_++] : nullptr;
    }

    // The next argument as a 32-bit number; false when it is missing or not a number.
    bool next_int(std::int32_t& value)
    {
        const FormatArg* arg = next_arg();
        if (!arg || arg->kind != FormatArg::Kind::number)
            return false;
        // Keeps the low 32 bits of the stored 64-bit number; only the w directive reads the whole
        // of it.
        value = static_cast<std::int32_t>(arg->number);
        return true;
    }

    bool next_int64(std::int64_t& value)
    {
        const FormatArg* arg = next_arg();
        if (!arg || arg->kind != FormatArg::Kind::number)
            return false;
        value = arg->number;
        return true;
    }

    // Reads one directive after its percent sign: flags, width, precision, size, letter. False,
    // which ends the whole output, when the format stops before the letter or the letter fails.
    bool directive()
    {
        Spec spec;
        for (bool flags = true; flags && !at_end();) {
            switch (peek()) {
            case Char('-'): spec.left = true; ++pos_; break;
            case Char('+'): spec.plus = true; ++pos_; break;
            case Char(' '): spec.space = true; ++pos_; break;
            case Char('#'): spec.alternate = true; ++pos_; break;
            default: flags = false;
            }
        }
        if (at_end())
            return false;
        // The 0 is noted but not passed over: read_count takes it as the first digit of the width,
        // so "%05d" gives zero fill and a width of 5.
        if (peek() == Char('0'))
            spec.zero = true;
        if (peek() == Char('*')) {
            ++pos_;
            bool negative;
            if (!next_count(spec.width, negative))
                return false;
            // A negative width argument means left alignment: -8 acts as the flag - with a width
            // of 8.
            spec.left = spec.left || negative;
        } else {
            spec.width = read_count();
        }
        if (!at_end() && peek() == Char('.')) {
            ++pos_;
            spec.has_precision = true;
            if (!at_end() && peek() == Char('*')) {
                ++pos_;
                bool negative;
                if (!next_count(spec.precision, negative))
                    return false;
                // A negative precision argument counts as no precision at all.
                spec.has_precision = !negative;
            } else {
                spec.precision = read_count();
            }
        }
        if (!at_end() && (peek() == Char('l') || peek() == Char('L'))) {
            // A capital L is accepted and passed over without effect.
            spec.long_size = peek() == Char('l');
            ++pos_;
        }
        if (at_end())
            return false;
        return letter(format_[pos_++], spec);
    }

    bool letter(Char letter, Spec& spec)
    {
        switch (letter) {
        // Goes through field like the other directives, so "%5%" gives four spaces and the sign.
        case Char('%'): return field(spec, "", std::basic_string<Char>(1, Char('%')));
        // The number is cut to the character's size: 0x141 prints "A" in an 8-bit format and
        // U+0141 in a wide one.
        case Char('c'): {
            std::int32_t value;
            if (!next_int(value))
                return false;
            const auto ch = sizeof(Char) == 1 ? static_cast<Char>(value & 0xFF)
                                              : static_cast<Char>(value & 0xFFFF);
            return field(spec, "", std::basic_string<Char>(1, ch));
        }
        case Char('d'): {
            std::int32_t value;
            return next_int(value) && signed_number(spec, value);
        }
        case Char('w'): {
            std::int64_t value;
            return next_int64(value) && signed_number(spec, value);
        }
        case Char('u'):
        case Char('x'):
        case Char('X'): {
            std::int32_t value;
            if (!next_int(value))
                return false;
            // Without l only the low 16 bits count: -1 prints as 65535 with %u and as 4294967295
            // with %lu.
            const std::uint64_t magnitude = spec.long_size
                                                ? static_cast<std::uint32_t>(value)
                                                : static_cast<std::uint16_t>(value);
            if (letter == Char('u'))
                return field(spec, "", digits(spec, magnitude, 10, false));
            const bool upper = letter == Char('X');
            const char* prefix =
                spec.alternate && magnitude != 0 ? (upper ? "0X" : "0x") : "";
            return field(spec, prefix, digits(spec, magnitude, 16, upper));
        }
        case Char('p'): return pointer(spec);
        case Char('s'): return text(spec);
        // Moves the cursor within the output area; the argument is row * 256 + column, so 773
        // means row 3, column 5. A place at or past the right or bottom edge ends the output.
        // Nothing goes to the sink, so the count stays as it is.
        case Char('h'): {
            std::int32_t position;
            if (!next_int(position))
                return false;
            flush_pending();
            const int column = output_area.left + position % 256;
            const int row = output_area.top + position / 256;
            if (column >= output_area.right || row >= output_area.bottom)
                return false;
            set_cursor(column, row);
            return true;
        }
        // Sets the text colour from a number. Unlike C's %n, it stores nothing through its
        // argument.
        case Char('n'): {
            std::int32_t attribute;
            if (!next_int(attribute))
                return false;
            flush_pending();
            text_colour = static_cast<std::uint16_t>(attribute);
            return true;
        }
        default: return false;
        }
    }

    // Writes the buffer that matches this formatter's character size, before the cursor or the
    // colour changes under the pending text.
    static void flush_pending()
    {
        if constexpr (sizeof(Char) == 1)
            flush_console_text();
        else
            flush_console_text_wide();
    }

    // Digits of `magnitude`, zero-filled to the precision (at most 40 digits); none at all for
    // 0 with a precision of 0.
    static std::basic_string<Char> digits(const Spec& spec, std::uint64_t magnitude, int base,
                                          bool upper)
    {
        const char* symbols = upper ? "0123456789ABCDEF" : "0123456789abcdef";
        std::basic_string<Char> out;
        if (magnitude == 0 && spec.has_precision && spec.precision == 0)
            return out;
        // The loop runs at least once, so 0 gives one digit. Digits come lowest first and the fill
        // is appended behind them; reversing puts both right: 7 with a precision of 3 goes "7",
        // "700", "007".
        do {
            out.push_back(static_cast<Char>(symbols[magnitude % static_cast<unsigned>(base)]));
            magnitude /= static_cast<unsigned>(base);
        } while (magnitude != 0);
        const auto wanted = static_cast<std::size_t>(
            std::min(spec.has_precision ? spec.precision : 0, max_number_digits));
        if (out.size() < wanted)
            out.append(wanted - out.size(), Char('0'));
        std::reverse(out.begin(), out.end());
        return out;
    }

    bool signed_number(const Spec& spec, std::int64_t value)
    {
        // The magnitude is taken unsigned, so the most negative value has one too.
        const bool negative = value < 0;
        const std::uint64_t magnitude =
            negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                     : static_cast<std::uint64_t>(value);
        // A plus flag wins over a space flag, and a minus sign over both.
        const char* prefix = negative ? "-" : spec.plus ? "+" : spec.space ? " " : "";
        return field(spec, prefix, digits(spec, magnitude, 10, false));
    }

    // Upper-case hexadecimal, zero padded, four digits unless a precision says otherwise; the
    // long form shows a colon as its fifth character from the right.
    bool pointer(Spec& spec)
    {
        std::int32_t value;
        if (!next_int(value))
            return false;
        // Makes field fill up to the width with zeros instead of spaces.
        spec.zero = true;
        const std::uint64_t magnitude = spec.long_size ? static_cast<std::uint32_t>(value)
                                                       : static_cast<std::uint16_t>(value);
        Spec plain = spec;
        // The precision is applied in the loop below, where the colon counts as a place, so digits
        // must neither fill nor return nothing for 0.
        plain.has_precision = false;
        const std::basic_string<Char> raw = digits(plain, magnitude, 16, true);
        const int wanted = std::min(spec.has_precision ? spec.precision : 4, max_number_digits);
        std::basic_string<Char> out;
        std::size_t next = raw.size();
        // Builds from the right. 0x12345678 in the long form gives 8765, the colon, then 4321,
        // reversed to 1234:5678. 0x1A gives 001A in either form, since the default four places end
        // before the colon; with a precision of 9 the long form gives 0000:001A.
        for (int place = 1; next > 0 || place <= wanted; ++place) {
            if (spec.long_size && place == 5)
                out.push_back(Char(':'));
            else
                out.push_back(next > 0 ? raw[--next] : Char('0'));
        }
        std::reverse(out.begin(), out.end());
        return field(spec, "", out);
    }

    bool text(const Spec& spec)
    {
        const FormatArg* arg = next_arg();
        if (!arg)
            return false;
        std::basic_string<Char> body;
        // Checked before the kind, so a null text prints in both character sizes. The precision
        // cuts it too: "%.3s" gives "(nu".
        if (arg->null_text) {
            for (const char* p = "(null)"; *p; ++p)
                body.push_back(static_cast<Char>(*p));
        } else if constexpr (sizeof(Char) == 1) {
            if (arg->kind != FormatArg::Kind::text)
                return false;
            body = arg->text;
        } else {
            // Text is not converted between character sizes; the wrong kind ends the output.
            if (arg->kind != FormatArg::Kind::wide_text)
                return false;
            body = arg->wide;
        }
        if (spec.has_precision && body.size() > static_cast<std::size_t>(spec.precision))
            body.resize(static_cast<std::size_t>(spec.precision));
        return field(spec, "", body);
    }

    enum class Source { format, directive };

    // Hands one character to the sink. A plain character of the format stops the output only
    // when the sink returns -1, one a directive makes on any negative value. No character
    // passes the limit, so the count always fits the result.
    bool put(int ch, Source source = Source::directive)
    {
        // With a limit of 5 the sixth character fails and the whole call returns -1, not a
        // shortened count.
        if (count_ >= limit_)
            return false;
        const int answer = sink_(ch);
        if (source == Source::format ? answer == -1 : answer < 0)
            return false;
        ++count_;
        return true;
    }

    bool put_run(int ch, int count)
    {
        for (int i = 0; i < count; ++i)
            if (!put(ch))
                return false;
        return true;
    }

    // Writes spaces, prefix, zeros and body in that order, or spaces last when left aligned. With
    // a width of 6, -42 becomes "   -42", "-00042" with zero fill and "-42   " with the minus
    // flag, which overrides zero fill. Zero fill applies to text as well, and together with a
    // precision.
    bool field(const Spec& spec, std::string_view prefix, const std::basic_string<Char>& body)
    {
        const int length = static_cast<int>(prefix.size() + body.size());
        const int padding = std::max(spec.width - length, 0);
        if (!spec.zero && !spec.left && !put_run(' ', padding))
            return false;
        for (char c : prefix)
            if (!put(static_cast<unsigned char>(c)))
                return false;
        if (spec.zero && !spec.left && !put_run('0', padding))
            return false;
        for (Char c : body)
            if (!put(unit(c)))
                return false;
        return !spec.left || put_run(' ', padding);
    }

    const Sink& sink_;
    std::basic_string_view<Char> format_;
    FormatArgs args_;
    std::size_t pos_ = 0;
    std::size_t next_arg_ = 0;
    int limit_;
    // Characters the sink has accepted, control characters included.
    int count_ = 0;
};

// The console's meaning of control characters 1-15; false for characters that are text.
template <typename Flush>
bool console_control(int ch, Flush flush)
{
    if (ch == 12) {
        // Pending text of the same call lands on the cleared screen from the top-left corner.
        clear_screen();
        return true;
    }
    // Pending text is flushed first so that it is written before the colour, cursor or screen
    // changes. 3 and 9 do nothing but flush. Backspace, line feed and carriage return (8, 10, 13)
    // are not handled here and stay in the text.
    switch (ch) {
    case 1: flush(); bright_off(); return true;
    case 2: flush(); bright_on(); return true;
    case 3:
    case 9: flush(); return true;
    case 4: flush(); use_alternate_colour(); return true;
    case 5: flush(); restore_saved_colour(); return true;
    case 6: flush(); clear_to_eol(); return true;
    case 7: flush(); clear_to_bottom(); return true;
    case 11: flush(); set_cursor_shape(CURSOR_BLOCK); return true;
    case 14: flush(); set_cursor_shape(CURSOR_INSERT); return true;
    case 15: flush(); show_cursor(); return true;
    default: return false;
    }
}

// Keeps one place of the capacity free, as for a terminator: a capacity of 5 holds 4 characters,
// one of 0 or 1 none. Characters beyond that are dropped but still reported as taken, so a long
// text is cut short rather than failing.
template <typename Text, typename Char>
int keep_within(Text& buffer, std::size_t capacity, int ch)
{
    if (buffer.size() + 1 < capacity)
        buffer.push_back(static_cast<Char>(ch));
    return ch;
}

}  // namespace

int format_output(const Sink& sink, std::string_view format, FormatArgs args, int limit)
{
    return Formatter<char>(sink, format, args, limit).run();
}

int format_output_wide(const Sink& sink, std::u16string_view format, FormatArgs args, int limit)
{
    return Formatter<char16_t>(sink, format, args, limit).run();
}

void flush_console_text()
{
    write_text(console_text_buffer);
    console_text_buffer.clear();
}

void flush_console_text_wide()
{
    write_text_wide(console_text_buffer_wide);
    console_text_buffer_wide.clear();
}

// Returns the character itself, which the formatter has made non-negative, so console output never
// ends because of this sink. A control character acts at once and is not stored.
int console_sink(int ch)
{
    if (console_control(ch, flush_console_text))
        return ch;
    console_text_buffer.push_back(static_cast<char>(ch));
    if (console_text_buffer.size() >= CONSOLE_TEXT_LIMIT)
        flush_console_text();
    return ch;
}

int console_sink_wide(int ch)
{
    if (console_control(ch, flush_console_text_wide))
        return ch;
    console_text_buffer_wide.push_back(static_cast<char16_t>(ch));
    if (console_text_buffer_wide.size() >= CONSOLE_TEXT_LIMIT)
        flush_console_text_wide();
    return ch;
}

int vcprintf(std::string_view format, FormatArgs args)
{
    // Drops anything left from earlier direct use of the sink, so a call writes only its own text.
    console_text_buffer.clear();
    const int result = format_output(console_sink, format, args);
    // Also runs after a failure, so the text before a bad directive still appears although the
    // result is -1.
    flush_console_text();
    return result;
}

int vcprintf_wide(std::u16string_view format, FormatArgs args)
{
    console_text_buffer_wide.clear();
    const int result = format_output_wide(console_sink_wide, format, args);
    flush_console_text_wide();
    return result;
}

int vformat_to_file(plat::fs::Stream& stream, std::string_view format, FormatArgs args)
{
    // A failed write answers -1, which ends the output and becomes the result.
    return format_output(
        [&stream](int ch) { return stream.put(static_cast<char>(ch)) ? ch : -1; }, format,
        args);
}

int vformat_to_file_wide(plat::fs::Stream& stream, std::u16string_view format, FormatArgs args)
{
    // 16-bit characters go out little-endian; a failed write is reported as 65535, which does
    // not stop the output.
    return format_output_wide(
        [&stream](int ch) {
            // 0x20AC is written as the bytes AC 20.
            const char bytes[2] = {static_cast<char>(ch & 0xFF), static_cast<char>(ch >> 8)};
            return stream.write(bytes, 2) ? ch : 0xFFFF;
        },
        format, args);
}

// Returns the length kept in `buffer`, not the length the full text would have had. A failure
// empties the buffer and returns 0, the same as an empty text. `format` must not be a view of
// `buffer`, which is cleared before the format is read.
int vformat_to_buffer(std::string& buffer, std::size_t capacity, std::string_view format,
                      FormatArgs args)
{
    buffer.clear();
    const int result = format_output(
        [&](int ch) { return keep_within<std::string, char>(buffer, capacity, ch); }, format,
        args);
    if (result < 0) {
        buffer.clear();
        return 0;
    }
    return static_cast<int>(buffer.size());
}

int vformat_to_buffer_wide(std::u16string& buffer, std::size_t capacity,
                           std::u16string_view format, FormatArgs args)
{
    buffer.clear();
    const int result = format_output_wide(
        [&](int ch) { return keep_within<std::u16string, char16_t>(buffer, capacity, ch); },
        format, args);
    if (result < 0) {
        buffer.clear();
        return 0;
    }
    return static_cast<int>(buffer.size());
}

// Reads an optional minus and the digits after it, stopping at the first other character: "12ab"
// gives 12, while " 5", "+5" and an empty text give 0. Values out of range stop at the nearest end
// of the range.
std::int64_t text_to_int64(std::string_view text)
{
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        ++i;
    // The negative range reaches one further than the positive one, so each sign has its own
    // limit.
    const std::uint64_t limit =
        negative ? std::uint64_t{1} << 63 : static_cast<std::uint64_t>(INT64_MAX);
    std::uint64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const auto digit = static_cast<std::uint64_t>(text[i] - '0');
        // Tests before multiplying, so nothing overflows. Once at the limit, further digits leave
        // it there.
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }
    if (!negative)
        return static_cast<std::int64_t>(magnitude);
    // 2^63 does not fit a signed 64-bit number, so that magnitude cannot be converted and then
    // negated.
    return magnitude == limit ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
}

std::string int64_to_text(std::int64_t value)
{
    const bool negative = value < 0;
    // Negated as unsigned, which also works for INT64_MIN.
    std::uint64_t magnitude = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                       : static_cast<std::uint64_t>(value);
    std::string digits;
    // Digits come lowest first and the sign last, then all are reversed: -120 goes "021", "021-",
    // "-120". The loop runs once even for 0, giving "0".
    do {
        digits.push_back(static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        digits.push_back('-');
    std::reverse(digits.begin(), digits.end());
    return digits;
}

}  // namespace veldor

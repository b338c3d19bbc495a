#pragma once
// The one formatting routine for screen, file and buffer output. Directives are printf-like
// with a fixed set of letters (c d h n p s u w x X and %%); %h places the logical cursor inside
// the output area and %n sets the colour. On the console, control characters 1-15 steer the
// screen (bright on and off, alternate colour, clearing, cursor shape).

#include "platform/files.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>

namespace veldor {

// One argument of a format. Numbers of any integer type; texts 8-bit or 16-bit (a null
// pointer prints "(null)").
struct FormatArg {
    enum class Kind { number, text, wide_text };
    Kind kind = Kind::number;
    std::int64_t number = 0;
    std::string_view text;
    std::u16string_view wide;
    bool null_text = false;

    template <typename T>
        requires std::integral<T> || std::is_enum_v<T>
    FormatArg(T value) : number(static_cast<std::int64_t>(value)) {}
    FormatArg(const char* s) : kind(Kind::text), text(s ? s : ""), null_text(!s) {}
    FormatArg(std::string_view s) : kind(Kind::text), text(s) {}
    FormatArg(const std::string& s) : kind(Kind::text), text(s) {}
    FormatArg(const char16_t* s) : kind(Kind::wide_text), wide(s ? s : u""), null_text(!s) {}
    FormatArg(std::u16string_view s) : kind(Kind::wide_text), wide(s) {}
    FormatArg(const std::u16string& s) : kind(Kind::wide_text), wide(s) {}
};

using FormatArgs = std::span<const FormatArg>;
// Takes one character; returns it, or a negative value to stop the output.
using Sink = std::function<int(int)>;

// The widest field and the longest precision: a larger one, written or taken from an argument,
// counts as this much.
inline constexpr int FORMAT_FIELD_LIMIT = 1'000'000;
// The most characters one call hands to its sink unless told fewer: the most its result counts.
inline constexpr int FORMAT_OUTPUT_LIMIT = std::numeric_limits<int>::max();

// Each returns the number of characters handed to the sink, or -1 when the output stopped: at
// a bad directive, when the sink refused a character, or at a character that would pass
// `limit`, the most characters the sink takes.
int format_output(const Sink& sink, std::string_view format, FormatArgs args,
                  int limit = FORMAT_OUTPUT_LIMIT);
int format_output_wide(const Sink& sink, std::u16string_view format, FormatArgs args,
                       int limit = FORMAT_OUTPUT_LIMIT);

// Pending console text, written with write_text when full, before a control character that
// acts, at %h and %n, and at the end of each console call.
inline constexpr std::size_t CONSOLE_TEXT_LIMIT = 3003;
// Empties the pending console text, as it is at start-up.
void reset_formatted_output();
void flush_console_text();
void flush_console_text_wide();
int console_sink(int ch);
int console_sink_wide(int ch);

int vcprintf(std::string_view format, FormatArgs args);
int vcprintf_wide(std::u16string_view format, FormatArgs args);
int vformat_to_file(plat::fs::Stream& stream, std::string_view format, FormatArgs args);
int vformat_to_file_wide(plat::fs::Stream& stream, std::u16string_view format, FormatArgs args);
// Formats into `buffer`, keeping at most `capacity` - 1 characters (the room a terminated
// buffer of that size has). Returns the number of characters kept; 0 with an empty buffer
// when the output stopped.
int vformat_to_buffer(std::string& buffer, std::size_t capacity, std::string_view format,
                      FormatArgs args);
int vformat_to_buffer_wide(std::u16string& buffer, std::size_t capacity,
                           std::u16string_view format, FormatArgs args);

template <typename... A>
std::array<FormatArg, sizeof...(A)> format_args(const A&... args)
{
    return {FormatArg(args)...};
}

// Formats to the console at the logical cursor in text_colour.
template <typename... A>
int cprintf(std::string_view format, const A&... args)
{
    return vcprintf(format, format_args(args...));
}
template <typename... A>
int cprintf_wide(std::u16string_view format, const A&... args)
{
    return vcprintf_wide(format, format_args(args...));
}
template <typename... A>
int format_to_file(plat::fs::Stream& stream, std::string_view format, const A&... args)
{
    return vformat_to_file(stream, format, format_args(args...));
}
template <typename... A>
int format_to_file_wide(plat::fs::Stream& stream, std::u16string_view format, const A&... args)
{
    return vformat_to_file_wide(stream, format, format_args(args...));
}
template <typename... A>
int format_to_buffer(std::string& buffer, std::size_t capacity, std::string_view format,
                     const A&... args)
{
    return vformat_to_buffer(buffer, capacity, format, format_args(args...));
}
template <typename... A>
int format_to_buffer_wide(std::u16string& buffer, std::size_t capacity,
                          std::u16string_view format, const A&... args)
{
    return vformat_to_buffer_wide(buffer, capacity, format, format_args(args...));
}

// The value of an optional '-' and the decimal digits that follow, up to the first other
// character; saturates at the 64-bit limits instead of overflowing.
std::int64_t text_to_int64(std::string_view text);
// The decimal text of `value`.
std::string int64_to_text(std::int64_t value);

}  // namespace veldor

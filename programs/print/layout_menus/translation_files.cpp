/*
 * Reads text files line by line into the CUSTOM and MAPPING tables and reports the line at which
 * reading had to stop. The two readers set the count to 0, store entries in file order, and return
 * an empty TableFileStop when they reach the end. Entries stored before a stop stay in the table
 * and are counted. The load functions choose the table by its index and hand the result to
 * show_stop, which puts up the message and waits for a key.
 */
#include "layout_menus/translation_files.h"

#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/screen.h"
#include "indexdata/colours.h"
#include "indexdata/file_primitives.h"

#include <cstdint>
#include <limits>
#include <string>

namespace veldor {

namespace {

constexpr std::string_view QUOTED_SEPARATOR = "\",\"";

// A signed decimal number from the start of `text` (blanks and a sign first), ending at the
// first character that is not a digit; kept within 32 bits.
std::int32_t leading_number(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    std::int64_t value = 0;
    // One more than the largest 32-bit number, 2147483648, so that -2147483648 can still be
    // reached; a positive value is lowered to 2147483647 at the end. Capping at every digit keeps
    // a long row of digits from overflowing the 64-bit value.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = std::min(value * 10 + (text[at] - '0'), limit);
    if (negative)
        return static_cast<std::int32_t>(-value);
    return static_cast<std::int32_t>(std::min(value, limit - 1));
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

TableFileStop stopped(TableFileStop::Reason reason, std::string detail)
{
    return {reason, std::move(detail)};
}

std::string_view message_of(TableFileStop::Reason reason)
{
    switch (reason) {
    case TableFileStop::Reason::line_too_long: return "Line too long ";
    case TableFileStop::Reason::too_many: return "Too many! ";
    case TableFileStop::Reason::cannot_interpret: return "Can't interpret record ";
    default: return {};
    }
}

void show_stop(const TableFileStop& stop)
{
    if (stop.reason == TableFileStop::Reason::none)
        return;
    // Rows count from 0, so this is the last row of the screen. The detail follows the message in
    // the question colour.
    cprintf("%h%n%s%n%s", (screen_rows - 1) << 8, colour_error, message_of(stop.reason),
            colour_question, stop.detail);
    await_key();
}

}  // namespace

// Takes two forms. `"12","abc"` has its separator at 3 and its text from 6 up to the closing quote
// at 9; `12, abc` is split at the comma, and blanks before the text are dropped. Both give 12 and
// "abc". When the result is false, `entry` is unchanged.
bool parse_mapping_line(std::string_view line, MappingLine& entry)
{
    if (const std::size_t separator = line.find(QUOTED_SEPARATOR);
        separator != std::string_view::npos) {
        const std::size_t text_start = separator + QUOTED_SEPARATOR.size();
        // The text runs to the closing quote, the line's last character.
        if (text_start >= line.size())
            return false;
        // Skips the opening quote; the number ends by itself at the quote that closes it.
        entry.value = leading_number(line.substr(1));
        entry.text = std::string(line.substr(text_start, line.size() - 1 - text_start));
        return true;
    }
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos)
        return false;
    std::size_t text_start = comma + 1;
    while (text_start < line.size() && is_blank(line[text_start]))
        ++text_start;
    entry.value = leading_number(line);
    // Splitting at the first comma leaves later commas in the text, along with blanks at its end.
    entry.text = std::string(line.substr(text_start));
    return true;
}

TableFileStop read_translation_file(CustomTable& terms, std::int16_t& count,
                                    plat::fs::Stream& stream)
{
    count = 0;
    std::string line;
    while (read_file_line(line, stream, false) >= 0) {
        if (line.size() > TRANSLATION_TERM_MAX)
            return stopped(TableFileStop::Reason::line_too_long, line);
        // Tested before storing, so a file of exactly CUSTOM_ITEMS lines is taken whole and one
        // more line stops it.
        if (static_cast<std::size_t>(count) >= CUSTOM_ITEMS)
            return stopped(TableFileStop::Reason::too_many, std::to_string(count));
        terms[static_cast<std::size_t>(count++)] = line;
    }
    return {};
}

TableFileStop read_mapping_file(VolumeMapping& mapping, plat::fs::Stream& stream)
{
    mapping.count = 0;
    std::string line;
    MappingLine entry;
    while (read_file_line(line, stream, false) >= 0) {
        if (!parse_mapping_line(line, entry))
            return stopped(TableFileStop::Reason::cannot_interpret, line);
        // The limit applies to the text alone; the number, quotes and comma do not count towards
        // it.
        if (entry.text.size() > MAPPING_TEXT_MAX)
            return stopped(TableFileStop::Reason::line_too_long, entry.text);
        if (static_cast<std::size_t>(mapping.count) >= MAPPING_ITEMS)
            return stopped(TableFileStop::Reason::too_many, std::to_string(mapping.count));
        // Number and text share one index. The count grows after the checks have passed, so a
        // refused line leaves no half-filled entry.
        const auto at = static_cast<std::size_t>(mapping.count++);
        mapping.numbers[at] = entry.value;
        mapping.texts[at] = entry.text;
    }
    return {};
}

void load_translation_file(int table, plat::fs::Stream& stream)
{
    // The same index picks the table and its count, which must stay in step; it is not checked
    // here, so the caller must pass a valid one.
    const auto at = static_cast<std::size_t>(table);
    show_stop(read_translation_file(CUSTOM[at], custom_counts[at], stream));
}

void load_mapping_file(int table, plat::fs::Stream& stream)
{
    show_stop(read_mapping_file(MAPPING[static_cast<std::size_t>(table)], stream));
}

}  // namespace veldor

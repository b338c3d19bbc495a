/*
 * Writes a volume number, or a part split off it, in the form a translation type asks for.
 * translate_number puts out the text before it, sets closing markup aside, has `translated` turn
 * the digits into text, then adds the markup and the text after it. Fixed forms such as Roman
 * numerals and month names are tried first, then the user tables, then the mapping tables; a type
 * that fits none leaves the number as typed.
 */
#include "locators/number_translation.h"

#include "indexdata/case_tables.h"
#include "indexdata/entry_structure.h"
#include "options/layout_options.h"
#include "indexdata/page_refs.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace veldor {
namespace {

constexpr std::array<std::string_view, 12> month_names = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> day_names = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

constexpr std::size_t SHORT_NAME_LENGTH = 3;
constexpr std::int64_t USER_TABLE_TYPES = 10;

// The number as a C library would read it: blanks, a sign, then decimal digits; a number too
// big for 64 bits stays at the largest value.
std::int64_t decimal_value(std::string_view text)
{
    // Text without digits gives 0, and so does the empty text of a split that was not taken.
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        const int digit = text[at] - '0';
        // Tested before multiplying, so that the product cannot overflow: behind
        // 922337203685477580 a 7 still fits and gives the largest value exactly, while an 8 does
        // not and sets that value, which further digits leave alone.
        value = value > (most - digit) / 10 ? most : value * 10 + digit;
    }
    return negative ? -value : value;
}

std::string decimal_text(std::int64_t value)
{
    return std::to_string(value);
}

std::optional<std::string> letter(std::int64_t value, int base)
{
    const std::int64_t code = base + value;
    // Value 1 gives A with base 64 and a with base 96. The limit is a character code, not the
    // alphabet; outside it the number stays as typed.
    if (code < 1 || code > 255)
        return std::nullopt;
    return std::string(1, static_cast<char>(code));
}

std::optional<std::string> roman(std::int64_t value, bool upper)
{
    std::string numeral = value_to_roman(value);
    // An empty numeral means that the number has no Roman form here: 4000 stays 4000.
    if (numeral.empty())
        return std::nullopt;
    if (upper)
        str_to_upper(numeral);
    return numeral;
}

// `stop` holds back the markup and the text after the number, while the text before it is already
// written.
enum class Outcome : std::uint8_t { written, stop };

struct Translation {
    Outcome outcome = Outcome::written;
    std::string text;
};

Translation user_table_entry(std::int64_t value, std::size_t table)
{
    // The value itself is the index, counted from 0: with three entries, 2 reads the last one and
    // 3 stops.
    const std::int64_t count = custom_counts[table];
    if (count <= 0 || value < 0 || value >= count ||
        value >= static_cast<std::int64_t>(CUSTOM_ITEMS))
        return {Outcome::stop, {}};
    return {Outcome::written, CUSTOM[table][static_cast<std::size_t>(value)]};
}

Translation mapped_text(std::int64_t value, std::size_t table, std::string_view typed)
{
    const VolumeMapping& mapping = MAPPING[table];
    const std::size_t count =
        mapping.count <= 0 ? 0 : std::min<std::size_t>(mapping.count, MAPPING_ITEMS);
    // A table without entries or a negative number stops the writing; a number that is merely not
    // listed stays as typed. When a number is listed twice, the first entry wins.
    if (count == 0 || value < 0)
        return {Outcome::stop, {}};
    for (std::size_t k = 0; k < count; ++k)
        if (mapping.numbers[k] == value)
            return {Outcome::written, mapping.texts[k]};
    return {Outcome::written, std::string(typed)};
}

Translation translated(std::string_view typed, int type)
{
    const std::int64_t value = decimal_value(typed);
    std::optional<std::string> text;
    switch (static_cast<TranslationType>(type)) {
    case TranslationType::arabic: text = decimal_text(value); break;
    case TranslationType::roman_lower: text = roman(value, false); break;
    case TranslationType::roman_upper: text = roman(value, true); break;
    case TranslationType::month: text = month_name(value); break;
    case TranslationType::month_short:
        text = month_name(value).substr(0, SHORT_NAME_LENGTH);
        break;
    case TranslationType::upper_letter: text = letter(value, 64); break;
    case TranslationType::lower_letter: text = letter(value, 96); break;
    case TranslationType::day: text = day_name(value); break;
    case TranslationType::day_short: text = day_name(value).substr(0, SHORT_NAME_LENGTH); break;
    default: break;
    }
    if (text)
        return {Outcome::written, *text};
    // Type 11 gives user table 0. Type 21 gives 10 here, which is out of range, and so goes on to
    // become mapping table 0.
    const int user = type - static_cast<int>(TranslationType::first_user_table);
    if (user >= 0 && user < USER_TABLE_TYPES)
        return user_table_entry(value, static_cast<std::size_t>(user));
    const int mapping = type - static_cast<int>(TranslationType::first_mapping);
    if (mapping >= 0 && mapping < USER_TABLE_TYPES)
        return mapped_text(value, static_cast<std::size_t>(mapping), typed);
    return {Outcome::written, std::string(typed)};
}

}  // namespace

std::string month_name(std::int64_t value)
{
    // Months count from 1. 13 gives Unknown Month instead of the typed number, and Unk in the
    // short form, which cuts this result to three letters.
    if (value < 1 || value > static_cast<std::int64_t>(month_names.size()))
        return "Unknown Month";
    return std::string(month_names[static_cast<std::size_t>(value - 1)]);
}

std::string day_name(std::int64_t value)
{
    // The week starts with Sunday as 1 and ends with Saturday as 7.
    if (value < 1 || value > static_cast<std::int64_t>(day_names.size()))
        return "Unknown day";
    return std::string(day_names[static_cast<std::size_t>(value - 1)]);
}

void translate_number(LocatorOutput& out, std::string_view before, std::string_view number_text,
                      std::string_view after, int type)
{
    // Returns before the text in front of the number is written; write_volume relies on this to
    // leave out a suppressed volume with its surrounding texts.
    if (type == static_cast<int>(TranslationType::ignored))
        return;
    out.append(before);
    const std::size_t number_end = skip_trailing_markup(number_text);
    const Translation result = translated(number_text.substr(0, number_end), type);
    if (result.outcome == Outcome::stop)
        return;
    out.append(result.text);
    out.append(number_text.substr(number_end));
    out.append(after);
}

}  // namespace veldor

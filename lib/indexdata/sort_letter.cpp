#include "indexdata/sort_letter.h"

#include "indexdata/entry_scan.h"
#include "indexdata/unicode_codes.h"
#include "sortmerge/collation_tables.h"

#include <cstdint>
#include <optional>

namespace veldor {

namespace {

using entry_scan::View;

template <typename Char>
std::ptrdiff_t skip_markup_prefix_in(View<Char> text)
{
    std::size_t at = 0;
    for (;;) {
        const std::size_t start = at;
        at = entry_scan::skip_markup_chars(text, at);
        if (at == text.size())
            return NO_POSITION;
        if (text[at] == Char('{')) {
            const std::size_t close = text.find(Char('}'), at);
            if (close == View<Char>::npos)
                return NO_POSITION;
            at = close + 1;
        }
        if (at < text.size() && (text[at] == Char('`') || text[at] == Char('"')))
            ++at;
        if (at == text.size())
            return NO_POSITION;
        if (at == start)
            return static_cast<std::ptrdiff_t>(at);
    }
}

// A code that stands for a character by its name in square brackets ("[alpha]"), which the
// first-letter table would file with the queries.
bool is_named_code(std::string_view code)
{
    return code.size() > 2 && code.front() == '[' && code.back() == ']';
}

std::uint8_t ascii_capital(char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<std::uint8_t>(c - 'a' + 'A');
    return c >= 'A' && c <= 'Z' ? static_cast<std::uint8_t>(c) : 0;
}

// The letter a character known by its named code files under: where code page 437 has the
// character, the letter 437's own first-letter table files its byte under (alpha under A, as
// the Greek letters of that code page are filed); else the first letter of its name (omega
// under O). 0 when neither is a letter.
std::uint8_t named_code_letter(std::uint16_t value, std::string_view code)
{
    static const ByteTable table_437 = initial_first_letter_table();
    for (const CodePagePair& pair : cp437_pairs) {
        if (pair.value != value)
            continue;
        const std::uint8_t letter = table_437[pair.byte];
        if (letter >= 'A' && letter <= 'Z')
            return letter;
        break;
    }
    return ascii_capital(code[1]);
}

// The character whose named code begins `text`, with that code.
std::optional<UnicodeCode> named_code_at(std::string_view text)
{
    if (!text.starts_with('['))
        return std::nullopt;
    for (const UnicodeCode& record : unicode_codes()) {
        if (record.value == 0)
            break;
        if (is_named_code(record.code) && text.starts_with(record.code))
            return record;
    }
    return std::nullopt;
}

// The letter of a text that begins with a named code; none when it begins otherwise.
std::optional<std::uint8_t> named_code_letter_at(std::string_view text)
{
    const std::optional<UnicodeCode> code = named_code_at(text);
    if (!code)
        return std::nullopt;
    return named_code_letter(code->value, code->code);
}

// The byte by which a wide character is filed: its byte in the code page when it has one;
// else, for a character with a named code, the letter that code files under; else the first
// character of its replacement code; none without any.
std::optional<std::uint8_t> filing_byte(char16_t c)
{
    if (c < 128)
        return static_cast<std::uint8_t>(c);
    if (const int byte = cp_byte_of_unicode(c))
        return static_cast<std::uint8_t>(byte);
    const char* code = unicode_code_text(-static_cast<int>(c));
    if (!code || !*code)
        return std::nullopt;
    if (is_named_code(code)) {
        if (const std::uint8_t letter = named_code_letter(c, code))
            return letter;
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(*code);
}

// Whether the character at `at`, filed under `letter`, counts for sorting.
bool letter_counts(std::uint8_t letter, std::size_t text_size)
{
    if (letter < 'A' || letter > '[')
        return false;
    return letter != '[' || text_size != 1 || lone_query_has_batch;
}

bool counts_for_sorting(std::uint8_t byte, std::size_t text_size)
{
    return letter_counts(FIRST_LETTER_TABLE[byte], text_size);
}

// The letter the text from its first character after the markup files under, or 0.
std::uint8_t letter_from(std::string_view text, std::size_t whole_size)
{
    if (const std::optional<std::uint8_t> named = named_code_letter_at(text))
        return letter_counts(*named, whole_size) ? *named : 0;
    const std::uint8_t letter = FIRST_LETTER_TABLE[static_cast<std::uint8_t>(text.front())];
    return letter_counts(letter, whole_size) ? letter : 0;
}

}  // namespace

std::ptrdiff_t skip_markup_prefix(std::string_view text) { return skip_markup_prefix_in(text); }

std::ptrdiff_t skip_markup_prefix_wide(std::u16string_view text)
{
    return skip_markup_prefix_in(text);
}

std::ptrdiff_t first_sort_letter(std::string_view text)
{
    const std::ptrdiff_t at = skip_markup_prefix(text);
    if (at == NO_POSITION)
        return NO_POSITION;
    return letter_from(text.substr(static_cast<std::size_t>(at)), text.size()) ? at : NO_POSITION;
}

std::uint8_t entry_filing_letter(std::string_view text)
{
    const std::ptrdiff_t at = skip_markup_prefix(text);
    if (at == NO_POSITION)
        return 0;
    return letter_from(text.substr(static_cast<std::size_t>(at)), text.size());
}

bool begins_with_named_code(std::string_view text)
{
    const std::ptrdiff_t at = skip_markup_prefix(text);
    return at != NO_POSITION && named_code_at(text.substr(static_cast<std::size_t>(at)));
}

std::ptrdiff_t first_sort_letter_wide(std::u16string_view text)
{
    const std::ptrdiff_t at = skip_markup_prefix_wide(text);
    if (at == NO_POSITION)
        return NO_POSITION;
    const std::optional<std::uint8_t> byte = filing_byte(text[static_cast<std::size_t>(at)]);
    return byte && counts_for_sorting(*byte, text.size()) ? at : NO_POSITION;
}

}  // namespace veldor

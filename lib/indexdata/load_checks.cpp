#include "indexdata/load_checks.h"

#include "indexdata/code_pairs.h"
#include "indexdata/cross_reference_numbers.h"
#include "indexdata/entry_structure.h"
#include "indexdata/file_primitives.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"
#include "indexdata/page_ref_parser.h"
#include "indexdata/see_references.h"
#include "indexdata/sort_letter.h"
#include "indexdata/word_lists.h"

#include <array>
#include <memory>

#include <algorithm>
#include <vector>

namespace veldor {

namespace {

// The page references of one entry are read into this many records and this much text.
constexpr std::size_t CHECK_REFS = 1000;
constexpr std::size_t CHECK_POOL_BYTES = 100'000;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::size_t skip_digits(std::string_view text, std::size_t at)
{
    while (at < text.size() && is_digit(text[at]))
        ++at;
    return at;
}

// Past the digits, points and hyphens from `at`.
std::size_t skip_page_number(std::string_view text, std::size_t at)
{
    while (at < text.size() && (is_digit(text[at]) || text[at] == '.' || text[at] == '-'))
        ++at;
    return at;
}

// Reads the entry's page references and cross-reference to see that they are sound: 0, or the
// parser's refusal.
int read_page_refs(const std::string& entry, bool& temporary_pages)
{
    std::string copy = entry;
    std::ptrdiff_t last_comma = NO_POSITION;
    int error = 0;
    const std::ptrdiff_t start = split_cross_reference(copy, last_comma, error);
    std::string page_part;
    if (start != NO_POSITION)
        page_part = static_cast<std::size_t>(start) < copy.size() ? copy.substr(start)
                                                                   : entry.substr(start);
    if (page_part.find('|') != std::string::npos) {
        temporary_pages = true;
        return 0;
    }
    // A pool of its own, so that the lender of the shared one finds it as it was.
    const PageRefPool lent = page_ref_pool;
    const auto area = std::make_unique_for_overwrite<char[]>(CHECK_POOL_BYTES);
    // No more records than the texts can hold references (one between each two separators,
    // and the unused first record and the parser's margin of three), up to the limit: the
    // parser then refuses exactly what it would refuse with the full number.
    std::vector<PageRef> list(
        std::min(CHECK_REFS, page_part.size() + cross_reference_text.size() + 6));
    page_ref_pool_set({area.get(), CHECK_POOL_BYTES});
    const int n = parse_page_refs(page_part, cross_reference_text, list, 1, PARSE_CHECK_RANGES);
    page_ref_pool = lent;
    return n < 0 ? n : 0;
}

std::vector<std::string> heading_fields(std::string text)
{
    const int count = split_heading_fields(text);
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (int i = 0; i < count; ++i) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        fields.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

}  // namespace

int split_heading_fields(std::string& text)
{
    std::ptrdiff_t page_part = NO_POSITION;
    bool comma_cut = false;
    return split_entry_fields(text, page_part, comma_cut, ',');
}

int duplicate_subheadings(std::string& entry, std::string previous)
{
    if (entry.find('_') == std::string::npos)
        return 1;
    const std::vector<std::string> fields = heading_fields(std::move(previous));
    std::string result;
    std::size_t field = 1;
    for (std::size_t i = 0; i < entry.size(); ++i) {
        const char c = entry[i];
        if (c == '{') {
            const std::ptrdiff_t close = skip_brace_group(entry, i);
            const std::size_t end = close < 0 ? entry.size() - 1 : static_cast<std::size_t>(close);
            result.append(entry, i, end - i + 1);
            i = end;
        } else if (c == ',') {
            result.push_back(c);
            ++field;
        } else if (c == '_') {
            if (field > fields.size())
                return MSG_NOT_ENOUGH_HEADINGS;
            result.append(fields[field - 1]);
            // A "_" that does not stand alone in its field stands for that field and takes the
            // place of the next one too.
            if (i + 1 >= entry.size() || entry[i + 1] != ',')
                ++field;
        } else {
            result.push_back(c);
        }
        // The entry and its terminator must fit the entry buffers.
        if (result.size() >= static_cast<std::size_t>(ENTRY_BUFFER_SIZE))
            return MSG_TOO_LONG_IF_DUPLICATED;
    }
    entry = std::move(result);
    return 1;
}

bool is_volume_prefix(std::string_view text, std::size_t at, bool four_digits_are_years)
{
    const std::size_t end = skip_digits(text, at);
    if (end == at || end >= text.size() || text[end] != '.')
        return false;
    return !(four_digits_are_years && end - at == 4);
}

std::size_t copy_volume_prefix(std::string_view text, std::size_t at, std::string& volume)
{
    const std::size_t point = skip_digits(text, at);
    volume.assign(text.substr(at, std::min(point + 1 - at, VOLUME_PREFIX_MAX)));
    return skip_page_number(text, point + 1);
}

int insert_volume_prefixes(std::string& entry, std::size_t page_part, bool four_digits_are_years,
                           std::size_t limit)
{
    std::string result = entry;
    std::string volume;
    std::size_t at = page_part;
    for (;;) {
        while (at < result.size() && !is_digit(result[at]))
            ++at;
        if (at >= result.size())
            break;
        if (is_volume_prefix(result, at, four_digits_are_years)) {
            at = copy_volume_prefix(result, at, volume);
            continue;
        }
        if (result.size() + volume.size() > limit)
            return MSG_ENTRY_EXCEEDS_MAXIMUM_LENGTH;
        result.insert(at, volume);
        at = skip_page_number(result, at + volume.size());
    }
    entry = std::move(result);
    return 0;
}

int check_edited_entry(std::string& entry, BracketCheck& brackets,
                       const LoadCheckSettings& settings, bool& temporary_pages)
{
    temporary_pages = false;
    std::array<char, ENTRY_BUFFER_SIZE> buffer{};
    if (entry.size() >= buffer.size())
        return MSG_ENTRY_EXCEEDS_MAXIMUM_LENGTH;
    std::size_t length = entry.copy(buffer.data(), entry.size());
    if (const int r = keyword_list_apply(keyword_table, buffer, length); r < 0)
        return r;
    entry.assign(buffer.data(), length);
    if (const int r = tidy_entry(entry); r < 0)
        return r;
    if (settings.mismatched_brackets)
        if (const int r = check_matched_brackets(brackets, entry); r < 0)
            return r;
    if (settings.mismatched_code_pairs && check_code_pairs(pair_table, entry) < 0)
        return MSG_MISMATCHED_CODE_PAIRS;
    if (first_sort_letter(entry) == NO_POSITION)
        return MSG_FIRST_LETTER_NOT_RECOGNIZED;
    std::ptrdiff_t last_comma = NO_POSITION;
    int error = 0;
    const std::ptrdiff_t page_part = find_page_refs(entry, last_comma, error);
    if (error == MSG_ONLY_PAGE_NUMBERS)
        return error;
    if (const int r = check_field_count(entry); r < 0)
        return r;
    if (settings.cross_reference_numbers)
        if (const int r = check_cross_reference_numbers(entry); r < 0)
            return r;
    if (page_part != NO_POSITION) {
        const auto at = static_cast<std::size_t>(page_part);
        if (const int r = check_entry_markup(std::string_view(entry).substr(at)); r < 0)
            return r;
        // Bounded by the record, as the tidying was: an entry the volumes make too long is
        // refused, for the user to shorten it or to ask for a longer record.
        if (settings.insert_volumes)
            if (const int r = insert_volume_prefixes(entry, at, settings.four_digits_are_years,
                                                     RECSIZE);
                r < 0)
                return r;
    }
    if (const int r = read_page_refs(entry, temporary_pages); r < 0)
        return r;
    return static_cast<int>(entry.size());
}

}  // namespace veldor

// The editing program's entry check and the "_" headings it fills in from the previous entry.
#include "entries/entry_check.h"

#include "console/key_codes.h"
#include "indexdata/code_pairs.h"
#include "indexdata/cross_reference_numbers.h"
#include "indexdata/entry_page_merge.h"
#include "indexdata/entry_structure.h"
#include "indexdata/file_primitives.h"
#include "indexdata/index_definition.h"
#include "indexdata/memory_pool.h"
#include "indexdata/message_codes.h"
#include "indexdata/page_ref_parser.h"
#include "indexdata/program_options.h"
#include "indexdata/see_references.h"
#include "indexdata/sort_letter.h"
#include "indexdata/unicode_codes.h"
#include "indexdata/word_lists.h"
#include "listing/listing_state.h"
#include "listing/screen_entries.h"
#include "sortmerge/merge_settings.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace veldor {

namespace {

// Every entry of an index kept in page-number order starts so; its headings follow.
constexpr std::string_view page_order_prefix = "a, ";

// The heading fields of `entry` without its page references, each without the space after
// the comma before it.
std::vector<std::string> heading_fields(std::string entry)
{
    std::ptrdiff_t page_part = NO_POSITION;
    bool comma_cut = false;
    const int count = split_entry_fields(entry, page_part, comma_cut, ',');
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (int i = 0; i < count; ++i) {
        const std::size_t end = std::min(entry.find('\0', start), entry.size());
        std::string field = entry.substr(start, end - start);
        if (i > 0 && !field.empty() && field.front() == ' ')
            field.erase(0, 1);
        fields.push_back(std::move(field));
        start = end + 1;
    }
    return fields;
}

// Expands the keywords from `from` on: 1, or -9 when the text would pass the record length
// (-6 when it is longer than an entry buffer already).
int expand_keywords(std::string& text, std::size_t from)
{
    std::array<char, ENTRY_BUFFER_SIZE> buffer{};
    if (text.size() - from >= buffer.size())
        return MSG_ENTRY_EXCEEDS_MAXIMUM_LENGTH;
    std::size_t length = text.copy(buffer.data(), text.size() - from, from);
    const int result = keyword_list_apply(keyword_table, buffer, length);
    if (result < 0)
        return result;
    text.replace(from, std::string::npos, buffer.data(), length);
    return 1;
}

// Keeps the targets of the entry's cross-reference for the look-up that follows its adding.
void keep_cross_references(std::string_view text)
{
    const EntryParts parts = split_entry_parts(text);
    if (parts.cross_reference.empty())
        return;
    // The targets' texts need room of their own: each of a reference's texts is a piece of
    // the part, with a terminator.
    // The lender of the shared pool finds it as it was, not pointing at this area once gone.
    const PageRefPool lent = page_ref_pool;
    std::vector<char> area(4 * (parts.cross_reference.size() + 16));
    page_ref_pool_set(area);
    std::vector<PageRef> list(parts.cross_reference.size() + 4);
    const int last = parse_page_refs({}, parts.cross_reference, list, 1, PARSE_ONLY);
    for (int i = 1; i <= last; ++i) {
        const PageRef& ref = list[static_cast<std::size_t>(i)];
        if (ref.ref_kind != REF_PAGE)
            last_entry_cross_references.push_back({ref.ref_kind, std::string(ref.page)});
    }
    page_ref_pool = lent;
}

}  // namespace

int expand_ditto(std::string& text, std::int32_t entry)
{
    // A query is a note, not headings: its "_" are the user's (or a path's) own.
    if (text.starts_with('?') || text.find('_') == std::string::npos)
        return 1;
    const std::string previous = entry > 1 ? screen_entry_text(entry - 1) : std::string();
    if (previous.empty())
        return MSG_NO_PREVIOUS_ENTRY;
    const std::vector<std::string> fields = heading_fields(previous);

    std::string expanded;
    std::size_t field = 0;  // the level less one
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{') {
            const std::size_t close = text.find('}', i);
            const std::size_t end = close == std::string::npos ? text.size() - 1 : close;
            expanded.append(text, i, end - i + 1);
            i = end;
        } else if (c == '_') {
            if (field >= fields.size())
                return MSG_NOT_ENOUGH_HEADINGS;
            expanded += fields[field];
            if (i + 1 >= text.size() || text[i + 1] != ',')
                ++field;
        } else {
            if (c == ',')
                ++field;
            expanded.push_back(c);
        }
        // Stopped as soon as it is too long, so that nothing is built past the entry buffer.
        if (expanded.size() > RECSIZE)
            return MSG_TOO_LONG_IF_DUPLICATED;
    }
    text = std::move(expanded);
    return 1;
}

int check_and_correct_entry(std::string& text, std::int32_t entry, int& start, int& ask_page,
                            BracketCheck* brackets)
{
    last_entry_cross_references.clear();
    std::size_t headings = 0;
    if (ALLOW_SORT == 0 && !text.starts_with('?')) {
        if (!text.starts_with(page_order_prefix))
            return MSG_PAGE_ORDER_ENTRY_PREFIX;
        headings = page_order_prefix.size();
    }
    if (const int r = expand_keywords(text, headings); r < 0)
        return r;
    if (const int r = tidy_entry(text); r < 0)
        return r;
    if (const int r = expand_ditto(text, entry); r < 0)
        return r;
    if (headings > text.size() ||
        first_sort_letter(std::string_view(text).substr(headings)) == NO_POSITION) {
        // The cursor goes to the entry's start, where the letter is missing.
        start = KEY_UP;
        return MSG_FIRST_LETTER_NOT_RECOGNIZED;
    }
    if (CHECK_MATCHED_BRACKETS != 0 && brackets != nullptr)
        if (const int r = check_matched_brackets(*brackets, text); r < 0)
            return r;
    if (check_code_pairs(pair_table, text) < 0)
        return MSG_MISMATCHED_CODE_PAIRS;

    std::ptrdiff_t see_start = NO_POSITION;
    std::ptrdiff_t last_comma = NO_POSITION;
    int error = 0;
    const std::ptrdiff_t page_part = find_see_reference(text, see_start, last_comma, error);
    // Only this finding refuses the entry; the notices of the page search are not passed on.
    if (error == MSG_ONLY_PAGE_NUMBERS)
        return error;
    if (const int r = check_field_count(text); r < 0)
        return r;
    if (page_part == NO_POSITION && see_start == NO_POSITION && ask_page == 1) {
        // Asked once: the user types the number after the space, or submits the entry again.
        // An entry that fills the record gets no space, which the editor would refuse.
        if (text.size() < RECSIZE)
            text.push_back(' ');
        ask_page = 0;
        return MSG_ADD_PAGE_NUMBER_OR_RETURN;
    }
    if (page_part != NO_POSITION)
        if (const int r = check_entry_markup(
                std::string_view(text).substr(static_cast<std::size_t>(page_part)));
            r < 0)
            return r;
    if (REPLACE_PRCS != 0)
        codes_to_chars(text);
    if (EXPAND_PRCS != 0 && chars_to_codes(text, RECSIZE) < 0)
        return MSG_TOO_LONG_IF_CODES_REPLACED;
    // Judged as stored: a character written as its code may read as a roman number.
    if (const int r = check_cross_reference_numbers(text); r < 0)
        return r;
    if (INSTAMERGE != 0) {
        // Under the Separate placement a cross-reference is a record of its own: page references
        // on its line (before a see also, read so under a re-merge) cannot be merged with it.
        // Refused alike whether the merge rebuilds the entry now or after storing.
        if (SEE_TYPE == 0 && has_pages_beside_cross_reference(text))
            return MSG_PAGE_ON_XREF_LINE;
        // Entries held in the sorted batches are rebuilt by the automatic merge after storing.
        const bool check_only = INSTASORT != 0 && batch_addressing;
        if (const int r = merge_entry_page_refs(text, check_only); r < 0)
            return r;
    }
    keep_cross_references(text);
    return 1;
}

int check_entry(std::string& text, std::int32_t entry, int& start, int& ask_page,
                BracketCheck* brackets)
{
    return check_entry(text, entry, start, ask_page, brackets, check_and_correct_entry);
}

}  // namespace veldor

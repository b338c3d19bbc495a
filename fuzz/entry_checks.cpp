// Typed entries through the checks: the first byte sets the record length and the hypertext
// and page-check switches (and, from bits the record length shares, the placement of
// cross-references, a re-merge and roman page numbers), the rest is the entry. Tidying either
// refuses the entry and leaves it as it was, or gives a text of the length it says, within the
// record length, with no spaces or commas at either end. The numbers beside a cross-reference
// are refused for one of three reasons, each mended as its message says: the blocker after a
// target's number, the page references after the targets where "To beginning" writes them; an
// entry let through reads beside its cross-reference as typed. The other checks must only
// answer.

#include "cross_reference_reading.h"
#include "fuzz_support.h"
#include "indexdata/cross_reference_numbers.h"
#include "indexdata/entry_checks.h"
#include "indexdata/entry_structure.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"
#include "sortmerge/merge_settings.h"

#include <algorithm>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace veldor;
    if (size == 0)
        return 0;
    RECSIZE = static_cast<std::uint16_t>(20 + (data[0] & 0x3F) * 16);
    HTML_INDEX = static_cast<std::int16_t>((data[0] >> 6) & 1);
    VERSION5_PAGE_CHECK = static_cast<std::int16_t>(data[0] >> 7);
    FIELD_COUNT = static_cast<std::int16_t>(data[0] & 3);
    SEE_TYPE = static_cast<std::int16_t>(((data[0] >> 2) & 3) % 3);
    RE_MERGE = static_cast<std::int16_t>((data[0] >> 4) & 1);
    NO_ROMAN = static_cast<std::int16_t>((data[0] >> 5) & 1);
    const std::string entry(reinterpret_cast<const char*>(data) + 1,
                            std::min<std::size_t>(size - 1, 3004));

    std::string text = entry;
    const int result = tidy_entry(text);
    if (result < 0) {
        fuzz::expect(text == entry);
    } else {
        fuzz::expect(static_cast<std::size_t>(result) == text.size());
        if (HTML_INDEX == 0) {
            fuzz::expect(text.size() <= RECSIZE);
            fuzz::expect(text.empty() || (text.front() != ' ' && text.front() != ','));
            fuzz::expect(text.empty() || (text.back() != ' ' && text.back() != ','));
        }
    }
    BracketCheck brackets;
    const int first = check_matched_brackets(brackets, entry);
    fuzz::expect(first == 0 ||
                 (first <= MSG_MISMATCHED_PARENTHESES && first >= MSG_MISMATCHED_QUOTES));
    std::ptrdiff_t comma = 0;
    int error = 0;
    const std::ptrdiff_t part = find_page_refs(entry, comma, error);
    if (part != NO_POSITION)
        check_entry_markup(std::string_view(entry).substr(static_cast<std::size_t>(part)));
    const int fields = check_field_count(entry);
    fuzz::expect(fields == 0 || fields == MSG_WRONG_NUMBER_OF_FIELDS);

    const int numbers = check_cross_reference_numbers(entry);
    if (numbers == 0) {
        if (HTML_INDEX == 0)
            fuzz::expect_cross_reference_read_as_typed(entry);
    } else if (numbers == MSG_XREF_ENDS_IN_NUMBER) {
        const int blocked = check_cross_reference_numbers(entry + std::string(PAGE_BLOCKER));
        fuzz::expect(blocked == 0 || blocked == MSG_PAGES_BEFORE_XREF);
    } else {
        fuzz::expect(numbers == MSG_PAGES_BEFORE_XREF || numbers == MSG_PAGES_AFTER_XREF);
        if (numbers == MSG_PAGES_AFTER_XREF) {
            SEE_TYPE = 1;
            const int to_beginning = check_cross_reference_numbers(entry);
            fuzz::expect(to_beginning == 0 || to_beginning == MSG_PAGES_BEFORE_XREF);
        }
    }
    return 0;
}

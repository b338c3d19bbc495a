// Typed entries through the editing program's check and its "_" headings. The first two bytes
// set the options (hypertext, page-number order, automatic merge and sort, character codes,
// roman numerals, record length, field count, and from bits the record length shares the
// placement of cross-references and a re-merge); the rest, split at NUL bytes, is up to four
// earlier entries, held in the memory pool as an add screen holds its new entries, and last the
// typed entry. Ditto either fills the text within the record length or leaves it alone with one
// of its codes; the check accepts with 1 or refuses with a message code, asks for a page number
// only once, and sends the cursor to the start when the first letter is missing. An entry it
// accepts, as the automatic merge leaves it, reads beside its cross-reference as typed; one it
// refuses for page references on a cross-reference's line is refused for them no longer once it
// has the blocker the screens offer.

#include "console/key_codes.h"
#include "cross_reference_reading.h"
#include "entries/entry_check.h"
#include "entries/typed_entry_check.h"
#include "fuzz_support.h"
#include "indexdata/code_pairs.h"
#include "indexdata/entry_page_merge.h"
#include "indexdata/file_primitives.h"
#include "indexdata/index_definition.h"
#include "indexdata/library_state.h"
#include "indexdata/memory_pool.h"
#include "indexdata/message_codes.h"
#include "indexdata/program_options.h"
#include "indexdata/word_lists.h"
#include "listing/listing_state.h"
#include "listing/screen_entries.h"
#include "sortmerge/merge_settings.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace veldor;
using fuzz::expect;

constexpr std::size_t most_earlier_entries = 4;

void set_options(std::uint8_t first, std::uint8_t second)
{
    HTML_INDEX = static_cast<std::int16_t>(first & 1);
    ALLOW_SORT = static_cast<std::int16_t>(((first >> 1) & 1) == 0);
    INSTAMERGE = static_cast<std::int16_t>((first >> 2) & 1);
    INSTASORT = static_cast<std::int16_t>((first >> 3) & 1);
    batch_addressing = ((first >> 4) & 1) != 0;
    EXPAND_PRCS = static_cast<std::int16_t>((first >> 5) & 1);
    REPLACE_PRCS = static_cast<std::int16_t>((first >> 6) & 1);
    NO_ROMAN = static_cast<std::int16_t>(first >> 7);
    RECSIZE = static_cast<std::uint16_t>(20 + (second & 0x3F) * 47);
    FIELD_COUNT = static_cast<std::int16_t>(second >> 6);
    SEE_TYPE = static_cast<std::int16_t>(((second >> 2) & 3) % 3);
    RE_MERGE = static_cast<std::int16_t>((second >> 4) & 1);
    keyword_list_add(keyword_table, "qq", "Quince");
    code_pairs_add(pair_table, "<b>", "</b>");
}

// The earlier entries go to pool slots 1, 2, ..., which the screens read while batch
// addressing is off.
void hold_earlier_entries(const std::vector<std::string_view>& entries)
{
    allocate_memory_pool(1 << 16, 16);
    std::int32_t count = 1;
    for (const std::string_view entry : entries)
        expect(add_entry_text(entry, count, false) == 0);
    first_new_entry = 1;
    entry_number_offset = 0;
}

void check_ditto(const std::string& typed, std::int32_t entry)
{
    std::string text = typed;
    const int result = expand_ditto(text, entry);
    // A query is a note, not headings: its "_" are its own.
    if (typed.find('_') == std::string::npos || typed.starts_with('?')) {
        expect(result == 1 && text == typed);
        return;
    }
    if (entry == 1)
        expect(result == MSG_NO_PREVIOUS_ENTRY);
    if (result == 1) {
        expect(text.size() <= RECSIZE);
    } else {
        expect(result == MSG_NO_PREVIOUS_ENTRY || result == MSG_TOO_LONG_IF_DUPLICATED ||
               result == MSG_NOT_ENOUGH_HEADINGS);
        expect(text == typed);
    }
}

// Refused for page references on a cross-reference's line, the entry given the blocker the
// screens offer is refused for them no longer, and accepted so it reads beside its
// cross-reference as typed.
void check_blocker_offered(const std::string& refused, std::int32_t entry)
{
    if (!blocker_offered(refused))
        return;
    std::string blocked = with_page_blocker(refused);
    int start = 0;
    int ask_page = 0;
    BracketCheck brackets;
    const int result = check_entry(blocked, entry, start, ask_page, &brackets);
    expect(result != MSG_PAGE_ON_XREF_LINE);
    if (result == 1 && HTML_INDEX == 0)
        fuzz::expect_cross_reference_read_as_typed(blocked);
}

void check_typed_text(const std::string& typed, std::int32_t entry)
{
    std::string text = typed;
    int start = 0;
    int ask_page = 1;
    BracketCheck brackets;
    for (int submitted = 0; submitted < 2; ++submitted) {
        const int asked_before = ask_page;
        const int result = check_entry(text, entry, start, ask_page, &brackets);
        expect(result == 1 || result < 0);
        if (result == MSG_ADD_PAGE_NUMBER_OR_RETURN) {
            expect(asked_before == 1 && ask_page == 0);
            // An entry that fills the record gets no space, which the editor would refuse.
            expect(!text.empty() && (text.back() == ' ' || text.size() >= RECSIZE));
        } else {
            expect(ask_page == asked_before);
        }
        if (result == MSG_FIRST_LETTER_NOT_RECOGNIZED)
            expect(start == KEY_UP);
        if (result == MSG_PAGE_ON_XREF_LINE)
            check_blocker_offered(text, entry);
        if (result == 1 && HTML_INDEX == 0) {
            expect(text.size() <= RECSIZE);
            // The automatic merge writes a see reference without a comma before it, so
            // "a, " followed by nothing but a see reference comes back as "a" and the see.
            if (ALLOW_SORT == 0 && !typed.starts_with('?'))
                expect(text.starts_with("a, ") || text.starts_with("a" + SEE));
            fuzz::expect_cross_reference_read_as_typed(text);
        }
        if (result != MSG_ADD_PAGE_NUMBER_OR_RETURN)
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    std::vector<std::string_view> pieces = fuzz::split_arguments(
        std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2));
    const std::string typed(pieces.back().substr(0, MAX_LINE_CHARS));
    pieces.pop_back();
    if (pieces.size() > most_earlier_entries)
        pieces.erase(pieces.begin(), pieces.end() - most_earlier_entries);
    for (std::string_view& piece : pieces)
        piece = piece.substr(0, MAX_LINE_CHARS);

    reset_library_state();
    set_options(data[0], data[1]);
    hold_earlier_entries(pieces);
    const bool addressed_by_batches = batch_addressing;
    const auto entry = static_cast<std::int32_t>(pieces.size()) + 1;

    // No index is open: through the batches there is no earlier entry.
    batch_addressing = false;
    check_ditto(typed, entry);
    batch_addressing = addressed_by_batches;
    fuzz::run_with_keys([&] { check_typed_text(typed, entry); });

    batch_addressing = true;
    first_new_entry = 0;
    reset_library_state();
    return 0;
}

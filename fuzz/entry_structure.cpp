// Reading an entry's structure: the input is an entry after one byte of switches (roman
// numerals, hypertext, the cross-reference placement, re-merge, short see texts and another
// text before see also). The 8-bit and 16-bit forms of every scan must agree on the same text;
// positions stay inside the text; splitting off a cross-reference keeps a prefix of the entry
// and a piece of it; the page-reference part that pagination and page order take is the one
// the entry's split into parts gives.

#include "fuzz_support.h"
#include "indexdata/entry_movement.h"
#include "indexdata/entry_page_merge.h"
#include "indexdata/entry_structure.h"
#include "indexdata/index_definition.h"
#include "indexdata/see_references.h"
#include "indexdata/sort_letter.h"
#include "sortmerge/merge_settings.h"
#include "wide_text.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace veldor;

using veldor::testing::widen_bytes;

// Bits 0 to 6 each feed a setting and bit 7 is ignored. The reset comes first because the see
// texts and BEFORE_SEE_ALSO are assigned only when their bit is set, and these globals outlast a
// single input.
void set_switches(std::uint8_t flags)
{
    reset_merge_settings();
    NO_ROMAN = static_cast<std::int16_t>(flags & 1);
    HTML_INDEX = static_cast<std::int16_t>((flags >> 1) & 1);
    // Two bits can hold 3, which is folded onto 2: flags 0x0C give min(3, 2) = 2, so placement 2
    // comes up twice as often as 0 or 1.
    SEE_TYPE = static_cast<std::int16_t>(std::min((flags >> 2) & 3, 2));
    RE_MERGE = static_cast<std::int16_t>((flags >> 4) & 1);
    if (flags & 0x20) {
        // See texts made of page-number characters reach the odd corners of the split.
        SEE_TEXT = " x ";
        SEE = " v,";
    }
    if (flags & 0x40)
        BEFORE_SEE_ALSO = ". ";
}

// Runs both forms on one text and compares position, last comma and error code before testing the
// position itself, so the later checks on the 8-bit results cover the wide ones too.
void page_refs_agree(std::string_view text, const std::u16string& wide)
{
    std::ptrdiff_t comma = 0;
    std::ptrdiff_t wide_comma = 0;
    int error = 0;
    int wide_error = 0;
    const std::ptrdiff_t refs = find_page_refs(text, comma, error);
    fuzz::expect(find_page_refs_wide(wide, wide_comma, wide_error) == refs);
    fuzz::expect(comma == wide_comma && error == wide_error);
    if (refs != NO_POSITION) {
        fuzz::expect(refs < static_cast<std::ptrdiff_t>(text.size()));
        // The part has to begin at a space only with hypertext off; with HTML_INDEX set any
        // character may stand there.
        fuzz::expect(HTML_INDEX || text[static_cast<std::size_t>(refs)] == ' ');
        fuzz::expect(comma == NO_POSITION ||
                     (comma < refs && text[static_cast<std::size_t>(comma)] == ','));
    }
}

// The split writes into the text it is given and may shorten it, so each form works on its own
// copy and `text` stays whole for the comparison below.
void fields_agree(std::string_view text, const std::u16string& wide, char delimiter)
{
    std::string cut(text);
    std::u16string wide_cut = wide;
    std::ptrdiff_t part = 0;
    std::ptrdiff_t wide_part = 0;
    bool comma = false;
    bool wide_comma = false;
    const int fields = split_entry_fields(cut, part, comma, delimiter);
    // Going through unsigned char keeps a delimiter such as 0xE9 at 0xE9; where char is signed,
    // converting it directly would sign-extend it and the wide split would look for another
    // character.
    fuzz::expect(split_entry_fields_wide(wide_cut, wide_part, wide_comma,
                                         static_cast<unsigned char>(delimiter)) == fields);
    fuzz::expect(part == wide_part && comma == wide_comma && wide_cut == widen_bytes(cut));
    fuzz::expect(fields >= 1 && cut.size() <= text.size());
    // Every field but the first was begun by a delimiter that became a NUL.
    if (delimiter != '\0') {
        // Cuts are found by comparing with the untouched text, byte by byte: two changed bytes
        // must mean three fields. A NUL delimiter is left out because overwriting it with NUL
        // changes nothing that could be counted.
        int cuts = 0;
        for (std::size_t i = 0; i < cut.size(); ++i)
            cuts += cut[i] != text[i] ? 1 : 0;
        fuzz::expect(fields == cuts + 1);
    }
}

void scans_agree(std::string_view text, const std::u16string& wide)
{
    fuzz::expect(skip_trailing_markup(text) == skip_trailing_markup_wide(wide));
    fuzz::expect(skip_trailing_markup(text) <= text.size());
    fuzz::expect(skip_markup_chars(text) == skip_markup_chars_wide(wide));
    fuzz::expect(skip_markup_prefix(text) == skip_markup_prefix_wide(wide));
    // Beyond ASCII the wide form files a character by its code-page byte, which differs.
    const std::ptrdiff_t prefix = skip_markup_prefix(text);
    // The 0 is only a placeholder: the test below checks for NO_POSITION before it reads
    // text[first]. When the letters cannot be compared, the wide form is still run, just to see
    // that it copes.
    const auto first = prefix == NO_POSITION ? 0u : static_cast<std::size_t>(prefix);
    if (prefix != NO_POSITION && static_cast<unsigned char>(text[first]) < 128)
        fuzz::expect(first_sort_letter(text) == first_sort_letter_wide(wide));
    else
        first_sort_letter_wide(wide);
    // A few groups each way is enough: they are all alike.
    int groups = 0;
    // Each brace starts a scan that may cross the whole entry, so the cap keeps an entry full of
    // braces from costing quadratic time. Both directions draw on the same count of eight.
    for (std::size_t i = 0; i < text.size() && groups < 8; ++i) {
        if (text[i] == '{') {
            ++groups;
            const std::ptrdiff_t close = skip_brace_group(text, i);
            fuzz::expect(close == skip_brace_group_wide(wide, i));
            // Any negative result passes as "no closing brace" here, whereas the backward scan
            // below must return exactly NO_POSITION when it finds none.
            fuzz::expect(close < 0 || (close > static_cast<std::ptrdiff_t>(i) &&
                                       text[static_cast<std::size_t>(close)] == '}'));
        } else if (text[i] == '}') {
            ++groups;
            const std::ptrdiff_t open = skip_brace_back(text, i);
            fuzz::expect(open == skip_brace_back_wide(wide, i));
            fuzz::expect(open == NO_POSITION || text[static_cast<std::size_t>(open)] == '{');
        }
    }
}

// `pos` may lie beyond the text, so the bounds are taken from the clamped `at`. Both word moves
// may stay where they are, as they must at the ends of the text.
void movement_agrees(std::string_view text, const std::u16string& wide, std::size_t pos)
{
    const std::size_t next = next_word(text, pos);
    const std::size_t prev = prev_word(text, pos);
    const std::size_t field = field_start(text, pos);
    fuzz::expect(next == next_word_wide(wide, pos) && prev == prev_word_wide(wide, pos) &&
                 field == field_start_wide(wide, pos));
    const std::size_t at = std::min(pos, text.size());
    fuzz::expect(next >= at && next <= text.size());
    fuzz::expect(prev <= at);
    fuzz::expect(field <= text.size());
}

void cross_reference_splits(std::string_view text)
{
    std::ptrdiff_t see_start = 0;
    std::ptrdiff_t comma = 0;
    int error = 0;
    const std::ptrdiff_t whole = find_see_reference(text, see_start, comma, error);
    // see_kind is a global that the split below sets again, so the value left by the search is
    // copied now and compared afterwards.
    const int kind = see_kind;
    fuzz::expect(kind >= SEE_KIND_NONE && kind <= SEE_KIND_SEE);
    fuzz::expect((kind == SEE_KIND_NONE) == (see_start == NO_POSITION));
    if (kind != SEE_KIND_NONE) {
        const std::string& see_text = kind == SEE_KIND_SEE_ALSO ? SEE_TEXT : SEE;
        fuzz::expect(text.substr(static_cast<std::size_t>(see_start)).starts_with(see_text));
    }

    std::string entry(text);
    // Without a cross-reference the split must change nothing and return the same page position as
    // the search did.
    const std::ptrdiff_t refs = split_cross_reference(entry, comma, error);
    fuzz::expect(see_kind == kind);
    if (kind == SEE_KIND_NONE) {
        fuzz::expect(entry == text && refs == whole && cross_reference_text.empty());
        return;
    }
    fuzz::expect(text.starts_with(entry));
    // The kept prefix may end before see_start, since what leads up to the cross-reference can be
    // dropped with it.
    fuzz::expect(entry.size() <= static_cast<std::size_t>(see_start));
    const std::string_view cross_reference = text.substr(static_cast<std::size_t>(see_start));
    fuzz::expect(cross_reference.starts_with(cross_reference_text));
    // The position is held against the full text, not the shortened `entry`, which it may lie
    // beyond.
    if (refs != NO_POSITION)
        fuzz::expect(refs < static_cast<std::ptrdiff_t>(text.size()));
}

// The two readings mark a missing part differently, NO_POSITION against npos, so that case is
// settled before any cast. `end` is exclusive: a part at 7 ending at 10 is three characters long,
// and an empty part is not allowed.
void page_part_agrees(std::string_view text)
{
    const PagePartAsRead part = page_part_span_as_read(text);
    const EntryParts parts = split_entry_parts(text);
    if (part.start == NO_POSITION) {
        fuzz::expect(parts.page_at == std::string::npos);
        return;
    }
    fuzz::expect(parts.page_at == static_cast<std::size_t>(part.start));
    fuzz::expect(part.end <= text.size() && part.end > parts.page_at);
    fuzz::expect(text.substr(parts.page_at, part.end - parts.page_at) == parts.page_part);
    fuzz::expect(parts.comma == (part.last_comma != NO_POSITION));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The scans read these settings from globals, so they must be in place before the first check.
    set_switches(data[0]);
    const std::string_view text(reinterpret_cast<const char*>(data) + 1,
                                std::min<std::size_t>(size - 1, 3004));
    const std::u16string wide = widen_bytes(text);

    page_refs_agree(text, wide);
    fields_agree(text, wide, ',');
    // Taking the entry's last character as delimiter guarantees one that occurs in the text, and
    // lets the input try NUL and bytes above 127.
    fields_agree(text, wide, text.empty() ? ';' : text.back());
    scans_agree(text, wide);
    // For ten characters the positions are 0, 3, 5, 8, 10 and 11: the last two are the end and one
    // past it.
    for (const std::size_t pos : {std::size_t{0}, text.size() / 3, text.size() / 2,
                                  text.size() - text.size() / 4, text.size(), text.size() + 1})
        movement_agrees(text, wide, pos);
    cross_reference_splits(text);
    page_part_agrees(text);
    return 0;
}

/*
 * Turns the text of a page reference into a volume and a page that can be compared as numbers, and
 * those into 16 bytes and back. A reference is first copied up to its end mark, then the start of
 * its page text is found, then the numbers are read. The steps must run in this order, because the
 * second may shorten the copy and the third relies on places that are offsets into it.
 */
#include "keys/page_key.h"

#include "indexdata/entry_structure.h"
#include "indexdata/index_definition.h"
#include "indexdata/page_refs.h"
#include "indexdata/see_references.h"
#include "sortmerge/merge_settings.h"

namespace veldor {

namespace {

bool is_markup(char c) { return c == '^' || c == '\\' || c == '~'; }

// The position behind the brace group that opens at `at`; the end for a group left open.
std::size_t behind_group(std::string_view text, std::size_t at)
{
    // Nested groups are counted, so "{a{b}c}12" gives 7, the place of the 1.
    int depth = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        if (text[i] == '{')
            ++depth;
        else if (text[i] == '}' && --depth == 0)
            return i + 1;
    }
    return text.size();
}

std::uint64_t unsigned_value(std::string_view text)
{
    const std::int64_t value = page_value(text);
    // A negative value cast directly would become a huge number and sort behind the ordinary
    // pages; it becomes 0 instead.
    return value > 0 ? static_cast<std::uint64_t>(value) : 0;
}

}  // namespace

RomanRule current_roman_rule() { return {NO_ROMAN == 0, ROMAN_POS}; }

IsolatedReference isolate_reference(std::string_view reference)
{
    IsolatedReference out;
    int depth = 0;
    for (const char c : reference) {
        // Tested before the character is copied, so the end mark stays out: "12.5-9" gives "12.5"
        // with the separator at 2, while "{a,b}7,9" gives "{a,b}7".
        if (depth == 0 && (c == ',' || c == '-'))
            break;
        if (c == '{') {
            ++depth;
            // The size before push_back is the index this character gets in the copy.
            out.last_open_brace = out.work.size();
        } else if (c == '}') {
            // A closing brace without an opening one leaves the depth at 0, so a later comma or
            // hyphen still ends the copy.
            depth = depth > 0 ? depth - 1 : 0;
            out.last_close_brace = out.work.size();
        } else if (c == '.' && depth == 0 && out.volume_separator == NO_MARK) {
            out.volume_separator = out.work.size();
        }
        out.work.push_back(c);
    }
    return out;
}

std::size_t page_text_start(IsolatedReference& reference)
{
    std::string& work = reference.work;
    if (!work.empty() && work.front() == '~') {
        const std::size_t next = work.find('~', 1);
        if (next != std::string::npos) {
            work.resize(next);
            // A separator behind the cut is no longer in the copy. "~12~3.4" is cut at 3 to "~12",
            // and its full stop at 5 must be forgotten or parse_page_key would look for a volume.
            if (reference.volume_separator != NO_MARK && reference.volume_separator >= next)
                reference.volume_separator = NO_MARK;
        }
        return 1;
    }
    std::size_t start = 0;
    // A last opening brace at 0 means that the leading group is the only one, so the page text
    // starts behind the last closing brace: at 3 for "{x}12". With more groups, `start` stays 0.
    if (!work.empty() && work.front() == '{' && reference.last_open_brace == 0 &&
        reference.last_close_brace != NO_MARK)
        start = reference.last_close_brace + 1;
    while (start < work.size() && is_markup(work[start]))
        ++start;
    return start;
}

PageKey parse_page_key(const IsolatedReference& reference, std::size_t start, RomanRule rule,
                       bool& had_volume)
{
    const std::string_view work = reference.work;
    PageKey key;
    // substr throws for a start beyond the end, so `start` is limited to the length.
    std::size_t at = std::min(start, work.size());
    // A full stop in front of the start belongs to skipped text and names no volume. "3.12" read
    // from 0 gives volume 3 and page 12.
    had_volume = reference.volume_separator != NO_MARK && reference.volume_separator >= at;
    if (had_volume) {
        key.volume = unsigned_value(work.substr(at, reference.volume_separator - at));
        at = reference.volume_separator + 1;
    }
    while (at < work.size()) {
        if (work[at] == '{')
            at = behind_group(work, at);
        else if (is_markup(work[at]))
            ++at;
        else
            break;
    }
    const std::string_view page_text = work.substr(at);
    key.page = unsigned_value(page_text);
    // Position 1 compares with 0 and flags the pages that are not roman, moving them behind the
    // roman ones; position 2 compares with 1 and flags the roman ones. Position 3 compares with 2,
    // which a yes or no never equals. A reference with a volume above 0 is not flagged.
    if (rule.roman_pages && rule.roman_position != 0 && key.volume == 0 &&
        is_roman_page(page_text) == rule.roman_position - 1)
        key.page |= ROMAN_POSITION_FLAG;
    return key;
}

PageKey reference_key(std::string_view reference, RomanRule rule)
{
    IsolatedReference isolated = isolate_reference(reference);
    const std::size_t start = page_text_start(isolated);
    bool had_volume = false;
    return parse_page_key(isolated, start, rule, had_volume);
}

PageKey record_key(std::string_view record, RomanRule rule)
{
    const PagePartAsRead found = page_part_span_as_read(record);
    if (found.start == NO_POSITION)
        return {};
    // The reference begins one place behind found.start, and found.end is not part of it: a start
    // of 5 and an end of 8 give characters 6 and 7.
    const auto reference = static_cast<std::size_t>(found.start) + 1;
    return reference_key(record.substr(reference, found.end - reference), rule);
}

void set_key_weights(std::string& weights, const PageKey& key)
{
    weights.resize(16);
    for (std::size_t i = 0; i < 8; ++i) {
        // The highest byte goes first. Volume 1 and page 258 put 1 in byte 7, 1 in byte 14 and 2
        // in byte 15, with zeros elsewhere.
        weights[i] = static_cast<char>(key.volume >> (56 - 8 * i));
        weights[8 + i] = static_cast<char>(key.page >> (56 - 8 * i));
    }
}

PageKey key_of_weights(std::string_view weights)
{
    PageKey key;
    // Stops where the page half ends, so fewer than 9 bytes give the zero key.
    for (std::size_t i = 0; i < 8 && 8 + i < weights.size(); ++i) {
        // Without the cast, a byte above 127 would be negative where char is signed and would set
        // all the higher bits of the volume.
        key.volume = key.volume << 8 | static_cast<unsigned char>(weights[i]);
        key.page = key.page << 8 | static_cast<unsigned char>(weights[8 + i]);
    }
    return key;
}

}  // namespace veldor

/*
 * Rewrites the text of one entry as the codes in restyle_table ask. restyle_entry cuts the entry
 * at its "see" or "see also" text, sends the part before it through restyle_levels by heading
 * level and each target after it through the XR column, and puts the connecting texts back. Within
 * a field, case is changed before marks, and bold face before underlining; page references take
 * their own route through restyle_pages. A mark character both opens and closes a stretch, so the
 * marking routines finish by keeping the number of marks even.
 */
#include "restyle/restyle_text.h"

#include "restyle/restyle_table.h"

#include "indexdata/case_tables.h"
#include "indexdata/entry_structure.h"
#include "indexdata/sort_letter.h"
#include "sortmerge/merge_settings.h"

#include <algorithm>
#include <vector>

namespace veldor {

namespace {

constexpr std::string_view KEPT_COMMA = "{,}";

std::int32_t cell(int column, int row)
{
    return restyle_table[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
}

// Where a word ends: the first blank, or the first "{,}" for the part up to it; the end when
// there is none. Searched from `from`.
std::size_t part_end(const std::string& field, bool to_comma, std::size_t from = 0)
{
    const std::size_t at = to_comma ? field.find(KEPT_COMMA, from) : field.find(' ', from);
    return at == std::string::npos ? field.size() : at;
}

// The first letter after the markup: tilde stretches, brace groups and single grave accents,
// double quotes, carets and backslashes.
std::size_t first_letter(const std::string& field)
{
    std::size_t i = 0;
    while (i < field.size()) {
        const char c = field[i];
        // A group left open swallows the rest of the field, and the result is then the field's
        // size. For example, ~x~{b}`Apple skips to 3, 6 and 7 and stops at the A.
        if (c == '~' || c == '{') {
            const std::size_t end = field.find(c == '~' ? '~' : '}', i + 1);
            i = end == std::string::npos ? field.size() : end + 1;
        } else if (c == '`' || c == '"' || c == '^' || c == '\\') {
            ++i;
        } else {
            break;
        }
    }
    return i;
}

void change_case(std::string& field, std::int32_t code, bool upper)
{
    // The bounds check lets callers pass at + 1 even when first_letter has run off the end.
    const auto change = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to && i < field.size(); ++i) {
            const auto c = static_cast<std::uint8_t>(field[i]);
            field[i] = static_cast<char>(upper ? to_upper(c) : to_lower(c));
        }
    };
    switch (code) {
    case STYLE_LETTER: {
        const std::size_t at = first_letter(field);
        change(at, at + 1);
        break;
    }
    case STYLE_WORD: change(0, part_end(field, false)); break;
    case STYLE_HEADING: change(0, field.size()); break;
    // With the field smith{,} john the part ends at 5, giving SMITH{,} john.
    case STYLE_TO_COMMA: change(0, part_end(field, true)); break;
    default: break;
    }
}

std::size_t count_marks(std::string_view text, char m)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), m));
}

// Removes `m` from `from` up to but not including `to`. `from` must not be beyond the end of the
// text, where substr throws; `to` may be.
void erase_marks(std::string& text, char m, std::size_t from, std::size_t to)
{
    std::string kept = text.substr(0, from);
    for (std::size_t i = from; i < to && i < text.size(); ++i)
        if (text[i] != m)
            kept += text[i];
    if (to < text.size())
        kept += text.substr(to);
    text = std::move(kept);
}

// After marking up to the mark at `closing`: an odd number of marks after it loses its last,
// then an odd number in the whole field loses its first.
void balance_field(std::string& field, char m, std::size_t closing)
{
    if (closing + 1 <= field.size() && count_marks(std::string_view(field).substr(closing + 1), m) % 2 != 0)
        field.erase(field.rfind(m), 1);
    if (count_marks(field, m) % 2 != 0)
        field.erase(field.find(m), 1);
}

void mark_letter(std::string& field, char m)
{
    const std::ptrdiff_t found = first_sort_letter(field);
    if (found == NO_POSITION)
        return;
    auto at = static_cast<std::size_t>(found);
    // The mark after the letter goes in first, while `at` still points to the letter; the one
    // before it then shifts everything by one. With the letter at 0, smith becomes s\mith and then
    // \s\mith.
    if (at + 1 >= field.size() || field[at + 1] != m)
        field.insert(at + 1, 1, m);
    if (at == 0 || field[at - 1] != m) {
        field.insert(at, 1, m);
        ++at;
    }
    balance_field(field, m, at + 1);
}

void mark_part(std::string& field, char m, bool to_comma)
{
    if (field.empty())
        return;
    if (field[0] != m)
        field.insert(0, 1, m);
    // The marks inside the part go; the first letter stands right after the opening mark.
    std::size_t end = part_end(field, to_comma, std::min<std::size_t>(1, field.size()));
    if (end > 2) {
        const std::size_t before = field.size();
        erase_marks(field, m, 2, end);
        // Brings the end back by the marks erased: re\d big becomes \re\d big with the end at 5,
        // then \red big with the end at 4, where the closing mark is inserted.
        end -= before - field.size();
    }
    std::size_t closing = end;
    if (field[end - 1] == m)
        closing = end - 1;
    else
        field.insert(end, 1, m);
    balance_field(field, m, closing);
}

void mark_heading(std::string& field, char m)
{
    if (field.empty() || field[0] != m)
        field.insert(0, 1, m);
    erase_marks(field, m, 1, field.size());
    field += m;
}

void unmark_letter(std::string& field, char m)
{
    const std::ptrdiff_t found = first_sort_letter(field);
    // A letter at position 0 has no mark before it to remove.
    if (found <= 0)
        return;
    const auto at = static_cast<std::size_t>(found);
    if (at + 1 < field.size() && field[at - 1] == m && field[at + 1] == m) {
        // The later mark goes first so that the position of the earlier one still holds.
        field.erase(at + 1, 1);
        field.erase(at - 1, 1);
    }
}

void unmark_part(std::string& field, char m, bool to_comma)
{
    const std::size_t end = part_end(field, to_comma);
    if (end >= 2 && field[0] == m && field[end - 1] == m) {
        field.erase(end - 1, 1);
        field.erase(0, 1);
    }
}

void unmark_heading(std::string& field, char m)
{
    if (field.size() >= 2 && field.front() == m && field.back() == m) {
        field.pop_back();
        field.erase(0, 1);
    }
}

void change_marks(std::string& field, std::int32_t code, char m)
{
    switch (code) {
    case STYLE_LETTER: mark_letter(field, m); break;
    case STYLE_WORD: mark_part(field, m, false); break;
    case STYLE_HEADING: mark_heading(field, m); break;
    case STYLE_TO_COMMA: mark_part(field, m, true); break;
    case UNSTYLE_LETTER: unmark_letter(field, m); break;
    case UNSTYLE_WORD: unmark_part(field, m, false); break;
    case UNSTYLE_HEADING: unmark_heading(field, m); break;
    case UNSTYLE_TO_COMMA: unmark_part(field, m, true); break;
    default: break;
    }
}

void restyle_field(std::string& field, int column)
{
    // Lower case runs second and wins where the two overlap: capitals for the whole heading with
    // lower case for the first letter turn Smith into sMITH.
    change_case(field, cell(column, ROW_CAPITALS), true);
    change_case(field, cell(column, ROW_LOWER_CASE), false);
    change_marks(field, cell(column, ROW_BOLD), '\\');
    change_marks(field, cell(column, ROW_UNDERLINED), '^');
}

void insert_unless(std::string& text, std::size_t at, char m)
{
    if (at < text.size() && text[at] == m)
        return;
    text.insert(at, 1, m);
}

std::size_t volume_point(const std::string& reference)
{
    return reference.find('.');
}

void change_page_marks(std::string& reference, std::int32_t code, char m)
{
    std::size_t d = volume_point(reference);
    const bool has_volume = d != std::string::npos;
    switch (code) {
    case MARK_PAGE:
        insert_unless(reference, has_volume ? d + 1 : 0, m);
        if (reference.back() != m)
            reference += m;
        break;
    case MARK_VOLUME:
        if (has_volume) {
            if (d == 0 || reference[d - 1] != m)
                reference.insert(d, 1, m);
            insert_unless(reference, 0, m);
        }
        break;
    case MARK_BOTH:
        // Marks go in from right to left of the point so that `d` stays valid: 3.45 becomes 3.\45,
        // 3\.\45, \3\.\45 and finally \3\.\45\.
        if (has_volume) {
            insert_unless(reference, d + 1, m);
            if (d == 0 || reference[d - 1] != m)
                reference.insert(d, 1, m);
        }
        insert_unless(reference, 0, m);
        if (reference.back() != m)
            reference += m;
        break;
    case UNMARK_PAGE: erase_marks(reference, m, has_volume ? d + 1 : 0, reference.size()); break;
    case UNMARK_VOLUME: erase_marks(reference, m, 0, has_volume ? d : reference.size()); break;
    case UNMARK_ALL: erase_marks(reference, m, 0, reference.size()); break;
    // Returns before the evening out below, so a reference with no code set keeps its marks
    // exactly as they were.
    default: return;
    }
    // The volume part and the page part each keep an even number of marks.
    d = volume_point(reference);
    const std::size_t split = d == std::string::npos ? 0 : d;
    if (d != std::string::npos && count_marks(std::string_view(reference).substr(0, split), m) % 2)
        reference.erase(reference.rfind(m, split), 1);
    // Found again because the erasure above moves the point.
    d = volume_point(reference);
    const std::size_t page_from = d == std::string::npos ? 0 : d + 1;
    if (count_marks(std::string_view(reference).substr(page_from), m) % 2)
        reference.erase(reference.rfind(m), 1);
}

// The references of a page part, split at commas outside brace groups, without the blanks
// after the commas.
std::vector<std::string> page_references(std::string_view part)
{
    std::vector<std::string> references;
    std::string current;
    int depth = 0;
    for (const char c : part) {
        if (c == '{')
            ++depth;
        else if (c == '}' && depth > 0)
            --depth;
        // Commas inside braces belong to the reference: 3, 4{,5}, 6 yields 3, 4{,5} and 6.
        if (c == ',' && depth == 0) {
            references.push_back(std::move(current));
            current.clear();
            continue;
        }
        if (c == ' ' && current.empty())
            continue;
        current += c;
    }
    // Pushed even when empty, so the result has at least one element and a comma at the end gives
    // an empty last one.
    references.push_back(std::move(current));
    return references;
}

std::string restyle_pages(std::string_view part)
{
    std::string out;
    for (std::string& reference : page_references(part)) {
        if (!reference.empty()) {
            change_page_marks(reference, cell(RESTYLE_PAGES, ROW_BOLD), '\\');
            change_page_marks(reference, cell(RESTYLE_PAGES, ROW_UNDERLINED), '^');
        }
        // The separator is always written with a blank, so 3,4 comes back as 3, 4 even when no
        // page code is set.
        if (!out.empty())
            out += ", ";
        out += reference;
    }
    return out;
}

}  // namespace

std::string restyle_levels(std::string_view text, int mode)
{
    // A cross-reference target is one field however many commas it has, and no page part is looked
    // for.
    if (mode == RESTYLE_TARGET) {
        std::string field(text);
        restyle_field(field, RESTYLE_XR);
        return field;
    }
    std::string fields(text);
    std::ptrdiff_t page_part = NO_POSITION;
    bool comma_cut = false;
    const int count = split_entry_fields(fields, page_part, comma_cut, ',');
    std::string out;
    std::size_t at = 0;
    for (int i = 0; i < count; ++i) {
        // split_entry_fields leaves the fields one after another in `fields`, each ended by a NUL,
        // so building from c_str takes one field and size + 1 leads to the next.
        std::string field(fields.c_str() + at);
        at += field.size() + 1;
        if (i > 0) {
            // The blank after the comma comes back with the separator.
            if (field.starts_with(' '))
                field.erase(0, 1);
            out += ", ";
        }
        // Fields 0 to 18 use columns 1 to 19; deeper ones are copied as they are, since column 20
        // belongs to the cross-references.
        if (i < RESTYLE_LEVELS)
            restyle_field(field, i + 1);
        out += field;
    }
    const std::size_t pages_from = static_cast<std::size_t>(page_part) + 1;
    if (page_part == NO_POSITION || pages_from > text.size())
        return out;
    out += comma_cut ? ", " : " ";
    // Cut from the original text, as `fields` was changed by the split.
    out += restyle_pages(text.substr(pages_from));
    return out;
}

std::string restyle_entry(std::string_view entry)
{
    // An empty search text would match at position 0 of every entry, so it counts as not found.
    const std::size_t see = SEE.empty() ? std::string_view::npos : entry.find(SEE);
    const std::size_t see_also =
        SEE_TEXT.empty() ? std::string_view::npos : entry.find(SEE_TEXT);
    if (see == std::string_view::npos && see_also == std::string_view::npos)
        return restyle_levels(entry, RESTYLE_HEADINGS);

    std::string out;
    std::size_t targets_from = 0;
    // "See also" is handled only if the "see" text is absent. When the text expected before it is
    // there, that text is held back from restyling and put back unchanged; otherwise the one
    // character before "see also" is replaced by a comma.
    if (see == std::string_view::npos) {
        const bool before_found = !BEFORE_SEE_ALSO.empty() && see_also >= BEFORE_SEE_ALSO.size() &&
                                  entry.substr(see_also - BEFORE_SEE_ALSO.size(),
                                               BEFORE_SEE_ALSO.size()) == BEFORE_SEE_ALSO;
        const std::size_t heading_end =
            before_found ? see_also - BEFORE_SEE_ALSO.size() : (see_also == 0 ? 0 : see_also - 1);
        out = restyle_levels(entry.substr(0, heading_end), RESTYLE_HEADINGS);
        out += before_found ? std::string_view(BEFORE_SEE_ALSO) : std::string_view(",");
        out += SEE_TEXT;
        targets_from = see_also + SEE_TEXT.size();
    } else {
        const bool comma = see > 0 && entry[see - 1] == ',';
        if (comma)
            see_after_comma = true;
        // The comma is held back from the split, where it would count as a separator with nothing
        // after it, and is added again below.
        out = restyle_levels(entry.substr(0, comma ? see - 1 : see), RESTYLE_HEADINGS);
        if (comma)
            out += ',';
        out += SEE;
        targets_from = see + SEE.size();
    }
    const std::string_view targets = entry.substr(std::min(targets_from, entry.size()));
    std::size_t from = 0;
    for (;;) {
        // An empty separator would be found at `from` each time without moving on, and the loop
        // would not end.
        const std::size_t separator =
            SEE_SEPARATOR.empty() ? std::string_view::npos : targets.find(SEE_SEPARATOR, from);
        // With no separator left, npos - from is still larger than the rest, and substr cuts it to
        // what remains, so the last target is taken whole.
        out += restyle_levels(targets.substr(from, separator - from), RESTYLE_TARGET);
        if (separator == std::string_view::npos)
            break;
        out += SEE_SEPARATOR;
        from = separator + SEE_SEPARATOR.size();
    }
    return out;
}

}  // namespace veldor

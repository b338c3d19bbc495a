/*
 * Finds where the cursor lands when it moves by word or by heading field. The public functions
 * only forward: the 8-bit and 16-bit versions of a move share one template, so both widths follow
 * the same rules. A position past the end is first cut to the text's length.
 */
#include "indexdata/entry_movement.h"

#include "indexdata/entry_scan.h"
#include "indexdata/entry_structure.h"

#include <algorithm>

namespace veldor {

namespace {

using entry_scan::View;

template <typename Char>
bool is_separator(Char c)
{
    return c == Char(' ') || c == Char(',');
}

std::ptrdiff_t page_part_of(std::string_view text)
{
    std::ptrdiff_t last_comma = NO_POSITION;
    int error = 0;
    return find_page_refs(text, last_comma, error);
}

std::ptrdiff_t page_part_of(std::u16string_view text)
{
    std::ptrdiff_t last_comma = NO_POSITION;
    int error = 0;
    return find_page_refs_wide(text, last_comma, error);
}

template <typename Char>
std::size_t next_word_in(View<Char> text, std::size_t pos)
{
    std::size_t i = std::min(pos, text.size());
    // A comma followed by a space is passed over, since the space then ends the word. In
    // "apple,pie, tart" a move from 0 stops at the comma and lands on 6; one from 7 passes the
    // comma at 9 and lands on 11.
    while (i < text.size() && text[i] != Char(' ') &&
           !(text[i] == Char(',') && (i + 1 >= text.size() || text[i + 1] != Char(' '))))
        ++i;
    while (i < text.size() && is_separator(text[i]))
        ++i;
    return i;
}

template <typename Char>
std::size_t prev_word_in(View<Char> text, std::size_t pos)
{
    std::size_t i = std::min(pos, text.size());
    while (i > 0 && is_separator(text[i - 1]))
        --i;
    while (i > 0 && !is_separator(text[i - 1]))
        --i;
    return i;
}

template <typename Char>
std::size_t field_start_in(View<Char> text, std::size_t pos)
{
    pos = std::min(pos, text.size());
    const std::ptrdiff_t part = page_part_of(text);
    // The page part begins at the blank before the first number, hence the + 1: in "apple,pie,
    // tart sauce, 12, 15" it is at 22, and later positions give 23.
    if (part != NO_POSITION && static_cast<std::ptrdiff_t>(pos) > part)
        return static_cast<std::size_t>(part) + 1;
    std::size_t i = pos;
    // Stepping back over the separator before `pos` makes a field's start lead to the field
    // before: from 11 in that entry the scan begins at 9 and ends at 6.
    while (i > 0 && text[i - 1] == Char(' '))
        --i;
    if (i > 0 && text[i - 1] == Char(','))
        --i;
    // Back to the previous comma outside brace groups.
    while (i > 0) {
        const Char c = text[i - 1];
        if (c == Char('}')) {
            const std::ptrdiff_t open = entry_scan::skip_brace_back(text, i - 1);
            // A '}' whose group has no opening brace stops the scan just after it.
            if (open == NO_POSITION)
                break;
            i = static_cast<std::size_t>(open);
            continue;
        }
        if (c == Char(','))
            break;
        --i;
    }
    // Skips the space after the comma that ended the scan. At index 0 no comma was found, so a
    // leading space stays part of the field.
    if (i > 0 && i < text.size() && text[i] == Char(' '))
        ++i;
    return i;
}

}  // namespace

std::size_t next_word(std::string_view text, std::size_t pos) { return next_word_in(text, pos); }

std::size_t next_word_wide(std::u16string_view text, std::size_t pos)
{
    return next_word_in(text, pos);
}

std::size_t prev_word(std::string_view text, std::size_t pos) { return prev_word_in(text, pos); }

std::size_t prev_word_wide(std::u16string_view text, std::size_t pos)
{
    return prev_word_in(text, pos);
}

std::size_t field_start(std::string_view text, std::size_t pos)
{
    return field_start_in(text, pos);
}

std::size_t field_start_wide(std::u16string_view text, std::size_t pos)
{
    return field_start_in(text, pos);
}

}  // namespace veldor

/*
 * Draws one entry cell by cell, turning its markup into colours. show_entry_text first shortens a
 * hypertext link, converts the text to 16-bit and puts coded markup characters behind an escape,
 * then looks for the page references. The positions found there index the rewritten text, so all
 * rewriting has to come before that search. One pass then drops the markup characters, picks a
 * colour for each cell and wraps the rows. The start position, screen size and display options
 * come from shared globals.
 */
#include "indexdata/entry_display.h"

#include "console/screen.h"
#include "indexdata/colours.h"
#include "indexdata/entry_structure.h"
#include "indexdata/index_definition.h"
#include "indexdata/program_options.h"
#include "indexdata/unicode_codes.h"

#include <array>
#include <string>

namespace veldor {

namespace {

constexpr std::uint16_t intensity = 0x08;
constexpr char16_t escape = 27;
constexpr char16_t no_break_space = 160;

// Codes of characters that must be shown as they are, without their markup meaning.
struct LiteralCode {
    std::u16string_view code;
    char16_t ch;
};
constexpr std::array<LiteralCode, 5> literal_codes = {{
    {u"{[^^]}", u'^'},
    {u"{[\\\\]}", u'\\'},
    {u"{[!!]}", u'~'},
    {u"{[(]}", u'{'},
    {u"{[)]}", u'}'},
}};

// Sets or clears bit 0x08 and leaves the others: 0x70 becomes 0x78 when bright, and 0x78 becomes
// 0x70 when not.
std::uint16_t with_intensity(std::uint16_t colour, bool bright)
{
    return bright ? static_cast<std::uint16_t>(colour | intensity)
                  : static_cast<std::uint16_t>(colour & ~intensity);
}

// Turns "{[^^]}" into the escape plus '^', which the drawing loop shows without testing it as
// markup. The search goes on after the replacement, so what was just written is not scanned again
// for the same code.
void mark_literal_codes(std::u16string& text)
{
    for (const LiteralCode& literal : literal_codes) {
        const std::u16string replacement{escape, literal.ch};
        for (auto at = text.find(literal.code); at != std::u16string::npos;
             at = text.find(literal.code, at + replacement.size()))
            text.replace(at, literal.code.size(), replacement);
    }
}

void clear_row_span(int row, int from, int to)
{
    for (int col = from; col < to; ++col)
        put_cell_wide(col, row, u' ', colour_background);
}

}  // namespace

TextSpan find_hypertext_link(std::string_view text)
{
    // The link pattern: "<a", spaces, "href", spaces, "=", then anything up to the last "</a>";
    // the first place it matches.
    constexpr std::string_view close = "</a>";
    const auto skip_spaces = [&text](std::size_t at) {
        while (at < text.size() && text[at] == ' ')
            ++at;
        return at;
    };
    for (std::size_t start = text.find("<a"); start != std::string_view::npos;
         start = text.find("<a", start + 1)) {
        std::size_t at = skip_spaces(start + 2);
        // `at` never exceeds text.size(), so substr gets a valid position and yields a short or
        // empty piece near the end of the text.
        if (text.substr(at, 4) != "href")
            continue;
        at = skip_spaces(at + 4);
        if (at >= text.size() || text[at] != '=')
            continue;
        // The last "</a>" is the same for every start, and later starts only lie further right. If
        // it is missing or stands before the '=', no later "<a" can match either, so the search
        // ends here.
        const auto end = text.rfind(close);
        if (end == std::string_view::npos || end < at + 1)
            return {};
        return {start, end + close.size()};
    }
    return {};
}

int show_entry_text(std::string_view text, bool bright_flag, std::uint16_t heading,
                    std::uint16_t tilde, std::uint16_t brace, std::uint16_t backslash,
                    int start_column)
{
    // Without a dark background the flag works the other way round: not bright sets the intensity
    // bit.
    const bool bright = dark_background == 0 ? !bright_flag : bright_flag;
    const std::uint16_t k = with_intensity(heading, bright);
    const std::uint16_t l = with_intensity(tilde, bright);
    // Brace colour 7 is passed through as it is, even when bright.
    const std::uint16_t m = brace == 7 ? brace : with_intensity(brace, bright);
    const std::uint16_t n = with_intensity(backslash, bright);
    const std::uint16_t caret = with_intensity(colour_entry_caret, bright);

    std::string copy(text);
    if (HTML_INDEX) {
        const TextSpan link = find_hypertext_link(copy);
        if (link.end > link.start)
            copy.replace(link.start, link.end - link.start, "[href]");
    }
    std::u16string wide = codes_to_unicode(copy, code_page);
    mark_literal_codes(wide);

    std::ptrdiff_t last_comma = NO_POSITION;
    int error = 0;
    const std::ptrdiff_t refs = find_page_refs_wide(wide, last_comma, error);
    // Without page references this is the text's length, an index the loop never reaches. In
    // "^Smith^, John, 12" it is 13, the comma before 12.
    const std::size_t separator = refs == NO_POSITION   ? wide.size()
                                  : last_comma != NO_POSITION ? static_cast<std::size_t>(last_comma)
                                                              : static_cast<std::size_t>(refs);

    const int start_row = cursor_row;
    int col = start_column != 0 ? start_column : (cursor_col != 0 ? cursor_col : 4);
    // Wrapped rows begin one column further in than the first, 11 for a start column of 10, but at
    // 5 whenever start_column is 0, wherever the cursor stood.
    const int continuation = start_column != 0 ? start_column + 1 : 5;
    int row = start_row;
    std::uint16_t colour = k;
    std::uint16_t comma_colour = colour_heading_comma;
    bool in_carets = false, in_backslashes = false, in_tildes = false, in_braces = false;
    bool in_comma_run = false;

    for (std::size_t i = 0; i < wide.size(); ++i) {
        char16_t c = wide[i];
        if (i == separator) {
            comma_colour = colour = colour_page_separator;
        } else if (i == separator + 1) {
            // From here on commas take the heading colour too, so those between page numbers do
            // not stand out.
            comma_colour = colour = k;
        }
        // A brace, backslash or tilde acts as markup only while its colour differs from the
        // heading's; otherwise it falls through and is drawn as text. The caret is tested against
        // the error colour instead. Markup characters `continue` before the drawing, so they take
        // up no column.
        if (c == u'^' && k != colour_error) {
            in_carets = !in_carets;
            colour = in_carets ? caret : k;
            continue;
        }
        if (c == u'{' && m != k) {
            in_braces = true;
            colour = in_carets ? caret : m;
            continue;
        }
        if (c == u'}' && m != k) {
            in_braces = false;
            colour = in_carets ? caret : (in_backslashes ? n : k);
            continue;
        }
        if (c == u'\\' && n != k) {
            in_backslashes = !in_backslashes;
            colour = in_backslashes ? n : (in_carets ? caret : k);
            continue;
        }
        if (c == u'~' && l != k) {
            in_tildes = !in_tildes;
            colour = in_tildes ? l : k;
            continue;
        }
        std::uint16_t shown = colour;
        // A comma inside a brace group keeps the group's colour. Outside one, the comma's colour
        // also covers the space after it, where in_comma_run brings the heading colour back.
        if (c == u',' && !in_braces) {
            colour = shown = comma_colour;
            in_comma_run = true;
        } else if (c == no_break_space) {
            // Only this cell takes the brace colour; the text after it returns to the heading
            // colour.
            shown = m;
            colour = k;
        } else if (c == escape && i + 1 < wide.size()) {
            c = wide[++i];
        }
        put_cell_wide(col, row, c, shown);
        if (c == u' ' && in_comma_run) {
            in_comma_run = false;
            colour = k;
        }
        // Stopping before the column moves on keeps a character that ends the text in the last
        // column from opening an empty row.
        if (i + 1 >= wide.size())
            break;
        ++col;
        if (col % screen_cols == 0) {
            if (FORMATTED_LIST == 1)
                break;
            // Rows from screen_rows - 2 on are kept free: with 25 rows, a text that needs row 23
            // is wiped from start_row down. The result is then zero or negative, while a finished
            // entry gives at least 1.
            if (row + 1 >= screen_rows - 2) {
                for (int r = start_row; r <= row; ++r)
                    clear_row_span(r, 0, screen_cols);
                return -start_row;
            }
            ++row;
            // Only the indent is blanked; cells to the right of the text keep what they held.
            clear_row_span(row, 0, continuation);
            col = continuation;
        }
    }
    return row + 1;
}

}  // namespace veldor

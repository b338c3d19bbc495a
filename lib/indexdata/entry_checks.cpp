/*
 * Tidies entry texts and checks their brackets, markup, page references and number of fields,
 * answering with a negative message code at the first finding. In a hypertext index the entry's
 * link is first swapped for random letters, the tidying or the program's own check runs on the
 * rest, and the link is then put back. The link and its placeholder are held in saved_link and
 * link_placeholder, which have room for one link at a time, so a nested protection overwrites
 * them. Message codes are worked out by counting down from the first of a run, which ties the
 * order of the tables here to the order of the codes.
 */
#include "indexdata/entry_checks.h"

#include "indexdata/entry_structure.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"
#include "indexdata/pattern_matcher.h"
#include "platform/clock.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace veldor {

namespace {

constexpr std::string_view link_pattern = "<a *href *=?*</a>";
constexpr std::size_t placeholder_length = 8;
constexpr int placeholder_draws = 1000;

// The markup pairs in the order of their messages: ^ -3, \ -4, ~ -5.
constexpr std::string_view markup_chars = "^\\~";

// Keeps whether an odd number of each markup character has been seen. There is no nesting: a
// second ^ closes the first, whatever stands between them.
struct MarkupParity {
    std::array<bool, 3> open{};
    // Called for every byte of an entry: three comparisons, not a search.
    void toggle(char c)
    {
        for (std::size_t k = 0; k < markup_chars.size(); ++k)
            if (c == markup_chars[k])
                open[k] = !open[k];
    }
    // MSG_CARET_NOT_MATCHED, MSG_BACKSLASH_NOT_MATCHED or MSG_TILDE_NOT_MATCHED for the first
    // pair left open; 0 when all are closed.
    int unclosed() const
    {
        for (std::size_t k = 0; k < open.size(); ++k)
            if (open[k])
                return MSG_CARET_NOT_MATCHED - static_cast<int>(k);
        return 0;
    }
};

// Round, angle, square, the code page's angle quotes, in the order of their messages from
// MSG_MISMATCHED_PARENTHESES on; double quotes are counted apart.
constexpr std::array<std::pair<char, char>, 4> bracket_pairs = {
    std::pair{'(', ')'}, std::pair{'<', '>'}, std::pair{'[', ']'},
    std::pair{static_cast<char>(174), static_cast<char>(175)}};
// The quotes' place in BracketCheck::checked, after the four pairs; counted down from -91 it gives
// -95.
constexpr std::size_t double_quote_kind = 4;

// The generator of the placeholders: the classic 15-bit one, seeded once per program.
std::uint32_t draw_15_bits()
{
    // Seeded at the first draw only; later calls go on from the state left by the one before.
    static std::uint32_t state = static_cast<std::uint32_t>(plat::clock().now_seconds());
    // Unsigned arithmetic wraps at 32 bits by definition, and the generator relies on it.
    state = state * 214013u + 2531011u;
    return (state >> 16) & 0x7FFF;
}

// Returns where the text was found, or npos with nothing changed, by which check_entry learns
// whether the placeholder survived.
std::size_t replace_first(std::string& text, std::string_view find, std::string_view with)
{
    const std::size_t at = text.find(find);
    if (at != std::string::npos)
        text.replace(at, find.size(), with);
    return at;
}

}  // namespace

void bracket_check_reset(BracketCheck& check) { check.checked.fill(true); }

// Each kind is counted on its own, so brackets that cross, as in (<)>, pass. A closing bracket
// with none open is reported at once; brackets left open are found after the whole text is read.
int check_matched_brackets(BracketCheck& check, std::string_view text)
{
    std::array<int, 4> depth{};
    int quotes = 0;
    for (char c : text) {
        if (c == '"')
            ++quotes;
        for (std::size_t k = 0; k < bracket_pairs.size(); ++k) {
            if (c == bracket_pairs[k].first) {
                ++depth[k];
            } else if (c == bracket_pairs[k].second) {
                if (depth[k] == 0 && check.checked[k]) {
                    check.checked[k] = false;
                    return MSG_MISMATCHED_PARENTHESES - static_cast<int>(k);
                }
                // The depth can go below zero only for a kind that is switched off, and the loop
                // below skips those.
                --depth[k];
            }
        }
    }
    for (std::size_t k = 0; k < bracket_pairs.size(); ++k) {
        if (!check.checked[k])
            continue;
        // Switched off whether or not it balances, so the caller must reset the check before the
        // next entry.
        check.checked[k] = false;
        if (depth[k] != 0)
            return MSG_MISMATCHED_PARENTHESES - static_cast<int>(k);
    }
    // Opening and closing quotes look the same, so only an odd count can be told as a mismatch.
    if (check.checked[double_quote_kind]) {
        check.checked[double_quote_kind] = false;
        if (quotes % 2 != 0)
            return MSG_MISMATCHED_PARENTHESES - static_cast<int>(double_quote_kind);
    }
    return 0;
}

// The tidied text is built apart and moved in only on success, which leaves the caller's text
// whole on an error.
int tidy_entry_text(std::string& text)
{
    std::string out;
    const int result = tidy_entry_text_into(text, out);
    if (result >= 0)
        text = std::move(out);
    return result;
}

// Copies the text byte by byte, deciding on blanks and commas from what follows and what was
// written last. `text` must not be a view of `out`, which is cleared first.
int tidy_entry_text_into(std::string_view text, std::string& out)
{
    out.clear();
    out.reserve(text.size());
    MarkupParity parity;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == ','))
        ++i;
    while (i < text.size()) {
        // Tested before each step, but one step may add a comma and a blank or a whole brace
        // group, hence the second test at the end.
        if (out.size() >= RECSIZE)
            return MSG_ENTRY_EXCEEDS_MAXIMUM_LENGTH;
        const char c = text[i];
        if (c == ' ') {
            while (i < text.size() && text[i] == ' ')
                ++i;
            // A blank before a comma is dropped; one at the end of the text is written here and
            // trimmed below.
            if (i >= text.size() || text[i] != ',')
                out.push_back(' ');
            continue;
        }
        // Brace groups are copied whole further down, so a closing brace met here has no opening
        // one.
        if (c == '}')
            return MSG_UNMATCHED_CLOSE_BRACE;
        if (c == ',') {
            // A comma ends a field, and markup may not run across it: "^a, b^ 3" gives -3.
            if (const int open = parity.unclosed())
                return open;
            // Looking at the last byte written also joins commas with blanks between them: "a, ,b"
            // becomes "a, b".
            if (out.empty() || out.back() != ',')
                out.push_back(',');
            ++i;
            if (i < text.size() && text[i] != ' ' && text[i] != ',')
                out.push_back(' ');
            continue;
        }
        if (c == '{') {
            // Gives the index of the closing brace, or a negative message code that is passed on
            // as it is.
            const std::ptrdiff_t close = skip_brace_group(text, i);
            if (close < 0)
                return static_cast<int>(close);
            if (static_cast<std::size_t>(close) >= RECSIZE)
                return MSG_ENTRY_EXCEEDS_MAXIMUM_LENGTH;
            // Blanks and commas inside the group stay as typed, and its bytes do not reach the
            // parity count.
            out.append(text.substr(i, static_cast<std::size_t>(close) - i + 1));
            i = static_cast<std::size_t>(close) + 1;
            continue;
        }
        parity.toggle(c);
        out.push_back(c);
        ++i;
    }
    if (const int open = parity.unclosed())
        return open;
    while (!out.empty() && (out.back() == ' ' || out.back() == ','))
        out.pop_back();
    // The blanks put after commas can push a brace group copied whole past the record length,
    // and a record cuts what does not fit.
    if (out.size() > RECSIZE)
        return MSG_ENTRY_EXCEEDS_MAXIMUM_LENGTH;
    // A leading brace group and the word after it sort as one: the space goes inside.
    const std::size_t group = out.find_first_not_of("^\\");
    if (group != std::string::npos && out[group] == '{') {
        const std::size_t close = out.find('}', group);
        if (close != std::string::npos && close + 1 < out.size() && out[close + 1] == ' ') {
            // Erasing behind the brace first keeps `close` valid for the insertion. In "{The} Cat"
            // the brace is at 4 and the blank at 5; the result is "{The }Cat", of the same length.
            out.erase(close + 1, 1);
            out.insert(close, 1, ' ');
        }
    }
    return static_cast<int>(out.size());
}

int tidy_entry(std::string& text)
{
    // A nonzero answer from protect_hypertext_link means that there is no link, and the text is
    // then unchanged.
    if (HTML_INDEX == 0 || protect_hypertext_link(text) != 0)
        return tidy_entry_text(text);
    // Taken after the swap, so it holds the placeholder, and the link has to be put back on the
    // error path too.
    const std::string before = text;
    const int result = tidy_entry_text(text);
    if (result < 0) {
        text = before;
        restore_hypertext_link(text);
        return result;
    }
    restore_hypertext_link(text);
    // The tidied length counted the placeholder; the length returned must count the link.
    return static_cast<int>(text.size());
}

std::string random_letters(std::size_t n)
{
    std::string letters(n, 'A');
    // The product is divided after multiplying, so the largest draw, 32767, gives 24 and Y; Z does
    // not occur.
    for (char& c : letters)
        c = static_cast<char>('A' + draw_15_bits() * 25 / 32768);
    return letters;
}

int protect_hypertext_link(std::string& text)
{
    std::optional<std::size_t> start;
    const std::size_t length = pattern_find(text, link_pattern, start);
    if (!start || length == 0)
        return 1;
    saved_link = text.substr(*start, length);
    link_placeholder = random_letters(placeholder_length);
    // Drawn again while the entry already holds these letters, because the link is later put back
    // at their first occurrence. The limit on draws makes sure that the loop ends.
    for (int draw = 1; draw < placeholder_draws && text.find(link_placeholder) != std::string::npos;
         ++draw)
        link_placeholder = random_letters(placeholder_length);
    text.replace(*start, length, link_placeholder);
    return 0;
}

void restore_hypertext_link(std::string& text)
{
    // An empty placeholder would be found at position 0, and the saved link would be put before
    // the text.
    if (!link_placeholder.empty())
        replace_first(text, link_placeholder, saved_link);
}

// Runs the check once with the link hidden, and a second time with the link in place if the
// placeholder did not survive the first run.
int check_entry(std::string& text, std::int32_t entry, int& start, int& ask_page,
                BracketCheck* brackets, EntryCheck program_check)
{
    if (HTML_INDEX == 0 || protect_hypertext_link(text) != 0)
        return program_check(text, entry, start, ask_page, brackets);
    // Kept here: the check's own tidying may protect a link of its own meanwhile.
    const std::string placeholder = link_placeholder;
    const std::string link = saved_link;
    // The check may change these through its references; a second run has to start from the same
    // values.
    const int kept_start = start;
    const int kept_ask_page = ask_page;
    const BracketCheck kept_brackets = brackets ? *brackets : BracketCheck{};
    const std::string before = text;
    const int result = program_check(text, entry, start, ask_page, brackets);
    // The link goes back whether the check accepted or refused the entry.
    if (replace_first(text, placeholder, link) != std::string::npos)
        return result;
    // The check changed the placeholder (a keyword or a code inside it) and the link would be
    // lost: the entry is checked again as it stands.
    text = before;
    replace_first(text, placeholder, link);
    start = kept_start;
    ask_page = kept_ask_page;
    if (brackets)
        *brackets = kept_brackets;
    return program_check(text, entry, start, ask_page, brackets);
}

// Makes up to three passes: braces between digits, punctuation with unclosed markup, and markup in
// volume numbers. A nonzero VERSION5_PAGE_CHECK leaves out the second, a nonzero
// VERSION6_PAGE_CHECK the third.
int check_entry_markup(std::string_view part)
{
    if (HTML_INDEX != 0)
        return 0;
    // A brace group between two digits hides part of a number.
    for (std::size_t open = part.find('{'); open != std::string_view::npos;
         open = part.find('{', open + 1)) {
        const std::size_t close = part.find('}', open);
        if (close != std::string_view::npos && open > 0 && close + 1 < part.size() &&
            std::isdigit(static_cast<unsigned char>(part[open - 1])) &&
            std::isdigit(static_cast<unsigned char>(part[close + 1])))
            return MSG_INVALID_BRACES_IN_PAGE_NUMBERS;
    }
    if (VERSION5_PAGE_CHECK == 0) {
        MarkupParity parity;
        // Starts at 1 because each step looks one byte back; byte 0 is the separating space.
        for (std::size_t i = 1; i < part.size(); ++i) {
            const char c = part[i];
            if (c == '{') {
                const std::size_t close = part.find('}', i);
                // An unclosed group ends this pass only; the volume pass, when it runs, reports it
                // as -48.
                if (close == std::string_view::npos)
                    break;
                i = close;
                continue;
            }
            const char before = part[i - 1];
            const char after = i + 1 < part.size() ? part[i + 1] : '\0';
            // Only a comma may stand before a space. " 12 15" gives -74, while " 12 .15" gives -77
            // because a full stop touches the space.
            if (c == ' ' && before != ',')
                return before == '.' || after == '.' ? MSG_FULL_STOP_SPACE_IN_PAGE_NUMBERS
                                                     : MSG_PAGE_NUMBERS_NOT_SEPARATED;
            if (c == '.' && after == '.')
                return MSG_TWO_FULL_STOPS_IN_PAGE_NUMBERS;
            if (c == '.' && (after == ' ' || before == ' '))
                return MSG_FULL_STOP_SPACE_IN_PAGE_NUMBERS;
            if (c == '-' && after == '-')
                return MSG_TWO_HYPHENS_IN_PAGE_NUMBERS;
            if (c == '.' && after == ',')
                return MSG_FULL_STOP_COMMA_IN_PAGE_NUMBERS;
            parity.toggle(c);
        }
        if (const int open = parity.unclosed())
            return open;
    }
    if (VERSION6_PAGE_CHECK == 0) {
        std::size_t start = 0;
        // Runs up to and including the end of the part, so that the reference after the last comma
        // is looked at too; `start` then passes the size and the loop ends.
        while (start <= part.size()) {
            // One reference: up to the next comma outside brace groups.
            std::size_t end = start;
            while (end < part.size() && part[end] != ',') {
                if (part[end] == '{') {
                    // Jumps to the closing brace, so a comma inside a group does not split the
                    // reference.
                    end = part.find('}', end);
                    if (end == std::string_view::npos)
                        return MSG_INVALID_BRACES_IN_PAGE_NUMBERS;
                }
                ++end;
            }
            const std::string_view reference = part.substr(start, end - start);
            std::size_t dot = std::string_view::npos;
            for (std::size_t i = 0; i < reference.size(); ++i) {
                if (reference[i] == '{') {
                    i = reference.find('}', i);
                    if (i == std::string_view::npos)
                        break;
                } else if (reference[i] == '.') {
                    dot = i;
                    break;
                }
            }
            // What stands before the first full stop outside braces is the volume, and its markup
            // must close there: " ^3.4^" has one caret in " ^3" and gives -88, while " ^3^.^4^"
            // has two and passes.
            if (dot != std::string_view::npos) {
                const std::string_view volume = reference.substr(0, dot);
                if (std::count(volume.begin(), volume.end(), '^') % 2 != 0)
                    return MSG_CARET_VOLUME_PAGE;
                if (std::count(volume.begin(), volume.end(), '\\') % 2 != 0)
                    return MSG_BACKSLASH_VOLUME_PAGE;
            }
            start = end + 1;
        }
    }
    return 0;
}

int check_field_count(std::string_view text)
{
    if (FIELD_COUNT == 0)
        return 0;
    // The splitter takes a string it may change, so it is given a copy; only its count is used.
    std::string fields(text);
    std::ptrdiff_t page_part = NO_POSITION;
    bool comma_cut = false;
    // With FIELD_COUNT 3, "a, b, e, 12" passes, as the page number is not a heading field, and "a,
    // b 12" gives -83.
    return split_entry_fields(fields, page_part, comma_cut, ',') == FIELD_COUNT
               ? 0
               : MSG_WRONG_NUMBER_OF_FIELDS;
}

}  // namespace veldor

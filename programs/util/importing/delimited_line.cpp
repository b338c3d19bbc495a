/*
 * Builds one index entry from one database line: the line is split into fields, each field is
 * optionally translated from the other program's codes, and the fields are joined with ", ".
 * Characters that would be misread as a heading break or a page reference are put in braces on the
 * way. delimited_line_to_entry drives the other functions, and translation has to come first
 * because it produces braces that protect_commas must then respect. The caller's line is replaced
 * only when the result fits, so a refused line is still whole.
 */
#include "importing/delimited_line.h"

#include "choosers/file_type_choice.h"

#include "indexdata/entry_structure.h"
#include "indexdata/message_codes.h"

#include <array>

namespace veldor {

namespace {

constexpr char QUOTE = '"';
// Two of these before a code letter hold the code's place during translation, so that markup
// containing a backslash is not taken for another code. Replaced directly, "\blow" would become
// "\low", and the pass for \l would then match it.
constexpr char MARK = '\xff';
// A field is a page list when, put after a heading, its page-reference part starts right
// after the heading's comma.
constexpr std::string_view PAGE_LIST_PROBE = "a, ";

// The codes whose letter steps 5 to 12 translate, small for on and capital for off.
constexpr std::string_view CODE_LETTERS = "bBlLuUiIdDaAgGhH";

struct CodeStep {
    char letter;
    std::string_view markup;
};
// Each letter of CODE_LETTERS needs a row here, or its marks would stay in the text. The pairs b/B
// and i/I give the same character for on and off.
constexpr std::array<CodeStep, 16> CODE_STEPS = {{
    {'b', "\\"}, {'B', "\\"}, {'l', "{[UL]}"}, {'L', "{[ul]}"}, {'u', "{[S]}"}, {'U', "{[s]}"},
    {'i', "^"}, {'I', "^"}, {'d', "{[U]}"}, {'D', "{[u]}"}, {'a', "{A}"}, {'A', "{a}"},
    {'g', "{G}"}, {'G', "{g}"}, {'h', "{H}"}, {'H', "{h}"},
}};

// Replaces every `sought` by `replacement`; false (the text unchanged) past `limit`.
bool replace_all(std::string& text, std::string_view sought, std::string_view replacement,
                 std::size_t limit)
{
    // The result grows in a second string, so that a failure leaves `text` alone, and the search
    // resumes after each match, so a replacement is never searched again. `sought` must not be
    // empty, or the search would not advance.
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find(sought); at != std::string::npos;
         at = text.find(sought, from)) {
        out.append(text, from, at - from);
        out += replacement;
        from = at + sought.size();
        if (out.size() > limit)
            return false;
    }
    out.append(text, from);
    if (out.size() > limit)
        return false;
    text = std::move(out);
    return true;
}

bool is_page_list(std::string_view field)
{
    // The probe's comma is at index 1, so a field that is page references from its first character
    // gives position 2.
    std::string probe(PAGE_LIST_PROBE);
    probe += field;
    std::ptrdiff_t last_comma = NO_POSITION;
    int error = 0;
    return find_page_refs(probe, last_comma, error) ==
           static_cast<std::ptrdiff_t>(PAGE_LIST_PROBE.size()) - 1;
}

// Commas outside brace groups become "{,}", so that they stay within their heading.
std::string protect_commas(std::string_view field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '{') {
            // A brace group is copied whole, so a comma already protected, as in "cows {, }and",
            // is not wrapped again. A group without its '}' takes the rest of the field.
            const std::size_t close = field.find('}', i);
            const std::size_t end = close == std::string_view::npos ? field.size() : close + 1;
            out.append(field.substr(i, end - i));
            i = end - 1;
        } else if (field[i] == ',') {
            out += "{,}";
        } else {
            out += field[i];
        }
    }
    return out;
}

// The page references: what is not a digit, '\' or '^' is braced, and ':' is a point.
std::string brace_page_text(std::string_view field)
{
    std::string out;
    // True while a '{' waits for its '}', so that a run of other characters shares one group: "22,
    // 25" becomes "22{, }25".
    bool open = false;
    const auto close = [&] {
        if (open)
            out += '}';
        open = false;
    };
    for (const char c : field) {
        if ((c >= '0' && c <= '9') || c == '\\' || c == '^') {
            close();
            out += c;
        } else if (c == ':') {
            close();
            out += '.';
        } else {
            if (!open)
                out += '{';
            open = true;
            out += c;
        }
    }
    // Ends a group that runs to the end of the field, as in "22f", which gives "22{f}".
    close();
    return out;
}

bool holds_digit(std::string_view text)
{
    return text.find_first_of("0123456789") != std::string_view::npos;
}

std::vector<std::string> split_tabs(std::string_view line)
{
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (std::size_t tab = line.find('\t'); tab != std::string_view::npos;
         tab = line.find('\t', from)) {
        fields.emplace_back(line.substr(from, tab - from));
        from = tab + 1;
    }
    // What follows the last tab is added even when empty, so there is at least one field, and two
    // tabs together give an empty one.
    fields.emplace_back(line.substr(from));
    return fields;
}

}  // namespace

// Each round reads one field and leaves `i` on the comma after it or at the end of the line. A
// comma that ends the line is followed by one more, empty field; an empty line gives a single
// empty field.
std::optional<std::vector<std::string>> split_comma_quote_line(std::string_view line)
{
    std::vector<std::string> fields;
    std::size_t i = 0;
    for (;;) {
        std::string field;
        if (i < line.size() && line[i] == QUOTE) {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c != QUOTE) {
                    field += c;
                } else if (i < line.size() && line[i] == QUOTE) {
                    field += QUOTE;
                    ++i;
                } else if (i == line.size() || line[i] == ',' ||
                           line.find_first_not_of(' ', i) == std::string_view::npos) {
                    // A quote closes the field before a comma, at the end of the line, or when
                    // only spaces follow. In "5" pipe",22 the quote after 5 meets none of these
                    // and is kept, giving the field 5" pipe.
                    closed = true;
                    break;
                } else {
                    field += QUOTE;
                }
            }
            if (!closed)
                return std::nullopt;
            // Without a comma here only spaces are left, and they are skipped.
            if (i < line.size() && line[i] != ',')
                i = line.size();
        } else {
            // A field is bare unless its very first character is a quote, so spaces and later
            // quotes stay in it.
            const std::size_t comma = line.find(',', i);
            const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
            field.assign(line.substr(i, end - i));
            i = end;
        }
        fields.push_back(std::move(field));
        if (i >= line.size())
            return fields;
        ++i;  // the comma
    }
}

void translate_cindex_codes(std::string& field, std::size_t record_size)
{
    const std::string original = field;
    // The old braces must go before angle brackets become braces, or the new ones would turn into
    // '~' too: "<sub> {old}" ends as "{sub} ~old~".
    for (char& c : field)
        if (c == '{' || c == '}')
            c = '~';
    for (char& c : field)
        if (c == '<')
            c = '{';
    for (char& c : field)
        if (c == '>')
            c = '}';
    bool fits = true;
    // Marking is finished for all the letters before any markup goes in. A marked code takes three
    // characters instead of two, and `record_size` limits this stage as well.
    for (const char letter : CODE_LETTERS) {
        const std::array<char, 2> code = {'\\', letter};
        const std::array<char, 3> marked = {MARK, MARK, letter};
        fits = fits && replace_all(field, {code.data(), code.size()},
                                   {marked.data(), marked.size()}, record_size);
    }
    for (const CodeStep& step : CODE_STEPS) {
        const std::array<char, 3> marked = {MARK, MARK, step.letter};
        fits = fits && replace_all(field, {marked.data(), marked.size()}, step.markup,
                                   record_size);
    }
    if (!fits)
        field = original;
}

int delimited_line_to_entry(std::string& line, const DelimitedLineForm& form)
{
    std::vector<std::string> fields;
    if (form.file_type == FILE_TYPE_TAB) {
        fields = split_tabs(line);
    } else {
        std::optional<std::vector<std::string>> split = split_comma_quote_line(line);
        if (!split) {
            // Room is needed for the '+': a line of 3003 characters just fits, one of 3004 does
            // not.
            if (line.size() + 1 > DELIMITED_ENTRY_MAX)
                return MSG_ENTRY_EXCEEDS_MAXIMUM_LENGTH;
            line.insert(line.begin(), '+');
            return 0;
        }
        fields = std::move(*split);
    }
    std::string entry;
    const std::size_t n = fields.size();
    for (std::size_t i = 1; i <= n; ++i) {
        std::string& field = fields[i - 1];
        if (form.cindex_codes)
            translate_cindex_codes(field, form.record_size);
        // Asked before the commas are braced, since that would change what the probe sees. A last
        // field that is a page list skips protect_commas because brace_page_text braces its
        // commas.
        const bool page_list = is_page_list(field);
        if (i < n || !page_list)
            field = protect_commas(field);
        if (i < n) {
            entry += field;
            // A heading such as 1914 just before the last field would read as the start of the
            // page references; the blocker prevents that, giving "cows, 1914~!~, 22".
            if (i == n - 1 && page_list)
                entry += PAGE_BLOCKER;
            entry += ", ";
        } else {
            // A last field without a digit, such as a "see" reference, is kept as text.
            entry += holds_digit(field) ? brace_page_text(field) : field;
        }
        if (entry.size() > DELIMITED_ENTRY_MAX)
            return MSG_ENTRY_EXCEEDS_MAXIMUM_LENGTH;
    }
    line = std::move(entry);
    return 0;
}

}  // namespace veldor

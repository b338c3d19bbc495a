/*
 * Runs the entry scans and field splitters over short literal entries and compares positions,
 * error codes and cut text with expected values. The tables send each row through the 8-bit form
 * and then, widened, through the 16-bit form against the same expectations, so a rule changed in
 * one width alone shows up. Page-reference results also depend on the globals NO_ROMAN, HTML_INDEX
 * and loading_authority_table, which the tests set before the calls they affect. Positions are
 * zero-based indexes into the text as passed in, even where a call then shortens it.
 */
#include "indexdata/entry_structure.h"

#include "indexdata/index_definition.h"
#include "library_fixture.h"
#include "wide_text.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

using EntryStructure = testing::LibraryTest;
using testing::widen_bytes;

// Both widths find the same parts.
TEST_F(EntryStructure, PageReferencesStartAtASpace)
{
    NO_ROMAN = 0;  // roman numerals are page references here
    // The default makes rows without a code demand 0: "12" has no position and no error, while
    // "xiv" has no position and -79.
    struct Case {
        const char* text;
        std::ptrdiff_t refs;
        std::ptrdiff_t last_comma;
        int error = 0;
    };
    // In "Smith, vol. 2" the backward scan passes the 2, the space and the dot, then stops at the
    // l at 9, since a dot followed by a space marks an abbreviation. The forward pass starts at 10
    // and returns the space at 11. The comma at 5 lies before that start, so last_comma stays
    // NO_POSITION.
    const Case cases[] = {
        {"Smith, 12, 15-17", 6, 5},
        {"apple 3", 5, NO_POSITION},
        {"apple 3^", 5, NO_POSITION},          // markup after the number
        {"apple 3{n}", 5, NO_POSITION},        // a brace group after the number
        {"Chapter 9, maps 12", 15, NO_POSITION},
        {"apple", NO_POSITION, NO_POSITION},
        {"12", NO_POSITION, NO_POSITION},      // only a number
        {"", NO_POSITION, NO_POSITION},
        // Roman numerals.
        {"Preface, xiv", 8, 7, -44},
        {"Civil war", NO_POSITION, NO_POSITION},
        {"x 12", NO_POSITION, NO_POSITION, -79},  // only page numbers
        {"xiv", NO_POSITION, NO_POSITION, -79},   // only a numeral
        {"xi 12", NO_POSITION, NO_POSITION, -79},
        {"Smith, vol. 2", 11, NO_POSITION},       // the abbreviation ends the search
        {"Smith, iiii 4", 11, NO_POSITION, -45},  // an invalid numeral ends it too
        {"Smith, avid 4", 11, NO_POSITION},       // a numeral inside a word is no numeral
        {"Smith, vivid 4", 12, NO_POSITION, -45}, // a word of roman digits is an invalid one
        {"Preface, xiv, 12-15", 8, 7, -44},
        {"Foreword, ^ix^", 9, 8, -44},
        {"Mix", NO_POSITION, NO_POSITION},       // "ix" belongs to the word
        // The replacement code of a character the code page lacks is a word of the heading...
        {"Wok {[x4e2d]}, 5", 14, 13},
        {"Wcjk {[x4e2d]} {[x4e2d]}, 5", 25, 24},
        {"Wok {[x4e2d]}{[x4e2d]} 5", 22, NO_POSITION},
        {"Quote ^{[;;]}^, xii", 15, 14, -44},
        // ...unless a page number stands next to it: a note on that number.
        {"apple 12{[x2020]}, 15", 5, NO_POSITION},
        {"apple, ^12^{[x2020]}, 15", 6, 5},
        {"apple, {[x2020]}12", 6, 5},
        {"apple 12{n}{[x2020]}", 5, NO_POSITION},
    };
    for (const Case& c : cases) {
        // No row expects a comma at 0 or an error of 1, so the first call has to write both
        // outputs to pass.
        std::ptrdiff_t last_comma = 0;
        int error = 1;
        EXPECT_EQ(find_page_refs(c.text, last_comma, error), c.refs) << c.text;
        EXPECT_EQ(last_comma, c.last_comma) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(find_page_refs_wide(widen_bytes(c.text), last_comma, error), c.refs) << c.text;
        EXPECT_EQ(last_comma, c.last_comma) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST_F(EntryStructure, WithoutRomanPagesNumeralsStayInTheHeading)
{
    NO_ROMAN = 1;
    std::ptrdiff_t last_comma = 0;
    int error = 0;
    EXPECT_EQ(find_page_refs("Preface, xiv", last_comma, error), NO_POSITION);
    // The scan stops at the V and returns the space at 9; with roman pages on it would take XIV as
    // well and return 5.
    EXPECT_EQ(find_page_refs("Louis XIV 12", last_comma, error), 9);
    EXPECT_EQ(find_page_refs("x 12", last_comma, error), 1);
    // Each call clears error on entry, so this check speaks for the last call only.
    EXPECT_EQ(error, 0);
}

TEST_F(EntryStructure, HypertextEntriesHaveTheirReferencesInTheLink)
{
    HTML_INDEX = 1;
    std::ptrdiff_t last_comma = 0;
    int error = 0;
    EXPECT_EQ(find_page_refs("apple, <a href=\"p.htm#3\">3</a>", last_comma, error), 6);
    EXPECT_EQ(last_comma, 5);
    // With no space before the link, the position is that of the link itself.
    EXPECT_EQ(find_page_refs("apple<a href=\"p.htm\">3</a>", last_comma, error), 5);
    EXPECT_EQ(last_comma, NO_POSITION);
    // A trailing number counts for nothing here: without a link there is no page part.
    EXPECT_EQ(find_page_refs("apple 3", last_comma, error), NO_POSITION);
}

// Characters beyond 255 are never roman digits, whatever their low byte.
TEST_F(EntryStructure, WideCharactersAreNeverRomanDigits)
{
    NO_ROMAN = 0;
    std::ptrdiff_t last_comma = 0;
    int error = 0;
    EXPECT_EQ(find_page_refs("Apple X", last_comma, error), 5);
    // U+0158 has the low byte 0x58, the code of X, so plain truncation would turn this character
    // into a numeral.
    EXPECT_EQ(find_page_refs_wide(u"Apple \u0158", last_comma, error), NO_POSITION);
    EXPECT_EQ(find_page_refs_wide(u"\u0158ber, 12", last_comma, error), 5);
    EXPECT_EQ(last_comma, 4);
}

TEST_F(EntryStructure, FieldsAreCutAtTheDelimiterOutsideBraces)
{
    // The cut text holds NULs, so its literals are built with an explicit length; without one the
    // string would end at the first NUL.
    struct Case {
        std::string text;
        int fields;
        std::string cut;
        std::ptrdiff_t page_part;
        bool comma;
    };
    // In the first row the page part starts at the space at 23 and the comma at 22 goes with it,
    // leaving 22 characters. The commas at 5 and 16 become NULs, which makes three fields; the one
    // inside {a,b} stays.
    const Case cases[] = {
        {"apple, {a,b} pie, tart, 12, 15", 3, std::string("apple\0 {a,b} pie\0 tart", 22), 23,
         true},
        {"apple pie 12", 1, "apple pie", 9, false},
        {"apple, pie", 2, std::string("apple\0 pie", 10), NO_POSITION, false},
        // A malformed group ends the splitting.
        {"a, {open, b", 2, std::string("a\0 {open, b", 11), NO_POSITION, false},
        {"a, {^b, c}, e", 2, std::string("a\0 {^b, c}, e", 13), NO_POSITION, false},
        {"a, {b{c}, d}, e", 2, std::string("a\0 {b{c}, d}, e", 15), NO_POSITION, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Splitting changes its argument in place, so each width works on its own copy.
        std::string text = c.text;
        std::ptrdiff_t part = 0;
        bool comma = false;
        EXPECT_EQ(split_entry_fields(text, part, comma, ','), c.fields);
        EXPECT_EQ(text, c.cut);
        EXPECT_EQ(part, c.page_part);
        EXPECT_EQ(comma, c.comma);

        std::u16string wide = widen_bytes(c.text);
        part = 0;
        // Starting from the opposite value shows that the wide form writes the flag itself.
        comma = !c.comma;
        EXPECT_EQ(split_entry_fields_wide(wide, part, comma, u','), c.fields);
        EXPECT_EQ(wide, widen_bytes(c.cut));
        EXPECT_EQ(part, c.page_part);
        EXPECT_EQ(comma, c.comma);
    }
    // With this flag set the search for page references is skipped, so the 12 stays in the text as
    // the second field.
    loading_authority_table = true;
    std::string line = "Smith v Jones, 12";
    std::ptrdiff_t part = 0;
    bool comma = true;
    EXPECT_EQ(split_entry_fields(line, part, comma, ','), 2);
    EXPECT_EQ(part, NO_POSITION);
    // The flag is a global that would change later splits in the same process. EXPECT checks do
    // not leave the test on failure, so this line is still reached.
    loading_authority_table = false;
}

TEST_F(EntryStructure, BraceGroupsAndMarkupAreSkippedInBothWidths)
{
    // The tables below share this struct: `from` is the opening brace, the closing brace or the
    // start of the markup run, and `group` the expected result of the scan in question.
    struct Case {
        const char* text;
        std::size_t from;
        std::ptrdiff_t group;  // skip_brace_group from `from`
    };
    const Case groups[] = {
        {"a{b}c", 1, 3},    {"{^a^}", 0, 4},  {"{a", 0, -1},     {"{a{b}", 0, -59},
        {"{^a}", 0, -69},   {"{\\a}", 0, -70}, {"{~a}", 0, -97}, {"{\\^a}", 0, -70},
        {"{^~a}", 0, -69},
    };
    for (const Case& c : groups) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(skip_brace_group(c.text, c.from), c.group);
        EXPECT_EQ(skip_brace_group_wide(widen_bytes(c.text), c.from), c.group);
    }
    const Case backs[] = {{"ab{cd}", 5, 2}, {"{}", 1, 0}, {"ab}", 2, NO_POSITION}};
    for (const Case& c : backs) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(skip_brace_back(c.text, c.from), c.group);
        EXPECT_EQ(skip_brace_back_wide(widen_bytes(c.text), c.from), c.group);
    }
    // A closing brace without an opening one is kept as text, so "a}" ends at 2, while "^{x}" is
    // markup throughout and ends at 0.
    const std::pair<const char*, std::size_t> trailing[] = {
        {"12", 2}, {"12^", 2}, {"12{x}^\\", 2}, {"12~{a}{b}", 2}, {"^{x}", 0}, {"a}", 2}, {"", 0}};
    for (const auto& [text, end] : trailing) {
        SCOPED_TRACE(text);
        EXPECT_EQ(skip_trailing_markup(text), end);
        EXPECT_EQ(skip_trailing_markup_wide(widen_bytes(text)), end);
    }
    // The result counts from the start of the text, not from `from`: "a^b" scanned from 1 gives 2.
    const Case markup[] = {{"^\\~a", 0, 3}, {"a^b", 1, 2}, {"^^", 0, 2}, {"a", 1, 1}};
    for (const Case& c : markup) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(skip_markup_chars(c.text, c.from), static_cast<std::size_t>(c.group));
        EXPECT_EQ(skip_markup_chars_wide(widen_bytes(c.text), c.from),
                  static_cast<std::size_t>(c.group));
    }
}

TEST_F(EntryStructure, BracesHideWhatTheyHold)
{
    int error = 0;
    EXPECT_EQ(find_outside_braces("a{,}b,c", ',', &error), 5);
    EXPECT_EQ(find_outside_braces("a{,b", ',', &error), NO_POSITION);
    EXPECT_EQ(error, -1);
    EXPECT_EQ(find_text_outside_braces("x {see} see y", "see"), 8);
    EXPECT_EQ(find_text_outside_braces("x {see", "see"), -1);
    std::string text = "^word";
    // The text ends in d, so the mark is added; the next call finds ^ already in front and changes
    // nothing.
    append_markup(text, "^");
    prepend_markup(text, "^");
    EXPECT_EQ(text, "^word^");
    append_markup(text, "\\");
    EXPECT_EQ(text, "^word^\\");
}

}  // namespace
}  // namespace veldor

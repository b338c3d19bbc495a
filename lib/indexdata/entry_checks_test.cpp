/*
 * Tests the entry checks mostly through tables of texts with the expected code, and for tidying
 * with the text left behind. Settings such as RECSIZE, HTML_INDEX and FIELD_COUNT are set within
 * the tests, since the checks read them as globals. Two small program checks at the end stand in
 * for a real one, to show what check_entry hands over and what it restores.
 */
#include "indexdata/entry_checks.h"

#include "indexdata/index_definition.h"
#include "library_fixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace veldor {
namespace {

using EntryChecks = testing::LibraryTest;

TEST_F(EntryChecks, TidyingNormalisesSpacesAndCommas)
{
    struct Case {
        std::string text;
        int result;  // the new length, or the error
        std::string tidied;
    };
    // In the error cases the last column repeats the first, because a refused text must come back
    // unchanged.
    const Case cases[] = {
        {", apple ,, pie  ,x", 13, "apple, pie, x"},
        {"{The} Cat", 9, "{The }Cat"},
        {"^{The}^ Cat", 11, "^{The}^ Cat"},   // the markup after the group stands between
        {"^{The} Cat^ 3", 13, "^{The }Cat^ 3"},
        {"apple,3", 8, "apple, 3"},
        {"apple  ", 5, "apple"},
        {"a} b", -2, "a} b"},
        {"a {b", -1, "a {b"},
        {"a {b{c}}", -59, "a {b{c}}"},
        {"a {^b}", -69, "a {^b}"},
        {"a {\\b}", -70, "a {\\b}"},
        {"a {~b}", -97, "a {~b}"},
        {"^a, b^ 3", -3, "^a, b^ 3"},
        {"\\a b", -4, "\\a b"},
        {"a ~b", -5, "a ~b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        EXPECT_EQ(tidy_entry(text), c.result);
        EXPECT_EQ(text, c.tidied);
    }
}

TEST_F(EntryChecks, TidyingRefusesWhatPassesTheRecordLength)
{
    // Small enough that each way of passing the limit can be reached with a short text.
    RECSIZE = 10;
    std::string fits = "abcdefghij";
    EXPECT_EQ(tidy_entry(fits), 10);
    std::string longer = "abcdefghijk";
    // Ten bytes are written, and the eleventh finds no room.
    EXPECT_EQ(tidy_entry(longer), -6);
    std::string group = "abc {defghij}";
    // The closing brace is at index 12, past the limit, so the group is refused before it is
    // copied.
    EXPECT_EQ(tidy_entry(group), -6);
    EXPECT_EQ(group, "abc {defghij}");
    // Blanks added after commas push a group that ends inside the length past it.
    std::string grown = "a,b,c{de}";
    // Tidied it would be "a, b, c{de}", 11 bytes from 9.
    EXPECT_EQ(tidy_entry(grown), -6);
    EXPECT_EQ(grown, "a,b,c{de}");
}

TEST_F(EntryChecks, AHypertextLinkIsNotTidied)
{
    HTML_INDEX = 1;
    std::string text = " apple,,  <a  href = \"p.htm\">3,  4</a>";
    // Blanks and commas outside the link are tidied; the double blanks inside it stay.
    const std::string tidied = "apple, <a  href = \"p.htm\">3,  4</a>";
    EXPECT_EQ(tidy_entry(text), static_cast<int>(tidied.size()));
    EXPECT_EQ(text, tidied);
    // On an error the link must be back in place too, with no placeholder left in the text.
    std::string bad = "apple} <a href=\"p.htm\">3</a>";
    EXPECT_EQ(tidy_entry(bad), -2);
    EXPECT_EQ(bad, "apple} <a href=\"p.htm\">3</a>");
}

TEST_F(EntryChecks, PlaceholdersAreLettersAToY)
{
    // With 25 letters and 2000 draws, either end of the range is missing only by a vanishing
    // chance, so the seed from the clock does not matter.
    const std::string letters = random_letters(2000);
    EXPECT_EQ(letters.size(), 2000u);
    EXPECT_EQ(letters.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXY"), std::string::npos);
    EXPECT_NE(letters.find('A'), std::string::npos);
    EXPECT_NE(letters.find('Y'), std::string::npos);
}

TEST_F(EntryChecks, BracketsAreReportedOnceUntilReset)
{
    BracketCheck check;
    struct Case {
        const char* text;
        int result;
    };
    // The first literal is split after \xae because the d that follows would otherwise be read as
    // a further hexadecimal digit.
    const Case cases[] = {
        {"(a) <b> [c] \xae" "d\xaf \"e\"", 0},
        {"f(x", -91}, {"a>", -92}, {"[", -93}, {"\xaf", -94}, {"say \"hi", -95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Needed before each case, since a run switches off the kinds it has looked at.
        bracket_check_reset(check);
        EXPECT_EQ(check_matched_brackets(check, c.text), c.result);
    }
    // The same unclosed bracket is refused, passes when given again, and is refused once more
    // after a reset.
    bracket_check_reset(check);
    EXPECT_EQ(check_matched_brackets(check, "Smith (John 12"), -91);
    EXPECT_EQ(check_matched_brackets(check, "Smith (John 12"), 0);  // stored again: it passes
    bracket_check_reset(check);
    EXPECT_EQ(check_matched_brackets(check, "Smith (John 12"), -91);
}

TEST_F(EntryChecks, PageNumberPunctuation)
{
    struct Case {
        const char* part;
        int result;
    };
    // The passing cases show what is allowed: a blank after a comma, a hyphen in a range, markup
    // closed on each side of the full stop, and brace groups not between two digits.
    const Case cases[] = {
        {" 12, 15-17", 0},   {" 12 15", -74},     {" 12..15", -76},   {" 12. 15", -77},
        {" 12 .15", -77},    {" 12--15", -78},    {" 12.,15", -82},   {" ^3.4^", -88},
        {" \\3.4\\", -89},   {" ^3^.^4^", 0},     {" 1{2}3", -48},    {" 12{n}, 3", 0},
        {" ^12", -3},        {" \\12", -4},       {" ~12", -5},       {" 12~!~15", 0},
        {" 2.{v}3", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        EXPECT_EQ(check_entry_markup(c.part), c.result);
    }
    // Turns off the punctuation pass only: the missing comma passes, and the caret left open
    // before the full stop is still reported.
    VERSION5_PAGE_CHECK = 1;
    EXPECT_EQ(check_entry_markup(" 12 15"), 0);
    EXPECT_EQ(check_entry_markup(" ^3.4^"), -88);
    VERSION6_PAGE_CHECK = 1;
    EXPECT_EQ(check_entry_markup(" ^3.4^"), 0);
    // The punctuation pass is switched on again below, so the 0 can only come from the hypertext
    // setting.
    HTML_INDEX = 1;
    VERSION5_PAGE_CHECK = 0;
    EXPECT_EQ(check_entry_markup(" 12 15"), 0);
}

TEST_F(EntryChecks, FieldCount)
{
    EXPECT_EQ(check_field_count("a, b, e 12"), 0);  // no limit set
    FIELD_COUNT = 3;
    EXPECT_EQ(check_field_count("a, b, e, 12"), 0);
    // The comma inside the braces does not separate fields, so there are three.
    EXPECT_EQ(check_field_count("a, {x,y} b, e 12"), 0);
    EXPECT_EQ(check_field_count("a, b 12"), -83);
    // Four heading fields against three: too many is refused just as too few.
    EXPECT_EQ(check_field_count("a, b, e, f"), -83);
}

// The texts that the program checks below were given, call by call.
std::vector<std::string> checked_texts;

// A check that marks the entry and its editor settings, so that the caller sees what it did.
int mark_entry(std::string& text, std::int32_t, int& start, int& ask_page, BracketCheck*)
{
    // Stored before the change, to show the text as check_entry handed it over.
    checked_texts.push_back(text);
    text = "Seen " + text;
    start = 9;
    // Added to, not set, so that a second run would show in the total.
    ask_page += 1;
    return 2;
}

// A check that lowers every letter, the placeholder of a link among them.
int lower_entry(std::string& text, std::int32_t, int&, int& ask_page, BracketCheck*)
{
    // Called twice for a linked entry: first with the placeholder, then with the link itself.
    checked_texts.push_back(text);
    // Placeholders are capitals, so lowering them makes sure that check_entry no longer finds its
    // own.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ask_page += 1;
    return 1;
}

TEST_F(EntryChecks, TheProgramsCheckSeesAHypertextLinkOnlyOutsideAHypertextIndex)
{
    const std::string linked = "Apple <a href=\"p.htm\">3</a>";
    struct Case {
        int html;
        std::string text;
        bool link_hidden;
    };
    // The link is hidden only when the index is hypertext and the entry has one; the other two
    // cases go to the check as they are.
    const Case cases[] = {
        {0, linked, false},
        {1, "Apple, 3", false},
        {1, linked, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        HTML_INDEX = static_cast<std::int16_t>(c.html);
        checked_texts.clear();
        std::string text = c.text;
        int start = 0;
        int ask_page = 1;
        EXPECT_EQ(check_entry(text, 4, start, ask_page, nullptr, mark_entry), 2);
        // One call is enough here, since mark_entry leaves the placeholder whole.
        ASSERT_EQ(checked_texts.size(), 1u);
        if (c.link_hidden) {
            EXPECT_EQ(checked_texts[0].find("<a"), std::string::npos);
            EXPECT_EQ(checked_texts[0].substr(0, 6), "Apple ");
            // The link stands at the end, so the text is "Apple " and the placeholder, with
            // nothing else left of it.
            EXPECT_EQ(checked_texts[0].size(), 6 + link_placeholder.size());
        } else {
            EXPECT_EQ(checked_texts[0], c.text);
        }
        // The link is back behind the word that the check put in front, so it is found by its
        // letters and not by its old position.
        EXPECT_EQ(text, "Seen " + c.text);
        // Changes to the editor's settings made by the check must reach the caller.
        EXPECT_EQ(start, 9);
        EXPECT_EQ(ask_page, 2);
    }
}

TEST_F(EntryChecks, ALinkWhosePlaceholderTheCheckChangedIsCheckedWhereItStands)
{
    HTML_INDEX = 1;
    checked_texts.clear();
    std::string text = "Apple <a href=\"P.htm\">3</a>";
    int start = 0;
    int ask_page = 1;
    EXPECT_EQ(check_entry(text, 4, start, ask_page, nullptr, lower_entry), 1);
    ASSERT_EQ(checked_texts.size(), 2u);
    // The second run sees the entry as typed, the capital P in the link included.
    EXPECT_EQ(checked_texts[1], "Apple <a href=\"P.htm\">3</a>");
    // The result is that of the second run, in which the link was lowered with the rest.
    EXPECT_EQ(text, "apple <a href=\"p.htm\">3</a>");
    // The second run starts from the settings the first one was given.
    EXPECT_EQ(ask_page, 2);
}

}  // namespace
}  // namespace veldor

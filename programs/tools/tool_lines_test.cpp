// What each tool does with one line of a backup file.

#include "heads_program.h"
#include "select_program.h"
#include "strip_program.h"

#include "console_fixture.h"
#include "indexdata/index_definition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

class ToolLinesTest : public testing::ConsoleTest {};

struct SelectCase {
    SelectSettings settings;
    std::vector<std::string> selected;
    std::vector<std::string> left_out;
};

TEST_F(ToolLinesTest, SelectionFollowsTheSwitches)
{
    const SelectCase cases[] = {
        {{"cows", 0, 0, 0}, {"Cows, 12", "brown COWS"}, {"dogs"}},
        {{"COWS", 0, 0, 0}, {"Cows, 12", "brown COWS"}, {"dogs"}},
        {{"cows", 0, 1, 0}, {"brown cows"}, {"Cows, 12", "brown COWS"}},
        {{"cows", 1, 0, 0}, {"dogs"}, {"Cows, 12"}},
        {{"cows", 0, 0, 1}, {"cows, 12"}, {"brown cows, 12"}},
        // Upper-cased with the rest of the text, "\t" looks for the letter T.
        {{"\\t", 0, 0, 0}, {"Tea, 4", "cat"}, {"a b"}},
        // "[a-z]" becomes "[A-Z]", whose high end is lower-cased: every code from A to z.
        {{"[a-z]", 0, 0, 0}, {"[", "_", "x"}, {"{", "12"}},
        {{"[a-z]", 0, 1, 0}, {"x"}, {"[", "_", "X"}},
        // An invalid pattern matches no line.
        {{"a**", 0, 0, 0}, {}, {"aaa", "b"}},
        {{"a**", 1, 0, 0}, {"aaa", "b"}, {}},
        {{"query$", 0, 1, 0}, {"big query"}, {"query 5"}},
    };
    for (const SelectCase& c : cases) {
        SelectSettings settings = c.settings;
        if (!settings.case_sensitive)
            upper_case_ascii(settings.text);
        for (const std::string& line : c.selected)
            EXPECT_TRUE(select_line(line, settings)) << c.settings.text << " / " << line;
        for (const std::string& line : c.left_out)
            EXPECT_FALSE(select_line(line, settings)) << c.settings.text << " / " << line;
    }
}

std::vector<std::string> heading_list(const std::vector<std::string>& lines,
                                      const std::string& see_also = " ^see also^ ")
{
    HeadingList list(see_also);
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        std::string listed;
        if (list.next(line, listed))
            out.push_back(listed);
    }
    return out;
}

TEST_F(ToolLinesTest, TheHeadingListHasEachHeadingOnceAndItsSeeAlsoNotes)
{
    using Lines = std::vector<std::string>;
    EXPECT_EQ(heading_list({"cows, 12", "cows, milk, 14", "dogs, 3"}), (Lines{"cows", "dogs"}));
    EXPECT_EQ(heading_list({"cows, 12", "cows, milk, 14", "dogs, 3", "cows, ^see also^ cattle"}),
              (Lines{"cows", "dogs", "cows, ^see also^ cattle"}));
    // Unsorted: a heading comes again each time it recurs after another one.
    EXPECT_EQ(heading_list({"cows, 1", "dogs, 2", "cows, 3"}), (Lines{"cows", "dogs", "cows"}));
    // The note changing back lists the heading again.
    EXPECT_EQ(heading_list({"cows, ^see also^ cattle", "cows, 4"}),
              (Lines{"cows, ^see also^ cattle", "cows"}));
    // Commas inside braces do not split headings.
    EXPECT_EQ(heading_list({"{a,b} cows, 1", "{a,b} cows, milk, 2"}), (Lines{"{a,b} cows"}));
    // Another see-also text; a line with it but without a second field adds nothing.
    EXPECT_EQ(heading_list({"cows, see too hay", "cows see too hay"}, " see too "),
              (Lines{"cows, see too hay", "cows see too hay"}));
}

TEST_F(ToolLinesTest, StrippingCutsThePageReferencesAndTheCommaBeforeThem)
{
    struct Case {
        std::int16_t no_roman;
        std::string line;
        std::string stripped;
    };
    const Case cases[] = {
        {1, "cows, milk, 14, 16", "cows, milk"},
        {1, "cows, milk 14", "cows, milk"},
        {1, "no page references", "no page references"},
        {1, "cows, 1.14-19", "cows"},
        {0, "preface, xiv", "preface"},
        {1, "preface, xiv", "preface, xiv"},  // roman numerals not accounted for
    };
    for (const Case& c : cases) {
        NO_ROMAN = c.no_roman;
        std::string line = c.line;
        strip_page_refs(line);
        EXPECT_EQ(line, c.stripped) << c.line;
    }
}

TEST_F(ToolLinesTest, StrippingAPrefixKeepsOnlyTheLinesThatBeginWithIt)
{
    struct Case {
        std::string prefix;
        std::string line;
        bool kept;
        std::string rest;
    };
    const Case cases[] = {
        {"a, ", "a, Smith, John, 12", true, "Smith, John, 12"},
        {"a, ", "s, dairy, 4", false, "s, dairy, 4"},
        {"a, ", "A, Smith, 3", false, "A, Smith, 3"},  // case-sensitive
        {"a, ", "a,", false, "a,"},
        {"", "s, dairy, 4", true, "s, dairy, 4"},      // an empty text keeps every line whole
        {"a, ", "a, ", true, ""},
    };
    for (const Case& c : cases) {
        std::string line = c.line;
        EXPECT_EQ(strip_prefix(line, c.prefix), c.kept) << c.line;
        EXPECT_EQ(line, c.rest) << c.line;
    }
}

}  // namespace
}  // namespace veldor

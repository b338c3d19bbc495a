#include "layout/heading_layout.h"

#include "heading_layout_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::HeadingLayoutTest;
using testing::Rows;

// One setting of the options, the entries of a page and the rows it prints.
struct PageCase {
    const char* name;
    void (*setup)();
    std::vector<std::string> entries;
    Rows expected;
};

class EntryLayoutTest : public HeadingLayoutTest {
protected:
    void check(const PageCase& c)
    {
        SCOPED_TRACE(c.name);
        new_paper();
        reset_layout_options();
        reset_merge_settings();
        c.setup();
        EXPECT_EQ(lay_out(c.entries), 0);
        EXPECT_EQ(rows(static_cast<int>(c.expected.size())), c.expected);
    }
};

TEST_F(EntryLayoutTest, PageReferencesCanStandInPlaceOfTheLastHeadingPart)
{
    const auto before = [] {
        page_refs_before_last_subheading = 1;
        END_PUNCT = std::string(".");
    };
    const PageCase cases[] = {
        {"set out", before,
         {"apples, red, 12", "apples, green, 15", "pears, 20"},
         {"apples", "   12.red", "   15.green", "20.pears", ""}},
        // A main heading set out as the group heading of its subheadings.
        {"group heading", before, {"apples, 12", "apples, red, 15"}, {"12.apples", "   15.red"}},
        // The brace group of a main heading goes in front of the page references.
        {"brace group", before, {"{3}pears, 20", "{4}plums, 7"}, {"320.pears", "47.plums"}},
        // Entries of one heading are not joined behind it: each keeps its references.
        {"repeated heading", before, {"pears, 20", "pears, 25"}, {"20.pears", "25.pears"}},
        {"run in",
         [] {
             page_refs_before_last_subheading = 1;
             END_PUNCT = std::string(".");
             NON_REPEATED = 0;
         },
         {"apples, red, 12"},
         {"apples, 12.red"}},
        {"run-on",
         [] {
             page_refs_before_last_subheading = 1;
             END_PUNCT = std::string(".");
             RUNON = 1;
         },
         {"apples, red, 12", "apples, green, 15", "pears, 20"},
         {"apples", "   12.red; 15.green", "20.pears"}},
        // A see-also entry keeps its heading in front of its cross-reference.
        {"see also", before,
         {"apples, 12", "apples ^see also^ pears"},
         {"12.apples", "apples see also pears", ""}},
    };
    for (const PageCase& c : cases)
        check(c);
}

TEST_F(EntryLayoutTest, SeeAlsoBeforeThePageReferencesOnAWholePage)
{
    const PageCase cases[] = {
        // Not a subheading: the cross-reference follows the heading, the page references it;
        // joined behind page references it keeps its see-also text, behind another
        // cross-reference only the separator goes before its targets.
        {"see also in the entry",
         [] {
             SEE_TYPE = 1;
             SEE_P_SUB = 0;
             TEXT_ENTRY_SEE = std::string(" -");
             END_OF_SEE_ALSO = std::string(".");
         },
         {"apples, 10", "apples, ^see also^ pears, 12", "berries, ^see also^ plums",
          "berries, ^see also^ sloes", "cherries, 4"},
         {"apples  10, see also pears.; 12", "berries - see also plums; sloes.", "cherries  4",
          ""}},
        {"see also as a subheading",
         [] {
             SEE_TYPE = 1;
             SEE_P_SUB = 1;
             TEXT_ENTRY_SEE = std::string(" -");
             END_OF_SEE_ALSO = std::string(".");
         },
         {"apples, 10", "apples, ^see also^ pears, 12", "berries ^see also^ plums", "cherries, 4"},
         {"apples  10", "   see also pears.  12", "berries see also plums.", "cherries  4", ""}},
    };
    for (const PageCase& c : cases) {
        check(c);
        // The same page numbered at its foot: the page ends once, after all of them.
        new_paper();
        reset_layout_options();
        c.setup();
        PAGE_LENGTH = 8;
        PAGE_NUMBER = 1;
        output_state.current_page = 1;
        EXPECT_EQ(lay_out(c.entries), 0);
        EXPECT_EQ(rows(8)[c.expected.size() - 1], "") << c.name;
        EXPECT_EQ(rows(8)[7], std::string(37, ' ') + "1") << c.name;
        EXPECT_EQ(output_state.current_page, 2) << c.name;
    }
}

TEST_F(EntryLayoutTest, TheEntryPageTableRowFollowsTheLevelsSharedWithTheEntryBefore)
{
    const std::vector<std::string> entries{"apples, 10",    "apples, red, 12", "apples, red, big, 3",
                                           "pears, 5",      "pears, 6",        "plums, sour, 7"};
    const PageCase cases[] = {
        {"table",
         [] {
             USE_ENTRY_PAGE_TABLE = 1;
             ENTRY_PAGE_TABLE[0] = std::string(":");
             ENTRY_PAGE_TABLE[1] = std::string("=");
             ENTRY_PAGE_TABLE[2] = std::string("#");
         },
         entries,
         {"apples: 10", "   red= 12", "      big# 3", "pears: 5, 6", "plums, sour: 7"}},
        {"end punctuation",
         [] {
             ENTRY_PAGE_TABLE[0] = std::string(":");
             END_PUNCT = std::string("/");
         },
         entries,
         {"apples/ 10", "   red/ 12", "      big/ 3", "pears/ 5, 6", "plums, sour/ 7"}},
    };
    for (const PageCase& c : cases)
        check(c);
}

TEST_F(EntryLayoutTest, RightJustifiedPageNumbersStandAgainstTheirMargin)
{
    const PageCase cases[] = {
        // Flush right: the numbers end at RMPN and wrap there.
        {"flush",
         [] {
             RIGHT_JUSTIFY_PAGES = 1;
             FRPN = 1;
             RMPN = 30;
             RMPNMAX = 40;
             RIGHT_MARGIN = 25;
             FILLER = '.';
         },
         {"apples, 10", "apples, red, 12", "pears, 5, 19, 22, 30, 44, 45, 61"},
         {"apples  ....................10", "   red  ....................12",
          "pears  .....5, 19, 22, 30, 44,", " 45, 61"}},
        // Not flush: the numbers begin at RMPN.
        {"begin at the margin",
         [] {
             RIGHT_JUSTIFY_PAGES = 1;
             FRPN = 0;
             RMPN = 30;
             RMPNMAX = 40;
             RIGHT_MARGIN = 25;
             FILLER = '.';
         },
         {"apples, 10", "apples, red, 12", "pears, 5, 19"},
         {"apples  ......................10", "   red  ......................12",
          "pears  .......................5, 19"}},
    };
    for (const PageCase& c : cases)
        check(c);
}

TEST_F(EntryLayoutTest, BlankLinesStandBeforeEachMainHeading)
{
    const PageCase cases[] = {
        {"a line break",
         [] {
             BL_BEFORE_HEADING = 1;
             HEADING_LINEFEED = std::string("");
         },
         {"apples, 10", "apples, red, 12", "pears, 5"},
         {"", "apples  10", "   red  12", "", "pears  5", ""}},
        {"heading linefeed",
         [] {
             BL_BEFORE_HEADING = 1;
             HEADING_LINEFEED = std::string("\n");
         },
         {"apples, 10", "apples, red, 12", "pears, 5"},
         {"", "", "apples  10", "   red  12", "", "", "pears  5", ""}},
    };
    for (const PageCase& c : cases)
        check(c);
}

}  // namespace
}  // namespace veldor

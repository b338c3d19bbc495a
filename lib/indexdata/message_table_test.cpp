/*
 * Checks the message table through its public functions, above all error_message. The tests
 * compare chosen texts character by character, walk the whole table for rules that hold for every
 * row, and probe the codes on either side of each range's limits. They share one global,
 * library_variant, which the fixture puts back after each test so that their order does not
 * matter.
 */
#include "indexdata/message_table.h"

#include "indexdata/library_variant.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

// Starts with the two line feeds that part it from the message proper, so a table text is its own
// words followed by exactly this.
const std::string memory_advice =
    "\n\nYou may be able to allocate more\nmemory to VELDOR by using the -M\noption on the "
    "command line.\n\nSee documentation for details.\n\n";

class MessageTableTest : public ::testing::Test {
protected:
    // Runs even when a test stops at a failed assertion, so the tools setting cannot leak into the
    // next test.
    void TearDown() override { library_variant = LibraryVariant::standard; }
};

TEST_F(MessageTableTest, TextsKeepTheirExactCharacters)
{
    struct Case {
        int code;
        std::string text;
    };
    // A sample that favours texts easily spoilt in editing: control and code page characters,
    // backslashes, quotes, line feeds and trailing blanks.
    const Case cases[] = {
        {-1, "Unmatched \x02{ "},
        {-4, "\\ not matched in each heading and page reference"},
        {-8, "Memory full" + memory_advice},
        {-18, "Saving complete "},
        {-28, "Sort/merge completed "},
        {-32, ""},
        {-58, "Can't create separate \"see also\" reference"},
        {-60, "\"VELDOR\" environment variable not defined or incorrect"},
        {-62, "Insufficient memory to run VELDOR" + memory_advice},
        {-71, "Unrecognized command.\n\nPress ?? at Ready prompt for help\n"},
        {-89, "Can't use \\vv.pp\\ for volume/page numbers: use \\vv\\.\\pp\\"},
        {-94, "Mismatched \xAE\xAF"},
        {-105, "Permission denied - index already open?"},
        {-112, "Can't delete temporary file (.tmp)\nDelete by hand or use a different index name "},
        {-126, "Unicode character not currently supported by VELDOR\nYou can add it from the "
               "Add/Edit Screen "},
        {-144, "Uncode Character not added "},
        {-151, "Entry would be too long if character codes replaced "},
    };
    for (const auto& c : cases) {
        const ErrorMessage* row = error_message(c.code);
        // Stops the test here, since the next line reads through the pointer.
        ASSERT_NE(row, nullptr) << c.code;
        EXPECT_EQ(row->message, c.text) << c.code;
    }
}

TEST_F(MessageTableTest, MemoryMessagesShareTheirAdvice)
{
    for (int code : {-8, -24, -26, -49, -52, -55, -62}) {
        const std::string text = error_message(code)->message;
        // Without this a shorter text would make the subtraction below wrap round, and substr
        // would throw instead of reporting a failure.
        ASSERT_GE(text.size(), memory_advice.size());
        EXPECT_EQ(text.substr(text.size() - memory_advice.size()), memory_advice) << code;
        // The first line feed must be the one that opens the advice, so the message proper stays
        // on one line: for "Memory full" it stands at position 11.
        EXPECT_EQ(text.find('\n'), text.size() - memory_advice.size()) << code;
    }
    for (int code : {-6, -9, -11, -40}) {
        const std::string text = error_message(code)->message;
        EXPECT_TRUE(text.ends_with("C - Change maximum length of entries\n")) << code;
    }
}

// Codes -74 and -7 open the part of "How to type an entry" that says how to type what they
// refuse; the others the page that says there is no more help yet.
TEST_F(MessageTableTest, OnlyCodes74And7HaveTheirOwnHelpPages)
{
    for (int code = -1; code >= -ERROR_MESSAGE_COUNT; --code) {
        const std::string page = error_message(code)->help_page;
        if (code == -74)
            EXPECT_EQ(page,
                      "entry_structure_help.htm#If_the_last_part_of_the_entry_contains_a_number");
        else if (code == MSG_FIRST_LETTER_NOT_RECOGNIZED)
            EXPECT_EQ(page, "entry_structure_help.htm#A_heading_that_begins_with_a_number");
        else
            EXPECT_EQ(page, "help_page_not_ready.htm") << code;
    }
}

// The refusal of a heading that begins with a number says how to type one, on the bottom row
// of a screen 80 columns wide after a blank.
TEST_F(MessageTableTest, AHeadingWithoutAFirstLetterIsToldOfTheBraces)
{
    const std::string text = error_message(MSG_FIRST_LETTER_NOT_RECOGNIZED)->message;
    EXPECT_TRUE(text.starts_with("First letter not recognized")) << text;
    EXPECT_NE(text.find("{1930s} slump"), std::string::npos) << text;
    EXPECT_LE(text.size(), 79u) << text;
}

TEST_F(MessageTableTest, UndefinedCodesHaveNoRow)
{
    // -152 is the first code past the table, and -1000 is the base of the system codes, which is
    // not itself one of them.
    for (int code : {0, 1, 5, -152, -1000})
        EXPECT_EQ(error_message(code), nullptr) << code;
    EXPECT_NE(error_message(-151), nullptr);
}

// The entry checks' own refusals, shown on the bottom row of a screen 80 columns wide after a
// blank, beside the table's rows without taking the place of any.
TEST_F(MessageTableTest, AddedMessagesFitTheBottomRowBeyondTheTable)
{
    for (const int code : {MSG_PAGES_BEFORE_XREF, MSG_XREF_ENDS_IN_NUMBER, MSG_PAGES_AFTER_XREF}) {
        ASSERT_NE(error_message(code), nullptr) << code;
        EXPECT_LT(code, -ERROR_MESSAGE_COUNT);
        EXPECT_FALSE(is_system_error_code(code));
        const std::string text = error_message(code)->message;
        EXPECT_LE(text.size(), 79u) << text;
        EXPECT_EQ(text.find('\n'), std::string::npos) << text;
        EXPECT_NE(text.find("~!~"), std::string::npos) << text;
    }
    // The codes just outside the range on both sides, -500 and -504, must have no row.
    EXPECT_EQ(error_message(MSG_ADDED_BASE), nullptr);
    EXPECT_EQ(error_message(MSG_ADDED_BASE - ADDED_MESSAGE_COUNT - 1), nullptr);
}

TEST_F(MessageTableTest, ToolsTableIsShorterAndWordsOneRowDifferently)
{
    library_variant = LibraryVariant::tools;
    // -138 is the last row the tools have; -139 exists in the array but must stay hidden from
    // them.
    EXPECT_NE(error_message(-138), nullptr);
    EXPECT_EQ(error_message(-139), nullptr);
    EXPECT_STREQ(error_message(-126)->message,
                 "Unicode character not currently supported by VELDOR\nPlease contact us to "
                 "have it added ");
    // The row next to the reworded one still comes from the common table.
    EXPECT_STREQ(error_message(-125)->message, "Can't open initialization file ");
}

TEST_F(MessageTableTest, CompletionMessages)
{
    int count = 0;
    // Each true adds 1, so the total also catches a code listed by mistake, which the two single
    // checks below might miss.
    for (int code = -1; code >= -ERROR_MESSAGE_COUNT; --code)
        count += is_completion_message(code);
    EXPECT_EQ(count, 11);
    EXPECT_TRUE(is_completion_message(-57));
    EXPECT_FALSE(is_completion_message(-56));
}

}  // namespace
}  // namespace veldor

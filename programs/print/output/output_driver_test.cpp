// The table size at which the output lays out a page, and the letter headers it puts between
// the letters.

#include "output/output_driver.h"

#include "options/layout_options.h"

#include <gtest/gtest.h>

namespace veldor {
namespace {

// Layout options are program-wide variables, so they are reset before and after each test; a
// margin set in one would otherwise reach the next.
class OutputDriverTest : public ::testing::Test {
protected:
    OutputDriverTest() { reset_layout_options(); }
    ~OutputDriverTest() override { reset_layout_options(); }
};

TEST_F(OutputDriverTest, BatchLimitIsAPageOfLinesAndTwentyWithinItsBounds)
{
    struct Case {
        std::int16_t page_length, top, bottom, runon;
        std::int32_t limit;
    };
    // 66 - 5 - 6 + 20 gives 75, and RUNON doubles it to 150. 20 - 5 - 6 + 20 gives only 29, which
    // is raised to 50. The lengths 576 and 577 meet the upper bound from below, 30 and 31 the
    // lower one.
    const Case cases[] = {
        {66, 5, 6, 0, 75},    {66, 5, 6, 1, 150}, {20, 5, 6, 0, 50},  {581, 0, 0, 0, 597},
        {580, 0, 0, 0, 597},  {577, 0, 0, 0, 597}, {576, 0, 0, 0, 596}, {300, 0, 0, 1, 597},
        {30, 0, 0, 0, 50},    {31, 1, 0, 0, 50},  {31, 0, 0, 0, 51},
    };
    for (const Case& c : cases) {
        PAGE_LENGTH = c.page_length;
        TOP_MARGIN = c.top;
        BOTTOM_MARGIN = c.bottom;
        RUNON = c.runon;
        EXPECT_EQ(batch_limit(), c.limit) << c.page_length << " " << c.top << " " << c.bottom
                                          << " runon " << c.runon;
    }
}

TEST_F(OutputDriverTest, LetterHeaderHoldsItsBlankLinesAndLetter)
{
    struct Case {
        std::int16_t head_letter, line_gap, insert_linefeed;
        const char* between;
        char letter;
        std::string text;
    };
    // Without HEAD_LETTER a gap of 3 gives two line feeds; with it a gap of 1 already gives one,
    // and the letter follows between its marks. INSERT_LETTER_LINEFEED adds its feed in the row
    // without a letter, but not in the last row, which has one.
    const Case cases[] = {
        {0, 1, 0, "", 'B', ""},
        {0, 3, 0, "", 'B', "<lf>\n<lf>\n"},
        {0, 1, 1, "", 'B', "<lf>"},
        {1, 1, 0, "", 'B', "<lf>\n[B]"},
        {1, 0, 0, "", 'C', "[C]"},
        {1, 0, 0, " - ", 'C', "[C - C]"},
        {1, 0, 0, "", '[', "[?]"},
        {1, 0, 1, "", 'D', "[D]"},
    };
    for (const Case& c : cases) {
        HEAD_LETTER = c.head_letter;
        LINE_GAP = c.line_gap;
        INSERT_LETTER_LINEFEED = c.insert_linefeed;
        BETWEEN_HEADER_LETTERS_TEXT = c.between;
        LETTER_LINEFEED = "<lf>";
        NEW_LETTER_PUNCT = "[";
        CANCEL_NEW_LETTER = "]";
        EXPECT_EQ(letter_header_text(c.letter), c.text)
            << c.head_letter << " gap " << c.line_gap << " insert " << c.insert_linefeed;
    }
}

TEST_F(OutputDriverTest, LetterHeaderIsCutToItsBuffer)
{
    // Even 1,999 blank lines of five bytes make 9,995 bytes, well past the limit.
    LINE_GAP = 2000;
    LETTER_LINEFEED = "<lf>";
    EXPECT_EQ(letter_header_text('A').size(), 3004u);
}

}  // namespace
}  // namespace veldor

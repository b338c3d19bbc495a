#include "locators/number_translation.h"

#include "indexdata/case_tables.h"
#include "options/layout_options.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace veldor {
namespace {

class NumberTranslationTest : public ::testing::Test {
protected:
    NumberTranslationTest()
    {
        reset_layout_options();
        reset_case_tables();
        custom_counts[0] = 3;
        CUSTOM[0][0] = "zero";
        CUSTOM[0][2] = "two";
        MAPPING[9].count = 2;
        MAPPING[9].numbers[0] = 4;
        MAPPING[9].texts[0] = "Four";
        MAPPING[9].numbers[1] = 4;
        MAPPING[9].texts[1] = "Later four";
    }
    ~NumberTranslationTest() override { reset_layout_options(); }

    static std::string translated(std::string_view number, int type)
    {
        LocatorOutput out;
        translate_number(out, "<", number, ">", type);
        return out.text;
    }
};

TEST_F(NumberTranslationTest, WritesEachType)
{
    const struct {
        std::string_view number;
        int type;
        std::string_view written;
    } cases[] = {
        {"007", 0, "<7>"},
        {"", 0, "<0>"},
        {"99999999999999999999", 0, "<9223372036854775807>"},
        {"14", 1, "<xiv>"},
        {"14", 2, "<XIV>"},
        {"3001", 1, "<3001>"},  // beyond the numerals: as typed
        {"0", 2, "<0>"},
        {"3", 3, "<March>"},
        {"13", 3, "<Unknown Month>"},
        {"13", 4, "<Unk>"},
        {"12", 4, "<Dec>"},
        {"1", 5, "<A>"},
        {"26", 5, "<Z>"},
        {"1", 6, "<a>"},
        {"300", 6, "<300>"},  // no such byte: as typed
        {"1", 7, "<Sunday>"},
        {"7", 8, "<Sat>"},
        {"0", 7, "<Unknown day>"},
        {"8", 8, "<Unk>"},
        {"0012", 9, "<0012>"},
        {"12", 10, ""},
        {"2", 11, "<two>"},
        {"0", 11, "<zero>"},
        {"1", 11, "<>"},      // an empty entry of the table
        {"3", 11, "<"},       // not below the count: nothing behind the text before
        {"-1", 11, "<"},
        {"2", 12, "<"},       // an empty table
        {"4", 30, "<Four>"},  // the first entry that holds the value
        {"5", 30, "<5>"},     // not held: as typed
        {"-4", 30, "<"},
        {"4", 21, "<"},       // an empty mapping
        {"4", 31, "<4>"},     // no such type: as typed
        {"4", -1, "<4>"},
        // The number's trailing markup follows the written number.
        {"3\\", 2, "<III\\>"},
        {"2^{x}", 11, "<two^{x}>"},
        {"5{a}\\", 9, "<5{a}\\>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(translated(c.number, c.type), c.written) << c.number << " type " << c.type;
}

TEST_F(NumberTranslationTest, NamesMonthsAndDays)
{
    EXPECT_EQ(month_name(1), "January");
    EXPECT_EQ(month_name(12), "December");
    EXPECT_EQ(month_name(0), "Unknown Month");
    EXPECT_EQ(day_name(1), "Sunday");
    EXPECT_EQ(day_name(7), "Saturday");
    EXPECT_EQ(day_name(8), "Unknown day");
}

TEST_F(NumberTranslationTest, LeavesOutPiecesThatWouldFillTheOutput)
{
    LocatorOutput out;
    out.text.assign(LOCATOR_OUTPUT_SIZE - 4, 'x');
    translate_number(out, "ab", "5", "cd", 9);
    // "ab" and "5" fit below the limit; "cd" would reach it.
    EXPECT_EQ(out.text.substr(LOCATOR_OUTPUT_SIZE - 4), "ab5");
    EXPECT_EQ(out.text.size(), LOCATOR_OUTPUT_SIZE - 1);
}

}  // namespace
}  // namespace veldor

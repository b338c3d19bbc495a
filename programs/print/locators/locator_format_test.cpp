/*
 * Formats sample locators and compares the text left in format_locator_state with the expected
 * print. The layout options, the output state and the formatter's state are shared globals, so
 * they are reset before and after a test, and the table test resets them for each case too. Tests
 * with several calls in a row, such as a continued locator or a switched REP_VOL_NUM, rely on what
 * one call leaves for the next.
 */
#include "locators/locator_format.h"

#include "console_fixture.h"
#include "options/layout_options.h"
#include "state/output_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

namespace veldor {
namespace {

class LocatorFormatTest : public testing::ConsoleTest {
protected:
    LocatorFormatTest() { reset(); }
    ~LocatorFormatTest() override { reset(); }

    static void reset()
    {
        reset_layout_options();
        reset_output_state();
        reset_format_locator_state();
        // The settings of the worked examples: a plain hyphen joins a range.
        PAGE_CONCATENATOR = "-";
    }

    // Returns a copy, since the next call clears the same output text.
    static std::string formatted(std::string_view locator, bool continuing = false)
    {
        format_locator(locator, continuing);
        return format_locator_state.output.text;
    }
};

struct FormatCase {
    std::string_view locator;
    std::function<void()> settings;
    std::string_view printed;
};

void no_settings() {}

TEST_F(LocatorFormatTest, WorkedExamplesAndEdgeCases)
{
    const FormatCase cases[] = {
        {"3.12, 3.15-17, 4.2", no_settings, "3.12, 15-17, 4.2"},
        {"3.12, 3.15-17, 4.2", [] { END_OF_VOLUMES = "; "; }, "3.12, 15-17; 4.2"},
        {"3.12, 15, 3.20", no_settings, "3.12, 15, 20"},
        {"3.12", [] { VOL_ROMAN = 2; }, "III.12"},
        {"3.12", [] { SUPRESS_VOLUME = 1; }, "12"},
        {"1203.5",
         [] {
             // Volume 1203 splits into 12 and 03; type 3 turns 03 into March, and SPLIT_TABLE[0]
             // puts the blank in front of it.
             NO_SPLITS = 1;
             SPLIT_SIZE[0] = 2;
             TRAN_SPLIT[0] = 3;
             VOL_ROMAN = 0;
             SPLIT_TABLE[0] = std::string(1, ' ');
         },
         "12 March.5"},
        {"\\3\\.\\12\\", no_settings, "\\3.12\\"},
        {"^3^.^12^", no_settings, "^3.12^"},
        {"\\3\\.\\12\\", [] { AUTO_BOLD_VOLUME = 0; }, "\\3\\.\\12\\"},
        {"\\^3^\\.\\^12^\\", no_settings, "\\^3.12^\\"},
        {"15-17", no_settings, "15-17"},
        {"15-17", [] { HARD_HYPHEN = 1; }, "15\x02" "17"},
        {"15-17", [] { PAGE_CONCATENATOR = " to "; HARD_HYPHEN = 1; }, "15 to 17"},
        {"7.4",
         [] {
             // Volume 7 is shorter than the split size of 2, so the split stays empty; as a plain
             // number the empty text reads as 0, which follows the 7.
             NO_SPLITS = 1;
             SPLIT_SIZE[0] = 2;
             TRAN_SPLIT[0] = 0;
         },
         "70.4"},
        {"5.1, 2.1",
         [] {
             // Type 11 is the first user table, with entries 0 to 2 here. Volume 5 lies outside
             // it, so writing stops behind TBV; volume 2 finds its text and gets TAV too.
             VOL_ROMAN = 11;
             custom_counts[0] = 3;
             CUSTOM[0][2] = "two";
             TBV = "[";
             TAV = "]";
         },
         "[.1, [two].1"},
        {"4.1, 6.1",
         [] {
             // Type 21 is the first mapping table. Volume 4 is mapped; 6 has no entry and stays as
             // typed.
             VOL_ROMAN = 21;
             MAPPING[0].count = 1;
             MAPPING[0].numbers[0] = 4;
             MAPPING[0].texts[0] = "Four";
         },
         "Four.1, 6.1"},
        {"13.2", [] { VOL_ROMAN = 3; }, "Unknown Month.2"},
        {"13.2", [] { VOL_ROMAN = 4; }, "Unk.2"},
        {"4000.2, 4.3", [] { VOL_ROMAN = 1; }, "4000.2, iv.3"},
        {"123456.7",
         [] {
             NO_SPLITS = 2;
             SPLIT_SIZE[0] = 2;
             SPLIT_SIZE[1] = 2;
             DATE_STYLE = "1203456789";
         },
         "563412.7"},
        {"3.4", [] { DATE_STYLE = "x-0?"; }, "3.4"},
        {"{3-4}.12", no_settings, "{3-4}.12"},
        {"3.12, 14", [] { TBP = "p"; TAP = "!"; }, "3.p12!, p14!"},
        {"3.\\12\\", [] { TBP = "p"; TAP = "!"; }, "3.\\p12!\\"},
        {"12\\", [] { TBP = "p"; TAP = "!"; }, "p12\\!"},
        {"3.12, 4.1", [] { VOLUME_SEPARATOR = ":"; PAGE_SEPARATOR = "; "; }, "3:12; 4:1"},
        {"3.12, 15", [] { REP_VOL_NUM = 1; }, "3.12, 15"},
        {"3.12, 3.15", [] { REP_VOL_NUM = 1; }, "3.12, 3.15"},
        {"", no_settings, ""},
        {"3.12,  {a,b}4.2", no_settings, "3.12, {a,b}4.2"},
    };
    for (const FormatCase& c : cases) {
        reset();
        c.settings();
        EXPECT_EQ(formatted(c.locator), c.printed) << c.locator;
    }
}

// The volume in the second half is printed although it is the same one. Nothing is reset between
// the two calls, so the second finds REP_VOL_NUM at 1 and repeats the 3.
TEST_F(LocatorFormatTest, VolumeInRangeSwitchesRepeatedVolumesOnForThePrinter)
{
    EXPECT_EQ(formatted("3.12-3.15"), "3.12-3.15");
    EXPECT_EQ(REP_VOL_NUM, 1);
    EXPECT_TRUE(screen_shows("Volume number occurred in second half of a concatenated page "
                             "reference"));
    EXPECT_EQ(cells(0, 20, 39), "Repeated volume numbers switched to Yes");
    EXPECT_EQ(formatted("3.12, 3.15"), "3.12, 3.15");
}

TEST_F(LocatorFormatTest, VolumeInRangeOnTheScreenChangesNothing)
{
    output_state.to_screen = true;
    EXPECT_EQ(formatted("3.12-3.15"), "3.12-3.15");
    EXPECT_EQ(REP_VOL_NUM, 0);
    EXPECT_FALSE(screen_shows("Volume number occurred"));
    EXPECT_EQ(formatted("3.12, 3.15"), "3.12, 15");
}

TEST_F(LocatorFormatTest, ContinuedLocatorKeepsThePreviousVolume)
{
    END_OF_VOLUMES = "; ";
    output_state.line_buffer = "Apples, ";
    // Called for the volume it leaves in the state; its text is put on the line by hand below.
    formatted("3.12");
    output_state.line_buffer += "3.12, ";
    // The same volume goes on without its number; the line stays as it was.
    EXPECT_EQ(formatted("3.15", true), "15");
    EXPECT_EQ(output_state.line_buffer, "Apples, 3.12, ");
    // A new volume turns the separator that ends the line into END_OF_VOLUMES.
    EXPECT_EQ(formatted("4.2, 4.5", true), "4.2, 5");
    EXPECT_EQ(output_state.line_buffer, "Apples, 3.12; ");
    // Without the flag the previous volume is forgotten.
    EXPECT_EQ(formatted("4.7"), "4.7");
    EXPECT_EQ(output_state.line_buffer, "Apples, 3.12; ");
}

TEST_F(LocatorFormatTest, OutputStaysBelowItsLimit)
{
    std::string locator;
    // Each round adds 13 characters, so the loop stops at 230 references. Volume 9 prints once;
    // from then on a reference would take 79 + 9 + 2 = 90 characters, far more in all than the
    // output holds.
    while (locator.size() < 2990)
        locator += "9.123456789, ";
    TBP = std::string(79, 'p');
    END_OF_VOLUMES = std::string(40, 'e');
    const std::string printed = formatted(locator);
    EXPECT_LT(printed.size(), LOCATOR_OUTPUT_SIZE);
    // A piece that does not fit is left out whole, but shorter ones behind it can still go in, so
    // the text ends close to the limit.
    EXPECT_GT(printed.size(), LOCATOR_OUTPUT_SIZE - 100);
    EXPECT_EQ(printed.substr(0, 2 + 79 + 11), "9." + TBP + "123456789, ");
}

}  // namespace
}  // namespace veldor

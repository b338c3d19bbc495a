/*
 * Checks the formatting routine through its sink, buffer, file and console entry points, then the
 * two number conversions. Tables of format, arguments and expected text run through two helpers:
 * one goes through the buffer call and shows only the finished text, the other calls the routine
 * directly and also keeps the count and whatever was handed over before a stop. Tests that need
 * the console use a fixture and read rows, attributes and cursor back from its device. Within a
 * console test the steps share one screen, colour and cursor, so their order matters.
 */
#include "console/formatted_output.h"

#include "console_fixture.h"
#include "indexdata/colours.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace veldor {
namespace {

class FormattedOutputTest : public testing::ConsoleTest {};

// Drops the result, so a format that stops shows up here as an empty string. The capacity of 4096
// is far above the longest expected text, so nothing is cut.
std::string formatted(std::string_view format, std::vector<FormatArg> args)
{
    std::string out;
    vformat_to_buffer(out, 4096, format, args);
    return out;
}

TEST_F(FormattedOutputTest, DirectivesAndFields)
{
    struct Case {
        const char* format;
        std::vector<FormatArg> args;
        std::string expected;
    };
    // Without 'l', %u, %x and %p keep only the low 16 bits: 70000 - 65536 = 4464, and 0x12345
    // prints as 2345. %d is not cut that way, as INT_MIN shows. Number precision stops at 40
    // digits, so %.50d of 7 gives 39 zeros and the 7. %lp puts a colon before the low four digits
    // only when there are more than four.
    const Case cases[] = {
        {"%5.2s|", {"abcdef"}, "   ab|"},
        {"%-5d|", {42}, "42   |"},
        {"%05d", {-42}, "-0042"},
        {"%+d % d %+ d", {5, 5, 5}, "+5  5 +5"},
        {"%u %lu", {70000, 70000}, "4464 70000"},
        {"%x %lx %X", {0x12345, 0x12345, 0xbeef}, "2345 12345 BEEF"},
        {"%#x %#x %#X", {0, 255, 255}, "0 0xff 0XFF"},
        {"[%.0d][%d]", {0, 0}, "[][0]"},
        {"%.50d", {7}, std::string(39, '0') + "7"},
        {"%w", {9'000'000'000LL}, "9000000000"},
        {"%w", {LLONG_MIN}, "-9223372036854775808"},
        {"%d", {INT_MIN}, "-2147483648"},
        {"%c%c", {'A', 0x142}, "AB"},
        {"%05s|%-3c|%3%", {"ab", 'z'}, "000ab|z  |  %"},
        {"%*d|%-*d|%*d", {4, 1, 3, 2, -3, 3}, "   1|2  |3  "},
        {"%.*s|%.*s", {2, "abc", -1, "abc"}, "ab|abc"},
        {"%s", {static_cast<const char*>(nullptr)}, "(null)"},
        {"%p %p %lp %.9lp %lp", {0xAB, 0x12345, 0x12345, 0x12, 0x1234}, "00AB 2345 1:2345 0000:0012 1234"},
        {"%Ld %ld", {-3, -3}, "-3 -3"},
        {"a\tb", {}, "a\tb"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatted(c.format, c.args), c.expected) << c.format;
}

// What one call hands to its sink, and its result.
struct Produced {
    int result = 0;
    std::string text;
};

// Unlike the buffer calls, which empty their text on a stop, this keeps the characters accepted
// before it, so a test can tell how far the output got.
Produced produced(std::string_view format, std::vector<FormatArg> args,
                  int limit = FORMAT_OUTPUT_LIMIT)
{
    Produced out;
    out.result = format_output(
        [&out](int c) {
            out.text.push_back(static_cast<char>(c));
            return c;
        },
        format, args, limit);
    return out;
}

TEST_F(FormattedOutputTest, WidthsAndPrecisionsFromArgumentsAreBoundedAsWrittenOnes)
{
    struct Case {
        const char* format;
        std::vector<FormatArg> args;
        std::string expected;
    };
    // One short of the field limit, so that these blanks and a single character fill the widest
    // field exactly.
    const std::string blanks(FORMAT_FIELD_LIMIT - 1, ' ');
    // A negative width argument means left alignment with its magnitude as width. INT_MIN is the
    // hard case, since its magnitude does not fit an int. A negative precision counts as none
    // given, so "abc" comes out whole. For %.*lp the colon takes one of the 40 places: 35 zeros,
    // the colon and 0012.
    const Case cases[] = {
        {"%99999999999d", {7}, blanks + "7"},
        {"%*d", {INT_MAX, 7}, blanks + "7"},
        {"%-*d|", {INT_MIN, 7}, "7" + blanks + "|"},
        {"%-*d|", {-INT_MAX, 7}, "7" + blanks + "|"},
        {"%*%", {INT_MAX}, blanks + "%"},
        {"%*.*s", {INT_MAX, INT_MAX, "abc"}, std::string(FORMAT_FIELD_LIMIT - 3, ' ') + "abc"},
        {"%.*s|%.*s", {INT_MAX, "abc", INT_MIN, "abc"}, "abc|abc"},
        {"%.*d", {INT_MAX, 7}, std::string(39, '0') + "7"},
        {"%.*lp", {INT_MAX, 0x12}, std::string(35, '0') + ":0012"},
    };
    for (const auto& c : cases) {
        const Produced out = produced(c.format, c.args);
        EXPECT_EQ(out.result, static_cast<int>(c.expected.size())) << c.format;
        // Compared whole but not printed: a million blanks would bury the message.
        EXPECT_TRUE(out.text == c.expected) << c.format;
    }

    int handed = 0;
    const auto counting = [&handed](int c) {
        ++handed;
        return c;
    };
    // The first field gives 1,000,000 characters and the second the 40 digits that precision is
    // held to. Counting in the sink avoids storing them.
    const int result =
        format_output_wide(counting, u"%*d%.*d", format_args(INT_MAX, 7, INT_MAX, 7));
    EXPECT_EQ(result, FORMAT_FIELD_LIMIT + 40);
    EXPECT_EQ(handed, result);
}

TEST_F(FormattedOutputTest, OutputStopsBeforePassingTheLimit)
{
    struct Case {
        std::string format;
        int limit;
        int result;
        std::size_t handed;
    };
    // Each piece is a '%' in a field of 999,999, so three make 2,999,997 characters. That is the
    // exact limit of the first case and one too many for the second.
    std::string three_fields;
    for (int i = 0; i < 3; ++i)
        three_fields += "%999999%";
    // The limit can fall inside padding: "ab%5%" needs seven characters, so with a limit of 4 the
    // letters and two blanks are handed over before the stop. A negative limit acts like zero.
    const Case cases[] = {
        {three_fields, 2'999'997, 2'999'997, 2'999'997},
        {three_fields, 2'999'996, -1, 2'999'996},
        {"abc", 3, 3, 3},
        {"abcdef", 3, -1, 3},
        {"ab%5%", 4, -1, 4},
        {"", 0, 0, 0},
        {"a", 0, -1, 0},
        {"a", -5, -1, 0},
    };
    for (const auto& c : cases) {
        const Produced out = produced(c.format, {}, c.limit);
        EXPECT_EQ(out.result, c.result) << c.format.substr(0, 16) << " limit " << c.limit;
        EXPECT_EQ(out.text.size(), c.handed) << c.format.substr(0, 16) << " limit " << c.limit;
    }
}

TEST_F(FormattedOutputTest, ResetDropsPendingConsoleText)
{
    // Text left pending by a call that never reached its flush.
    console_sink('x');
    // The narrow and wide sinks are both given a character, because the reset has to clear text
    // pending from either. If one survived, the flushes below would draw it in row 0 and move the
    // cursor.
    console_sink_wide(u'y');
    reset_formatted_output();
    flush_console_text();
    flush_console_text_wide();
    EXPECT_EQ(dev.row_text(0), "");
    EXPECT_EQ(cursor_col, 0);
}

TEST_F(FormattedOutputTest, UnknownDirectivesAndMissingArgumentsStop)
{
    // The letters f, i, o and e are outside the directive set, "%5" ends before its letter, and
    // "%d" has no argument. The buffer must lose both its old content and the "ab" formatted
    // before the stop.
    for (const char* format : {"ab%f", "ab%i", "ab%o", "ab%e", "ab%5", "ab%d"}) {
        std::string out = "old";
        EXPECT_EQ(format_to_buffer(out, 100, format), 0) << format;
        EXPECT_EQ(out, "") << format;
    }
    EXPECT_EQ(format_output([](int c) { return c; }, "xy%f", {}), -1);
    std::string out;
    EXPECT_EQ(format_to_buffer(out, 100, "%s", 5), 0);  // a number where a text belongs
    EXPECT_EQ(format_to_buffer(out, 100, "%d", "five"), 0);
}

TEST_F(FormattedOutputTest, BufferKeepsWithinItsCapacity)
{
    std::string out;
    // Running out of room is not a stop: the eight characters of "abc-1234" are cut to five and
    // the result is 5, not 0.
    EXPECT_EQ(format_to_buffer(out, 6, "%s-%d", "abc", 1234), 5);
    EXPECT_EQ(out, "abc-1");
    std::u16string wide;
    EXPECT_EQ(format_to_buffer_wide(wide, 4, u"%s!", u"\u00e9t\u00e9"), 3);
    EXPECT_EQ(wide, u"\u00e9t\u00e9");
}

TEST_F(FormattedOutputTest, ConsoleControlCharacters)
{
    set_colour(0x07);
    // The literal is split because d, e and f are hex digits and would otherwise be read as part
    // of the \x0c escape.
    EXPECT_EQ(cprintf("abc\x0c" "def"), 7);  // the control character counts too
    EXPECT_EQ(dev.row_text(0), "abcdef");
    EXPECT_EQ(dev.row_text(1), "");

    // The %h argument is row * 256 + column, here row 2, column 0. \x02 turns 0x07 into the bright
    // 0x0F until \x01, and \x04 selects the alternate colour until \x05.
    cprintf("%h\x02X\x01Y\x04Z\x05W", 2 * 256);
    EXPECT_EQ(dev.row_text(2), "XYZW");
    EXPECT_EQ(dev.attr_at(0, 2), 0x0F);
    EXPECT_EQ(dev.attr_at(1, 2), 0x07);
    EXPECT_EQ(dev.attr_at(2, 2), colour_entry_caret);
    EXPECT_EQ(dev.attr_at(3, 2), 0x07);

    // The colour given to %n outlasts the call: text_colour still holds 0x1F afterwards.
    cprintf("%h%nhello", 3 * 256 + 5, 0x1F);
    EXPECT_EQ(dev.row_text(3), "     hello");
    EXPECT_EQ(dev.attr_at(5, 3), 0x1F);
    EXPECT_EQ(text_colour, 0x1F);

    cprintf("%ha\tb", 4 * 256);
    EXPECT_EQ(dev.row_text(4), "ab");  // tabs are not shown on the console

    // The second %h goes back to the start of the row, so "ab" covers only the first two x's; \x06
    // has to clear the rest.
    cprintf("%hxxxxxxxx%hab\x06", 5 * 256, 5 * 256);
    EXPECT_EQ(dev.row_text(5), "ab");

    cprintf("\x0b");
    EXPECT_EQ(dev.cursor().size, 100);
    cprintf("%h\x0e\x0f", 6 * 256 + 9);
    EXPECT_EQ(dev.cursor().size, 99);
    EXPECT_EQ(dev.cursor().col, 9);
    EXPECT_EQ(dev.cursor().row, 6);
}

TEST_F(FormattedOutputTest, CursorPositionsOutsideTheAreaStop)
{
    // Column 80 is one past the last column, 79. The "ok" before it still appears, because pending
    // text is written when %h is reached.
    EXPECT_EQ(cprintf("ok%hno", 24 * 256 + 80), -1);
    EXPECT_EQ(dev.row_text(0), "ok");
    // The last cell of the area is still valid. The result is 1 because %h itself adds nothing to
    // the count.
    EXPECT_EQ(cprintf("%hZ", 24 * 256 + 79), 1);
    EXPECT_EQ(dev.row_text(24).size(), 80u);
    EXPECT_EQ(dev.row_text(24).back(), 'Z');
    // A bad directive ends the call with -1, yet the text before it is still written to the
    // screen.
    EXPECT_EQ(cprintf("%hpartial%f rest", 10 * 256), -1);
    EXPECT_EQ(dev.row_text(10), "partial");
}

TEST_F(FormattedOutputTest, LongConsoleTextIsWrittenInRuns)
{
    // Ten characters more than the pending text holds, so part of it must be written in mid-call
    // and the remainder at the end, while the result counts all of them.
    const std::string text(CONSOLE_TEXT_LIMIT + 10, 'q');
    set_cursor(0, 0);
    EXPECT_EQ(cprintf("%s", text), static_cast<int>(text.size()));
    // 3013 characters wrap over 37 full rows and stay on the last row once they reach it.
    for (int row = 0; row < 25; ++row)
        EXPECT_EQ(dev.row_text(row), std::string(80, 'q')) << row;
}

TEST_F(FormattedOutputTest, FilesReceiveTextAndStopOnAFailedWrite)
{
    testing::TempFolder folder;
    auto stream = plat::fs::fopen(folder / "out.txt", "w");
    // The count is taken before the newline becomes \r\n in the file: 5 + 1 + 2 + 9 + 1 = 18,
    // though 19 bytes are stored. The tab, dropped on the console, is kept here.
    EXPECT_EQ(format_to_file(stream, "%5d\t; %s\n", 243, "A - menus"), 18);
    ASSERT_TRUE(stream.close());
    EXPECT_EQ(folder.read("out.txt"), "  243\t; A - menus\r\n");

    auto read_only = plat::fs::fopen(folder / "out.txt", "r");
    EXPECT_EQ(format_to_file(read_only, "abc"), -1);
}

TEST(NumberTextTest, TextToInt64)
{
    struct Case {
        const char* text;
        std::int64_t value;
    };
    // A leading '+' is not accepted and ends the number at once, giving 0. The smallest value has
    // a magnitude one above LLONG_MAX, so it must come out exact and not saturate one short.
    const Case cases[] = {
        {"-12x", -12},
        {"x12", 0},
        {"+5", 0},
        {"-", 0},
        {"007", 7},
        {"9223372036854775807", LLONG_MAX},
        {"9223372036854775808", LLONG_MAX},
        {"99999999999999999999999", LLONG_MAX},
        {"-9223372036854775808", LLONG_MIN},
        {"-99999999999999999999999", LLONG_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text_to_int64(c.text), c.value) << c.text;
}

TEST(NumberTextTest, Int64ToText)
{
    EXPECT_EQ(int64_to_text(0), "0");
    EXPECT_EQ(int64_to_text(-45), "-45");
    // This value has no positive counterpart in 64 bits, so its digits cannot be had by simply
    // negating it.
    EXPECT_EQ(int64_to_text(LLONG_MIN), "-9223372036854775808");
    EXPECT_EQ(int64_to_text(LLONG_MAX), "9223372036854775807");
}

}  // namespace
}  // namespace veldor

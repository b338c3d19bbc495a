/*
 * Runs one table with rows of the supported kinds through the writer and the reader, and tries the
 * text helpers on their own. The fixture owns the variables and rows() builds a table pointing
 * into them, so a test sets v, writes or reads a file in a temporary folder and looks at v
 * afterwards. Tests that provoke a message type a key beforehand, because the array and list
 * readers wait for one.
 */
#include "indexdata/option_text_file.h"

#include "console_fixture.h"
#include "platform/console_device.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

namespace veldor {
namespace {

// Has 19 digits, more than the 14 of a range column, so the PAGES row also shows a line whose tail
// is pushed to the right.
constexpr std::int64_t largest_number = std::numeric_limits<std::int64_t>::max();

// One variable of every kind a table can describe.
struct Variables {
    std::string version = "1.00 test";
    std::string label = "label";
    std::string tiny = "ab";
    std::uint8_t byte = 7;
    std::int16_t flag = 1;
    std::int16_t wide_range = 3;
    // Unsigned, so that OPTION_SHORT is tried with both kinds of 16-bit variable.
    std::uint16_t length = 300;
    std::int32_t interval = 60;
    std::int32_t count = 10;
    // Too large for 32 bits, so a cut on the way out or in would show.
    std::int64_t pages = 123456789012;
    // Two full lines of 16 values in the file.
    std::array<std::uint8_t, 32> table{};
    // Room for four characters and the terminator.
    std::array<std::uint16_t, 5> keys{};
    // The index of the last item, so 1 goes with the two texts below.
    std::int16_t list_count = 1;
    std::vector<std::string> list{"first", "second"};
};

class OptionTextFileTest : public testing::ConsoleTest {
protected:
    OptionTextFileTest()
    {
        // The products pass 255 near the end, which gives the table small values again: 29 * 9 =
        // 261 is stored as 5, and 31 * 9 = 279 as 17 hexadecimal.
        for (std::size_t i = 0; i < v.table.size(); ++i)
            v.table[i] = static_cast<std::uint8_t>(i * 9);
        v.keys = {0x41, 0xe000, 0, 0, 0};
    }

    // The rows hold addresses of members of v. Assigning a fresh Variables to v keeps those
    // addresses, so a table built earlier goes on describing the new values. The last row has a
    // type code that neither the writer nor the reader handles.
    std::array<OptionDef, 14> rows()
    {
        return {{
            {"TEST_DEF", 0, "version", 20, &v.version},
            {"LABEL", 0, "a label", 80, &v.label},
            {"TINY", 0, "size ten", 10, &v.tiny},
            {"BYTE_VALUE", 5, "a byte", OPTION_BYTE, &v.byte, 0, 200},
            {"FLAG", 1, "If 1 on", OPTION_SHORT, &v.flag, 0, 1},
            {"WIDE_RANGE", 0, "any short", OPTION_SHORT, &v.wide_range, 0, 32767},
            {"LENGTH", 300, "length", OPTION_SHORT, &v.length, 17, 3005},
            {"INTERVAL", 0, "Interval between auto saves", OPTION_LONG, &v.interval, 0, 2147483647},
            {"COUNT", 4, "count", OPTION_INT, &v.count, 1, 200},
            {"PAGES", 0, "pages", OPTION_INT64, &v.pages, 0, largest_number},
            {"TABLE", 0, "a table", OPTION_HEX_ARRAY, v.table.data(), 0, 32},
            {"KEYS", 0, "keys", OPTION_WIDE_STRING, v.keys.data(), 0, 5},
            {"LIST", 0, "a list", OPTION_STRING_LIST, &v.list_count, 0, 3, &v.list},
            {"SPARE", 0, "unused kind", -8, &v.flag, 0, 1},
        }};
    }

    // Reads `text` (after a description line) through the test table.
    void read(const std::string& text)
    {
        // The reader uses up the first line as the description, so without the one put in front
        // the line under test would never reach a variable.
        folder.write("in.op9", "; read test\r\n" + text);
        auto stream = plat::fs::fopen(folder / "in.op9", "rb");
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(stream);
        auto table = rows();
        EXPECT_EQ(option_def_read(stream, table, description, 255), 0);
        EXPECT_FALSE(stream.is_open());
    }

    testing::TempFolder folder;
    Variables v;
    std::string description;
};

TEST_F(OptionTextFileTest, WritesTheFileByteForByte)
{
    auto table = rows();
    // One character for each form of escape: double quotes and a backslash get a backslash in
    // front, and character 1 becomes \001.
    v.label = "say \"hi\"\\\x01";
    ASSERT_EQ(option_def_write(folder / "out.op9", table, "Test file"), 0);
    // The writer puts plain newlines, while the file is expected to hold CR LF, so the change has
    // to come from the stream.
    const std::string header =
        "; Test file\r\n"
        "; This is an editable ASCII file of the printing layout options.  Lines\r\n"
        "; beginning with ; are comments and are not loaded by VELDOR.  The other\r\n"
        "; lines define the various options.  The first word, in capitals\r\n"
        "; is a mnemonic to describe the option.  At the end of the line there is\r\n"
        "; normally a ; followed by a comment to describe the option.  In between\r\n"
        "; are the values - either a number or a string enclosed in double quotes.\r\n"
        "; If you need non-standard ASCII characters in the string they should be\r\n"
        "; as a backslash followed by 3 digit decimal ASCII code.  Double quotes\r\n"
        "; in strings should be entered as \\034 or \\\"\r\n"
        "; wide strings (unicode) are sav ed as a sequence of 4 digit hexadecimal numbers\r\n"
        ";\r\n"
        "; When one of these files is loaded only the named items are\r\n"
        "; changed.  Thus if you delete all the lines except for one,\r\n"
        "; only this one will be loaded and all the rest will be unchanged.\r\n"
        "; * Items whose desciption starts with and asterisk should not be modified in this file;\r\n"
        "; MNEMONIC                          VALUE                                "
        "MIN ALLOWED    MAX ALLOWED      DESCRIPTION \r\n"
        "; " + std::string(114, '-') + "\r\n";
    // There is no line for SPARE, as its type has no value text. TABLE and LIST show 0 in the
    // value column, with their contents on the lines after it.
    const std::string body =
        "TEST_DEF                            \"1.00 test\"                          "
        "0              0               ;version\r\n"
        "LABEL                               \"say \\\"hi\\\"\\\\\\001\"                   "
        "0              0               ;a label\r\n"
        "TINY                                \"ab\"                                 "
        "0              0               ;size ten\r\n"
        "BYTE_VALUE                          7                                    "
        "0              200             ;a byte\r\n"
        "FLAG                                1                                    "
        "0              1               ;If 1 on\r\n"
        "WIDE_RANGE                          3                                    "
        "0              32767           ;any short\r\n"
        "LENGTH                              300                                  "
        "17             3005            ;length\r\n"
        "INTERVAL                            60                                   "
        "0              2147483647      ;Interval between auto saves\r\n"
        "COUNT                               10                                   "
        "1              200             ;count\r\n"
        "PAGES                               123456789012                         "
        "0              9223372036854775807  ;pages\r\n"
        "TABLE                               0                                    "
        "0              32              ;a table\r\n"
        "; Character array of 32 hexadecimal characters - 16 per line\r\n"
        "   0,   9,  12,  1b,  24,  2d,  36,  3f,  48,  51,  5a,  63,  6c,  75,  7e,  87,\r\n"
        "  90,  99,  a2,  ab,  b4,  bd,  c6,  cf,  d8,  e1,  ea,  f3,  fc,   5,   e,  17,\r\n"
        "; End of array\r\n"
        "KEYS                                0041e000                             "
        "0              5               ;keys\r\n"
        "LIST                                0                                    "
        "0              3               ;a list\r\n"
        "first\r\n"
        "second\r\n"
        "; End of list LIST\r\n";
    const std::string written = folder.read("out.op9");
    EXPECT_EQ(written.substr(0, header.size()), header);
    // substr throws when its start lies past the end, so the minimum lets a file that came out too
    // short fail as a comparison instead.
    EXPECT_EQ(written.substr(std::min(header.size(), written.size())), body);
    // The column line places its headings at fixed columns.
    const std::size_t column_line = header.find("; MNEMONIC");
    // These columns are the ones write_row produces: the key's 35 and a blank make 36, and the
    // value's 35 with two blanks make 73.
    EXPECT_EQ(header.find("VALUE", column_line) - column_line, 36u);
    EXPECT_EQ(header.find("MIN ALLOWED") - column_line, 73u);
    EXPECT_EQ(header.find("MAX ALLOWED") - column_line, 88u);
    EXPECT_EQ(header.find("DESCRIPTION") - column_line, 105u);
    // 105 and the twelve characters of the last heading, which ends in a blank.
    EXPECT_EQ(header.find('\r', column_line) - column_line, 117u);
}

TEST_F(OptionTextFileTest, WrittenTablesReadBackWhole)
{
    // Mixes escaped and plain characters: 1f is written as \031 and 7f as \127, while e9 goes out
    // as it is.
    v.label = std::string("q\"b\\s\x1f\x7f\xe9", 8);
    v.byte = 199;
    v.length = 3003;
    v.pages = largest_number;
    v.keys = {0xffff, 0x0001, 0x1234, 0, 0};
    // Has to agree with the three texts below, since the writer goes by the count and not by the
    // size of the list.
    v.list_count = 2;
    v.list = {"one", "two", "three"};
    auto table = rows();
    ASSERT_EQ(option_def_write(folder / "round.op9", table, "Round trip"), 0);
    const Variables written = v;
    // Wipes the variables so that a value matching later must have come from the file. The table
    // still points at them.
    v = Variables{};
    v.list = {};
    // The file does not carry the count, as the LIST line holds just a 0, so it is set again
    // before reading. Left at 1, it would bring back two of the three texts.
    v.list_count = 2;
    auto stream = plat::fs::fopen(folder / "round.op9", "rb");
    option_def_read(stream, table, description, 255);
    EXPECT_EQ(description, "Round trip");
    EXPECT_EQ(v.label, written.label);
    EXPECT_EQ(v.byte, 199);
    EXPECT_EQ(v.length, 3003);
    EXPECT_EQ(v.pages, largest_number);
    EXPECT_EQ(v.table, written.table);
    EXPECT_EQ(v.keys, written.keys);
    EXPECT_EQ(v.list, written.list);
}

TEST_F(OptionTextFileTest, ReaderQuirks)
{
    // One key line and the values six variables should have after it. Values a line should not
    // touch are the initial ones from Variables, so each case also shows that its neighbours stay
    // as they were.
    struct Case {
        const char* what;
        std::string line;
        std::int16_t flag, wide_range;
        std::int32_t interval, count;
        std::string tiny, label;
    };
    // Some cases worked out: 70000 - 65536 = 4464 is within 0 to 32767 and is kept. COUNT 0 tells
    // three outcomes apart, as the variable starts at 10, the lower limit is 1 and the default is
    // 4. A text row of type 10 takes nine characters, because the terminator needs the tenth byte.
    const Case cases[] = {
        {"a sign is not a digit", "INTERVAL -5", 1, 3, 60, 10, "ab", "label"},
        {"digits up to the first other character", "INTERVAL 5x", 1, 3, 5, 10, "ab", "label"},
        {"out of range takes the default, not the limit", "FLAG 7", 1, 3, 60, 10, "ab", "label"},
        {"cut to 16 bits before the range check", "WIDE_RANGE 70000", 1, 4464, 60, 10, "ab",
         "label"},
        {"32-bit numbers stop at the largest", "INTERVAL 99999999999", 1, 3, 2147483647, 10, "ab",
         "label"},
        {"0 below the range gives the default", "COUNT 0", 1, 3, 60, 4, "ab", "label"},
        {"nine characters fit ten bytes", "TINY \"123456789\"", 1, 3, 60, 10, "123456789",
         "label"},
        {"ten characters do not", "TINY \"1234567890\"", 1, 3, 60, 10, "ab", "label"},
        {"decimal code", "LABEL \"\\065BC\"", 1, 3, 60, 10, "ab", "ABC"},
        {"escaped backslash and quote", "LABEL \"\\\\\\\"\"", 1, 3, 60, 10, "ab", "\\\""},
        {"an unclosed text is ignored", "LABEL \"open", 1, 3, 60, 10, "ab", "label"},
        {"what follows the closing quote is ignored", "LABEL \"x\" tail", 1, 3, 60, 10, "ab",
         "x"},
        {"an indented comment", "  ; FLAG 0", 1, 3, 60, 10, "ab", "label"},
        {"a key alone", "FLAG", 1, 3, 60, 10, "ab", "label"},
        {"a value starting a comment", "FLAG ;0", 1, 3, 60, 10, "ab", "label"},
        {"a tab runs key and value together", "FLAG\t0", 1, 3, 60, 10, "ab", "label"},
        {"keys are case-sensitive", "flag 0", 1, 3, 60, 10, "ab", "label"},
        {"a key of more than 49 characters", std::string(50, 'F') + " 0", 1, 3, 60, 10, "ab",
         "label"},
        {"blanks before the value", "FLAG      0", 0, 3, 60, 10, "ab", "label"},
        {"a row of an unused kind is skipped", "SPARE 0", 1, 3, 60, 10, "ab", "label"},
    };
    for (const Case& c : cases) {
        // Each case starts from the initial values, or a number stored by the one before would
        // show up as a difference.
        v = Variables{};
        read(c.line + "\r\n");
        EXPECT_EQ(v.flag, c.flag) << c.what;
        EXPECT_EQ(v.wide_range, c.wide_range) << c.what;
        EXPECT_EQ(v.interval, c.interval) << c.what;
        EXPECT_EQ(v.count, c.count) << c.what;
        EXPECT_EQ(v.tiny, c.tiny) << c.what;
        EXPECT_EQ(v.label, c.label) << c.what;
        EXPECT_EQ(description, "read test") << c.what;
    }
}

TEST_F(OptionTextFileTest, OneKeyLineChangesOneVariable)
{
    // The line has no line end, so this also covers a last line closed by the end of the file.
    read("BYTE_VALUE 9");
    Variables expected;
    EXPECT_EQ(v.byte, 9);
    v.byte = expected.byte;
    EXPECT_EQ(v.version, expected.version);
    EXPECT_EQ(v.flag, expected.flag);
    EXPECT_EQ(v.pages, expected.pages);
    EXPECT_EQ(v.list, expected.list);
}

TEST_F(OptionTextFileTest, FirstLineIsTheDescriptionCutToItsBuffer)
{
    // The blank lines in front are skipped, and the 300 characters are cut to 254, as a size of
    // 255 counts the terminator. FLAG on the next line is still read, which shows that the cut
    // loses nothing after the description.
    folder.write("d.op9", "\r\n\r\n" + std::string(300, 'd') + "\r\nFLAG 0\r\n");
    auto stream = plat::fs::fopen(folder / "d.op9", "rb");
    auto table = rows();
    option_def_read(stream, table, description, 255);
    EXPECT_EQ(description, std::string(254, 'd'));
    EXPECT_EQ(v.flag, 0);
    // A file that begins with a key line loses it to the description. The flag is put back to 1
    // first, so a 0 would show that the line had been used as a setting.
    folder.write("k.op9", "FLAG 0\r\n");
    v.flag = 1;
    stream = plat::fs::fopen(folder / "k.op9", "rb");
    option_def_read(stream, table, description, 255);
    EXPECT_EQ(description, "FLAG 0");
    EXPECT_EQ(v.flag, 1);
}

TEST_F(OptionTextFileTest, WideTextsEndingTheLineOrEmpty)
{
    // The value runs to the end of the line, with no blank to stop at.
    read("KEYS 00410042");
    EXPECT_EQ(v.keys, (std::array<std::uint16_t, 5>{0x41, 0x42, 0, 0, 0}));
    // The form the writer gives an empty text, with the range columns and the comment after it,
    // which must not be read as further groups.
    read("KEYS 0000                 0      5  ;keys");
    EXPECT_EQ(v.keys[0], 0);
    // More characters than the variable holds: cut, and still terminated.
    read("KEYS 00010002000300040005000600070008");
    // Eight groups meet five elements: four are stored and the fifth becomes the terminator.
    EXPECT_EQ(v.keys, (std::array<std::uint16_t, 5>{1, 2, 3, 4, 0}));
}

TEST_F(OptionTextFileTest, SixtyFourBitNumbersStopAtTheLargest)
{
    // The 23 digits stop at the 64-bit limit, which is also the row's maximum, so the range check
    // passes and the default of 0 is not used.
    read("PAGES 99999999999999999999999");
    EXPECT_EQ(v.pages, largest_number);
}

TEST_F(OptionTextFileTest, ShortHexArrayLinesStopTheArray)
{
    struct Case {
        const char* what;
        std::string lines;
        const char* message;
        // How many bytes are stored before the reading stops. The input counts up from 1, so byte
        // i should hold i + 1.
        int bytes_read;
    };
    // In the second case the 3 is stored before its missing comma is noticed, hence three bytes
    // and not two. In the third the comment line is skipped and 16 values are stored; the table
    // wants 32, so the next line is asked for and the file has ended.
    const Case cases[] = {
        {"a short line", "1,2,3,\r\n", "Error loading array - end of file", 3},
        {"no comma", "1,2,3 4,\r\n", "Error loading array - no comma", 3},
        {"end of file after one line", "; c\r\n 1, 2, 3, 4, 5, 6, 7, 8, 9, a, b, c, d, e, f,10,\r\n",
         "Error loading array - end of file", 16},
    };
    for (const Case& c : cases) {
        // A value that none of the inputs contains, so bytes the reader did not reach can be
        // recognised.
        v.table.fill(0xEE);
        // Typed before the reading starts, because the message waits for a key inside read().
        dev.type("x");
        read("TABLE 0\r\n" + c.lines);
        EXPECT_TRUE(screen_shows(c.message)) << c.what;
        for (int i = 0; i < 32; ++i)
            EXPECT_EQ(v.table[static_cast<std::size_t>(i)], i < c.bytes_read ? i + 1 : 0xEE)
                << c.what << " byte " << i;
        console_init();
    }
}

TEST_F(OptionTextFileTest, StringListsCheckTheirCount)
{
    // Above the row's maximum of 3, so the list is refused before any line is read. The lines a
    // and b then pass through the main loop, which ignores them for having no value.
    v.list_count = 4;
    dev.type("x");
    read("LIST 0\r\na\r\nb\r\n");
    EXPECT_TRUE(screen_shows("Corrupt definition file - cant read"));
    EXPECT_EQ(v.list, (std::vector<std::string>{"first", "second"}));
    // Allowed, but it asks for three lines and the file has two. Both are stored before the end of
    // the file is noticed, so they replace the old texts.
    v.list_count = 2;
    dev.type("x");
    read("LIST 0\r\na\r\nb\r\n");
    EXPECT_TRUE(screen_shows("Error reading definition file"));
    EXPECT_EQ(v.list, (std::vector<std::string>{"a", "b"}));
}

TEST(OptionDefHelpers, QuoteAndUnquote)
{
    // The length is given so that the string is taken as exactly six characters. The newline is
    // written as \010 in decimal, 7f as \127, and ff stays a plain byte.
    EXPECT_EQ(quote_string(std::string("a\"\\\n\x7f\xff", 6)), "\"a\\\"\\\\\\010\\127\xff\"");
    std::string out;
    // Returns the decoded length of 6, not the length of the quoted text.
    EXPECT_EQ(unquote_string("\"a\\\"\\\\\\010\\127\xff\"", out), 6);
    EXPECT_EQ(out, std::string("a\"\\\n\x7f\xff", 6));
    // Two ways to fail: no opening quote, and a text that ends right after a backslash, where
    // nothing is left to escape.
    EXPECT_EQ(unquote_string("abc", out), -1);
    EXPECT_EQ(unquote_string("\"abc\\", out), -1);
}

TEST(OptionDefHelpers, WideHex)
{
    const std::uint16_t text[] = {0xABCD, 0x0007, 0};
    // A maximum of 100 is far more than the array holds, so the terminator must end the text; with
    // 1 in the next check the maximum does.
    EXPECT_EQ(wide_to_hex(text, 100), "abcd0007");
    EXPECT_EQ(wide_to_hex(text, 1), "abcd");
    const std::uint16_t empty[] = {0};
    EXPECT_EQ(wide_to_hex(empty, 100), "0000");
    // Filled with 9 so that a terminator that was not written would show.
    std::array<std::uint16_t, 3> out{9, 9, 9};
    // The last group has two digits and is read as the number they make, 7, not filled up on the
    // right to 0700.
    EXPECT_EQ(hex_to_wide("abcd07", out.data(), 3), 0);
    EXPECT_EQ(out, (std::array<std::uint16_t, 3>{0xabcd, 0x07, 0}));
    // Three groups for an array with room for two and the terminator: the result is -1, but the
    // first two are stored and the text is closed.
    EXPECT_EQ(hex_to_wide("000100020003", out.data(), 3), -1);
    EXPECT_EQ(out, (std::array<std::uint16_t, 3>{1, 2, 0}));
}

}  // namespace
}  // namespace veldor

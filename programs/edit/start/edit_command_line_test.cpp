/*
 * Checks how command line arguments become an EditCommandLine, from the small parsers up to the
 * whole record. The first tests take key texts and the -M number alone; the later ones pass whole
 * argument lists, where letter case, repeated switches, ignored arguments and length limits
 * matter.
 */
#include "start/edit_command_line.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace veldor {
namespace {

TEST(ParseKeyString, TurnsCaretsAndBackslashesIntoKeys)
{
    struct Case {
        std::string text;
        std::u16string keys;
    };
    // For "^q" the capital Q is 81, less 64 gives 17, or 0x11. For "^1" 49 less 64 is -15, so the
    // pair gives no key, but the x behind it is still read.
    const Case cases[] = {
        {"abc", u"abc"},
        {"^M", u"\r"},           // Enter
        {"^q", u"\x11"},         // the quit key, the letter taken as a capital
        {"\\^", u"^"},           // a caret as itself
        {"\\\\x", u"\\x"},
        {"a^Mb", u"a\rb"},
        {"ab^", u"ab"},          // a caret at the end ends the text
        {"ab\\", u"ab"},
        {"^1x", u"x"},           // below '@' a caret gives no key
        {"^@x", u"x"},
        {"^[", u"\x1b"},
        {"^^", u"\x1e"},
        {"\xe9", u"\u00e9"},     // a byte of the code page keeps its value
        {"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse_key_string(c.text), c.keys) << c.text;
}

TEST(ParseKeyString, StopsAtTheLongestKeyText)
{
    EXPECT_EQ(parse_key_string(std::string(5000, 'x')).size(), KEY_STRING_MAX);
    std::string carets;
    for (int i = 0; i < 4000; ++i)
        carets += "^M";
    // The limit counts keys, not characters: the 3004 keys come from the first 6008 of 8000
    // characters.
    EXPECT_EQ(parse_key_string(carets), std::u16string(KEY_STRING_MAX, u'\r'));
}

TEST(MemoryBudget, IsTheNumberInThousandsWithinThe32BitRange)
{
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    // 2147483 times 1000 still fits below 2147483647, while 2147484 times 1000 does not and is
    // held there. The lower bound is that maximum negated, not the smallest 32-bit number.
    const std::pair<std::string, std::int32_t> cases[] = {
        {"2000", 2'000'000},  {"0", 0},        {"", 0},          {"x", 0},
        {"-1", -1000},        {"+5", 5000},    {"12ab", 12'000}, {"2147483", 2'147'483'000},
        {"2147484", most},    {"99999999999999999999", most},    {"-99999999999", -most},
    };
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(memory_budget_of(text), bytes) << text;
}

TEST(EditCommandLine, ReadsEachSwitch)
{
    // The lower-case -a, -l and -s check that case does not matter. The -E value is a backslash, a
    // caret and y, so the caret arrives as a key of its own.
    const EditCommandLine line = read_edit_command_line(
        {"-a", "-Bx^M", "-C5", "-D/data", "-E\\^y", "-K/books/b.vbk", "-l", "-M3000", "-N/books/ix",
         "-P/opt/veldor", "-s"});
    EXPECT_TRUE(line.automatic_sort_off);
    EXPECT_EQ(line.start_keys, u"x\r");
    EXPECT_EQ(line.country_code, 5);
    EXPECT_EQ(line.default_dir, "/data");
    EXPECT_EQ(line.end_keys, u"^y");
    EXPECT_EQ(line.backup_file, "/books/b.vbk");
    EXPECT_TRUE(line.option_l);
    EXPECT_EQ(line.memory_budget, 3'000'000);
    EXPECT_EQ(line.index_path, "/books/ix");
    EXPECT_EQ(line.program_dir, "/opt/veldor");
    EXPECT_TRUE(line.general_options);
}

TEST(EditCommandLine, LeavesOutWhatIsNoSwitchAndLetsLaterSwitchesWin)
{
    const EditCommandLine line = read_edit_command_line(
        {"book", "-", "-X", "-N/one", "-N/two", "-M5", "-M7", "-Cx", "-C", "-B", ""});
    EXPECT_EQ(line.index_path, "/two");
    EXPECT_EQ(line.memory_budget, 7000);
    EXPECT_FALSE(line.country_code);
    // This expects an empty text, not an unset optional: -B without a value still counts as given.
    EXPECT_EQ(line.start_keys, u"");
    EXPECT_FALSE(line.automatic_sort_off);
    EXPECT_FALSE(line.option_l);
    EXPECT_FALSE(line.general_options);
    EXPECT_FALSE(line.default_dir);
    EXPECT_TRUE(read_edit_command_line({}).index_path.empty());
}

TEST(EditCommandLine, CutsLongPathsAndEndKeys)
{
    const std::string long_path = "/" + std::string(400, 'p');
    const EditCommandLine line = read_edit_command_line(
        {"-N" + long_path, "-D" + long_path, "-P" + long_path, "-K" + long_path,
         "-E" + std::string(150, 'e')});
    for (const std::string* path : {&line.index_path, &*line.default_dir, &*line.program_dir,
                                    &line.backup_file})
        EXPECT_EQ(*path, long_path.substr(0, SWITCH_PATH_MAX));
    // The 150 keys are parsed first and then cut to the first 99.
    EXPECT_EQ(line.end_keys, std::u16string(END_KEYS_MAX, u'e'));
}

}  // namespace
}  // namespace veldor

/*
 * Checks the settings file from both sides, the exact bytes written and the values read back, then
 * the quoting helpers and the line measure. Files go to a temporary folder that default_dir is
 * pointed at, as read_ini_file looks there by itself. Keys come from a script: a message box takes
 * one queued key, and with none left the wait throws ScriptExhausted, which leaves the box on the
 * screen for screen_shows to find.
 */
#include "indexdata/ini_file.h"

#include "indexdata/folders.h"
#include "platform/key_layout.h"
#include "console_fixture.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

constexpr const char* INCOMPLETE_TEXT = "Can't load file";
constexpr const char* LINE_TOO_LONG_TEXT = "Line(s) in the backup file are too long";

class IniFileTest : public testing::ConsoleTest {
protected:
    // The body runs once all members are built, so folder exists here although it is declared
    // further down.
    IniFileTest() : ConsoleTest({100, 40}) { default_dir = folder.path().string(); }

    // The numbers play the caller's defaults: one that a read refuses or never reaches must still
    // be there afterwards. The name is emptied instead when only its own line is absent.
    struct Values {
        std::int16_t width = 90;
        std::int16_t height = 30;
        std::int16_t page = 850;
        std::int16_t font_size = 16;
        std::string name = "before";
        bool operator==(const Values&) const = default;
    };
    int read(Values& values)
    {
        return read_ini_file(values.width, values.height, values.page, values.font_size,
                             values.name);
    }

    testing::TempFolder folder;
};

TEST_F(IniFileTest, WrittenLineByLineFromTheCurrentSettings)
{
    console_resize(100, 40);
    code_page = 437;
    console_font_size = 20;
    write_ini_file(folder / "veldor.ini", "Consolas");
    EXPECT_EQ(folder.read("veldor.ini"),
              "; Veldor Version 9.10R046 initialization file\r\n"
              "; you can edit the numbers but do not change the order of the lines\r\n"
              "  100\t; console screen width\r\n"
              "   40\t; console screen height\r\n"
              "  437\t; active code page\r\n"
              "   20\t; font size\r\n"
              "Consolas\r\n"
              "; end of ini file\r\n");
    // Each default differs from what was written, so equality shows that all five values came from
    // the file.
    Values values;
    EXPECT_EQ(read(values), 1);
    EXPECT_EQ(values, (Values{100, 40, 437, 20, "Consolas"}));
}

TEST_F(IniFileTest, ValuesOutOfRangeKeepTheirVariables)
{
    struct Case {
        const char* what;
        const char* file;
        int result;
        Values after;
    };
    // The lower limits are 80, 25 and 437, and the font size runs from 6 to 36: a width of 60
    // leaves 90 in place, font sizes 40 and 5 both leave 16, while 80, 25 and 437 are just
    // accepted.
    const Case cases[] = {
        {"width 60 is refused, the rest taken", ";x\n;y\n60\n26\n1252\n18\nDejaVu Sans Mono\n", 1,
         {90, 26, 1252, 18, "DejaVu Sans Mono"}},
        {"font sizes 40 and 5 are refused", "120\n50\n437\n40\nConsolas\n", 1,
         {120, 50, 437, 16, "Consolas"}},
        {"", "120\n50\n437\n5\nConsolas\n", 1, {120, 50, 437, 16, "Consolas"}},
        {"the name line missing", "80\n25\n437\n12\n; end of ini file\n", 1,
         {80, 25, 437, 12, "Lucida Console"}},
        {"the font size line missing", "80\n25\n437\n", 1, {80, 25, 437, 16, ""}},
        {"the name line absent", "80\n25\n437\n12\n", 1, {80, 25, 437, 12, ""}},
        {"numbers with blanks and text after them", "  132\t; w\n 43 rows\n850\n 14\n\n", 1,
         {132, 43, 850, 14, ""}},
        {"comments are skipped only before the width", "100\n;30\n437\n", 1,
         {100, 30, 437, 16, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SCOPED_TRACE(c.file);
        reset_library_state();
        default_dir = folder.path().string();
        folder.write("veldor.ini", c.file);
        Values values;
        EXPECT_EQ(read(values), c.result);
        EXPECT_EQ(values, c.after);
    }
}

TEST_F(IniFileTest, AFileEndingBeforeTheCodePageIsReported)
{
    // The files run out at the code page, at the width after a comment, and at the very first
    // line.
    for (const char* file : {"; c\n100\n30\n", "; c\n", ""}) {
        SCOPED_TRACE(file);
        folder.write("veldor.ini", file);
        Values values;
        // The message waits for a key, which the script does not give.
        EXPECT_THROW(read(values), plat::con::ScriptExhausted);
        EXPECT_TRUE(screen_shows(INCOMPLETE_TEXT));
        // Wiped so that the next round cannot find the text of this one.
        clear_screen();
    }
}

TEST_F(IniFileTest, AMissingFileChangesNothingAndSaysNothing)
{
    // The missing file is noticed before the name is emptied, so even that stays.
    Values values;
    EXPECT_EQ(read(values), 0);
    EXPECT_EQ(values, Values{});
    EXPECT_FALSE(screen_shows("Error"));
}

TEST_F(IniFileTest, QuotesAddedAndStripped)
{
    EXPECT_EQ(add_quotes("/opt/veldor/vdfont.vdc"), "\"/opt/veldor/vdfont.vdc\"");
    EXPECT_EQ(add_quotes("\"-S16\""), "\"-S16\"");
    EXPECT_EQ(add_quotes(""), "\"\"");
    EXPECT_EQ(strip_quotes("\"a b\""), "a b");
    EXPECT_EQ(strip_quotes("\"a b"), "a b");  // only the leading one
    EXPECT_EQ(strip_quotes("a b\""), "a b\"");
    EXPECT_EQ(strip_quotes("\""), "");
}

TEST_F(IniFileTest, TheLongestLineOfAFile)
{
    folder.write("lines.txt", "short\r\n" + std::string(40, 'x') + "\n\nend");
    EXPECT_EQ(longest_file_line(folder / "lines.txt"), 40);
    folder.write("edge.txt", std::string(3003, 'z'));
    EXPECT_EQ(longest_file_line(folder / "edge.txt"), 3003);
    // Each failure is shown in a box that waits for a key.
    folder.write("long.txt", "a\n" + std::string(3004, 'y') + "\n");
    // One key for each box; the last call below finds none left, so it throws with its message
    // still shown.
    dev.key(plat::con::VK_ESCAPE);
    EXPECT_EQ(longest_file_line(folder / "long.txt"), -1);
    dev.key(plat::con::VK_ESCAPE);
    EXPECT_EQ(longest_file_line(folder / "missing.txt"), -1);
    EXPECT_THROW(longest_file_line(folder / "long.txt"), plat::con::ScriptExhausted);
    EXPECT_TRUE(screen_shows(LINE_TOO_LONG_TEXT));
}

}  // namespace
}  // namespace veldor

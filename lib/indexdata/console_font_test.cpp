#include "indexdata/console_font.h"

#include "console/key_reader.h"
#include "console/program_hooks.h"
#include "indexdata/folders.h"
#include "indexdata/ini_code_page_notice.h"
#include "indexdata/ini_file.h"
#include "console_fixture.h"
#include "platform/key_layout.h"
#include "screen_while_waiting.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace veldor {
namespace {

class ConsoleFontTest : public testing::ConsoleTest {
protected:
    ConsoleFontTest() : ConsoleTest({100, 40}) { default_dir = folder.path().string(); }
    testing::TempFolder folder;
};

TEST_F(ConsoleFontTest, TheScreenIsFittedToTheRowOfTheFontSize)
{
    struct Case {
        plat::con::Size largest;
        int size;
        int result;
        std::int16_t columns;
        std::int16_t rows;
    };
    // The terminal's cell taken as Lucida Console's 10 x 16: a largest screen of 160 x 50
    // cells is 1600 x 800 pixels.
    const Case cases[] = {
        {{160, 50}, 21, 0, 100, 40},  // no row of 21: 12 x 20 leaves 133 x 40
        {{160, 50}, 28, 1, 94, 28},   // 17 x 28 leaves 94 x 28
        {{160, 50}, 40, 1, 94, 28},   // above every row: the first lower one
        {{160, 50}, 5, 0, 100, 40},   // below every row: the smallest
        {{112, 50}, 28, -1, 100, 40}, // 65 columns would be too few: nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        dev.set_largest_window(c.largest);
        console_resize(100, 40);
        set_console_font(FONT_LUCIDA);
        EXPECT_EQ(fit_screen_to_font(c.size), c.result);
        EXPECT_EQ(screen_cols, c.columns);
        EXPECT_EQ(screen_rows, c.rows);
    }
    EXPECT_EQ(font_size_table[3].width, 12);
    EXPECT_EQ(font_size_table[14].height, 0);  // the end row
}

TEST_F(ConsoleFontTest, EachFaceHasItsOwnCells)
{
    dev.set_largest_window({200, 60});
    struct Case {
        const char* name;
        int type;
        FontSizeRow first;
    };
    const Case cases[] = {
        {"Lucida Console", FONT_LUCIDA, {17, 28, 2000 / 17, 960 / 28}},
        {"Consolas", FONT_CONSOLAS, {17, 36, 1600 / 17, 960 / 36}},
        {"DejaVu Sans Mono", FONT_DEJAVU, {19, 36, 1600 / 19, 960 / 36}},
        {"Courier New", FONT_OTHER, {17, 28, 2000 / 17, 960 / 28}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(font_type_of(c.name), c.type);
        set_console_font(c.type);
        EXPECT_EQ(font_size_table[0].width, c.first.width);
        EXPECT_EQ(font_size_table[0].height, c.first.height);
        EXPECT_EQ(font_size_table[0].columns, c.first.columns);
        EXPECT_EQ(font_size_table[0].rows, c.first.rows);
    }
}

// The font size too: the options show it, and a program that saves veldor.ini keeps it.
TEST_F(ConsoleFontTest, StartUpTakesTheScreenSizeCodePageAndFontSizeOfTheIniFile)
{
    dev.set_largest_window({200, 60});
    folder.write("veldor.ini", "; ini\n120\n50\n437\n18\nConsolas\n; end of ini file\n");
    std::string name;
    apply_console_font(name);
    EXPECT_EQ(name, "Consolas");
    EXPECT_EQ(screen_cols, 120);
    EXPECT_EQ(screen_rows, 50);
    EXPECT_EQ(code_page, 437);
    EXPECT_EQ(dev.output_code_page(), 437);
    EXPECT_EQ(console_font_size, 18);

    // A code page the screen cannot be written in is left alone.
    folder.write("veldor.ini", "100\n40\n1250\n");
    apply_console_font(name);
    EXPECT_EQ(code_page, 437);
    EXPECT_EQ(screen_cols, 100);
}

// veldor.ini may ask for a code page the programs do not run the console in (Windows 1252, which
// the console could show, or one it could not): the page in force stays, and the first program
// of a session says so, once, with the page it uses.
TEST_F(ConsoleFontTest, ACodePageTheConsoleIsNotRunInIsLeftUnusedAndSaidOnce)
{
    struct Case {
        int asked;
        int in_force;
        bool said;
    };
    for (const Case c : {Case{1252, 850, true}, Case{1250, 850, true}, Case{437, 437, false}}) {
        SCOPED_TRACE(c.asked);
        set_output_code_page(850);
        folder.write("veldor.ini", "100\n40\n" + std::to_string(c.asked) + "\n");
        std::string name;
        apply_console_font(name);
        EXPECT_EQ(code_page, c.in_force);
        EXPECT_EQ(dev.output_code_page(), c.in_force);
        testing::ScreenWhileWaiting waiting(dev);
        if (c.said)
            dev.idle(1000).key(plat::con::VK_RETURN);
        tell_unused_ini_code_page();
        EXPECT_EQ(waiting.shows("veldor.ini asks for code page " + std::to_string(c.asked) +
                                ", which VELDOR does not run in:"),
                  c.said);
        EXPECT_EQ(waiting.shows("Code page 850 is used"), c.said);
        // Said once: a second call waits for no key, which the script would lack.
        tell_unused_ini_code_page();
    }
}

// From a menu, the index is left for the font program with the code of the face in use.
TEST_F(ConsoleFontTest, AskingForAnotherFontLeavesTheIndexForTheFontProgram)
{
    static std::vector<int> codes;
    codes.clear();
    leave_index_for_font = [](int code) { codes.push_back(code); };
    const struct {
        const char* face;
        int mode;
        int code;
    } cases[] = {
        {"Lucida Console", 1, 22}, {"Consolas", 1, 23}, {"DejaVu Sans Mono", 1, 23},
        {"Courier New", 1, 22},    {"", 2, 24},         {"Consolas", 2, 25},
        {"DejaVu Sans Mono", 2, 25},
    };
    std::vector<int> expected;
    for (const auto& c : cases) {
        console_font_name = c.face;
        change_console_font(c.mode);
        expected.push_back(c.code);
    }
    EXPECT_EQ(codes, expected);
    // The launcher has no index to leave: nothing happens.
    leave_index_for_font = nullptr;
    fill_screen();
    const auto before = dev.text();
    change_console_font(2);
    EXPECT_EQ(dev.text(), before);
}

// At start the font program applies the size saved, with the folder and the face's type.
TEST_F(ConsoleFontTest, AtStartTheFontProgramAppliesTheSavedSize)
{
    program_dir = folder.path().string();
    folder.write("vdfont.vdc", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$0.log\"\n");
    std::filesystem::permissions(folder / "vdfont.vdc", std::filesystem::perms::owner_all);
    console_font_name = "Consolas";
    fill_screen();
    const auto before = dev.text();
    change_console_font(0);
    EXPECT_EQ(folder.read("vdfont.vdc.log"), "[-Q][-D" + default_dir + "][-C1]");
    EXPECT_EQ(dev.text(), before);
}

}  // namespace
}  // namespace veldor

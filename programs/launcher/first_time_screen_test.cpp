/*
 * Runs the whole first-time screen against an in-memory console and checks the cells, the keys
 * used up and the browser starts. Each test queues its keys before the call, because
 * first_time_startup_screen() returns only once the menu is left. Text is read after the call,
 * while the menu and the note, which are on screen only for a time, are read from copies taken
 * meanwhile. The fixture wraps the fake browser starter to take one such copy at each start, and
 * the tests share those copies through static storage.
 */
#include "first_time_screen.h"

#include "console/help_pages.h"
#include "console/screen.h"
#include "help_system_fake.h"
#include "indexdata/colours.h"
#include "indexdata/folders.h"
#include "keys_fixture.h"
#include "platform/key_layout.h"
#include "screen_while_waiting.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace veldor {
namespace {

using plat::con::MemoryDevice;
using plat::con::VK_DOWN;
using plat::con::VK_ESCAPE;
using plat::con::VK_RETURN;
using plat::con::VK_UP;
using Script = std::function<void(MemoryDevice&)>;

class FirstTimeScreenTest : public testing::KeysTest, public testing::HelpSystemFake {
protected:
    FirstTimeScreenTest()
    {
        default_dir = folder.path().string();
        program_dir = "/opt/veldor";
        // The screen as the browser starts, for the note shown meanwhile.
        watched() = &dev;
        // The starter in place must be kept before it is replaced. In the other order the wrapper
        // would find itself here and call itself without end.
        fake_spawner() = help_spawner;
        help_spawner = [](const std::string& program, const Args& args) {
            screens_at_start().push_back(watched()->text());
            return fake_spawner()(program, args);
        };
        // The list is static and outlives the fixture, so screens from an earlier test would
        // otherwise still be at its front.
        screens_at_start().clear();
    }

    // The wrapper captures nothing, so it reaches the device, the inner starter and the screens
    // through these static functions rather than through the fixture object.
    static MemoryDevice*& watched()
    {
        static MemoryDevice* device = nullptr;
        return device;
    }
    static decltype(help_spawner)& fake_spawner()
    {
        static decltype(help_spawner) spawner = nullptr;
        return spawner;
    }
    static std::vector<std::vector<std::string>>& screens_at_start()
    {
        static std::vector<std::vector<std::string>> screens;
        return screens;
    }

    testing::TempFolder folder;
};

TEST_F(FirstTimeScreenTest, TheScreenAsksAboutTheFontAndTheScreenSizeAndPosition)
{
    dev.key(VK_ESCAPE);
    first_time_startup_screen();
    const struct {
        int row;
        std::string text;
    } rows[] = {
        {1, "  VELDOR-8 FIRST TIME STARTUP SCREEN"},
        {3, "  Please read this screen carefully even if you you have used VELDOR-8 before"},
        {5, "1 If you can't see the whole Greek alphabet here:     "
            "αβγδεζηθικλμνξοπρςστυφχψω"},
        {6, "  you will need to change the font to lucida console to use unicode characters."},
        {7, "  You can only do this when VELDOR is NOT running."},
        {8, "  To change the font or font size:"},
        {9, "  Use the menu below to display the help file."},
        {10, "  Choose \"Continue, show this screen again\""},
        {11, "  Exit VELDOR and follow the instructions in the help file"},
        {12, "2 If you want to change the screen height and width (number of characters)"},
        {13, "  you need to do this from the VELDOR startup screen."},
        {14, "  See \"Changing the screen size\" below"},
        {15, "3 You can also set the default position of the VELDOR screen on startup."},
        {16, "  See \"Help for startup screen position\" below"},
        {17, "  Use arrow keys or mouse to select from the menu below ==>"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(dev.row_text(r.row), r.text) << "row " << r.row;
    // On a screen of 25 rows the menu's top border stands on row 18, so an empty row there also
    // shows that the box was taken away on return.
    for (const int row : {0, 2, 4, 18})
        EXPECT_EQ(dev.row_text(row), "") << "row " << row;

    // The Greek letters are wide cells, one a column, from column 54 to 78.
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(dev.cell_at(54 + i, 5).ch, static_cast<char16_t>(0x03B1 + i)) << i;
    EXPECT_EQ(dev.cell_at(79, 5).ch, u' ');

    // Point numbers and NOT bright; the text around them not.
    EXPECT_EQ(dev.attr_at(2, 1), colour_menu_inverted);
    // Column 2 of row 5 is the "I" after the point number, so it gives the plain text attribute.
    // The bright cells must differ from it by bit 0x08 alone.
    const std::uint16_t text = dev.attr_at(2, 5);
    EXPECT_EQ(text & 0x08, 0);
    for (const auto& [col, row] : {std::pair{0, 5}, {0, 12}, {0, 15}, {38, 7}, {40, 7}})
        EXPECT_EQ(dev.attr_at(col, row), text | 0x08) << col << "," << row;
    for (const auto& [col, row] : {std::pair{37, 7}, {41, 7}, {2, 12}})
        EXPECT_EQ(dev.attr_at(col, row), text) << col << "," << row;
}

// The menu stands at row 20 where the screen has room for it, else as low as it stays whole.
TEST_F(FirstTimeScreenTest, TheMenuOffersTheHelpPagesAndContinue)
{
    const std::vector<std::string> items = {"See help for changing font",
                                            "See help for changing screen size",
                                            "See help for startup screen position", "Continue"};
    // The expected rows follow min(20, rows - 2 - 4 items): 25 rows give min(20, 19) = 19, and 30
    // rows give min(20, 24) = 20.
    for (const auto& [rows, first_item_row] : {std::pair{25, 19}, {30, 20}}) {
        SCOPED_TRACE(rows);
        dev.set_largest_window({80, rows});
        console_resize(80, static_cast<std::int16_t>(rows));
        // The menu is closed by the time the call returns, so its rows come from the screen as it
        // stood during the idle time before Esc.
        testing::ScreenWhileWaiting seen(dev);
        dev.idle(1000).key(VK_ESCAPE);
        first_time_startup_screen();
        ASSERT_EQ(seen.text().size(), static_cast<std::size_t>(rows));
        const auto row = [&](int r) { return seen.text()[static_cast<std::size_t>(r)]; };
        EXPECT_TRUE(row(first_item_row - 1).starts_with(" ┌─"));
        // The offsets are bytes of UTF-8: " │" is 1 + 3 = 4 bytes, which places the item directly
        // after the left border.
        for (std::size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(row(first_item_row + static_cast<int>(i)).find(items[i]),
                      std::string(" │").size())
                << items[i];
        EXPECT_EQ(row(17), "  Use arrow keys or mouse to select from the menu below ==>");
    }
}

// Typing an item's hot letter takes it at once. The menu then runs again with that item
// highlighted, so Enter starts the browser a second time, and Esc leaves: two starts for each
// case.
TEST_F(FirstTimeScreenTest, EachHelpItemOpensItsPageAndIsHighlightedAgain)
{
    struct Case {
        char letter;
        std::string page;
    };
    const Case cases[] = {
        {'f', "veldor_installation_help.htm#Changing_the_font"},
        {'s', "intro_screen_help.htm#Changing_the_screen_size_"},
        {'p', "veldor_installation_help.htm#Positioning_the_VELDOR_window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // Both lists grow with every start, so they are emptied for each case. Otherwise the count
        // of 2 and the front screen would belong to the case before.
        spawned.clear();
        screens_at_start().clear();
        // Enter takes the item highlighted when the menu comes back: the same page again.
        dev.type(std::string(1, c.letter)).key(VK_RETURN).key(VK_ESCAPE);
        first_time_startup_screen();
        ASSERT_EQ(spawned.size(), 2u);
        for (const Args& args : spawned)
            EXPECT_EQ(args.back(), folder / "redirect.htm");
        // The anchor reaches the browser through the redirect page.
        EXPECT_NE(folder.read("redirect.htm").find("url=file:///opt/veldor/help/" + c.page),
                  std::string::npos);
        // Meanwhile a note says where the page may appear: its box from column 41 of row 20,
        // right of the menu's box (columns 1 to 38).
        const std::vector<std::string>& screen = screens_at_start().front();
        // A byte offset again: 4 for the space and border, 36 for the longest item, 5 for the
        // right border and two spaces, so 45 bytes for column 41.
        const std::size_t left = std::string(" │").size() + 36 + std::string("│  ").size();
        EXPECT_EQ(screen[20].find("┌───"), left);
        EXPECT_EQ(screen[21].find("│Please note that the help file may │"), left);
        EXPECT_EQ(screen[22].find("│appear behind the current window   │"), left);
        // Gone again once the browser is on its way.
        EXPECT_EQ(dev.row_text(20).find("Please note"), std::string::npos);
    }
}

// Up from the first item wraps round to Continue, and three Downs reach it as item 3, the first
// index without a help page.
TEST_F(FirstTimeScreenTest, ContinueOrEscReturnsWithoutHelp)
{
    const Script scripts[] = {
        [](MemoryDevice& d) { d.key(VK_ESCAPE); },
        [](MemoryDevice& d) { d.key(VK_UP).key(VK_RETURN); },
        [](MemoryDevice& d) { d.key(VK_DOWN).key(VK_DOWN).key(VK_DOWN).key(VK_RETURN); },
    };
    for (const Script& script : scripts) {
        script(dev);
        first_time_startup_screen();
        // Every key used, but the release of the last.
        EXPECT_EQ(dev.script_items(), 1u);
    }
    EXPECT_TRUE(spawned.empty());
}

}  // namespace
}  // namespace veldor

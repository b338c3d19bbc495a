/*
 * Drives the options menu with scripted keys on a console held in memory, then checks what the
 * menu leaves behind: the console's size, the argument list and veldor.ini. Keys are queued before
 * the menu starts, so a script must go on to the key that ends the menu. Idle time in a script
 * makes the menu wait, and the screen seen during that wait is what the text checks read.
 */
#include "startup_options.h"

#include "console/screen.h"
#include "indexdata/colours.h"
#include "indexdata/folders.h"
#include "indexdata/ini_file.h"
#include "keys_fixture.h"
#include "platform/key_layout.h"
#include "screen_while_waiting.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace veldor {
namespace {

using plat::con::MemoryDevice;
using plat::con::VK_ESCAPE;
using plat::con::VK_UP;
using Script = std::function<void(MemoryDevice&)>;

class StartupOptionsTest : public testing::KeysTest {
protected:
    StartupOptionsTest()
    {
        // The menu writes veldor.ini into default_dir, so this must point at the temporary folder
        // before a test runs the menu.
        default_dir = folder.path().string();
        // Larger than the least size of 80 by 25 in both directions, so the minimum changes
        // nothing unless a case starts from a smaller console.
        use_console({90, 30});
    }

    // Runs the menu on the keys `script` queues.
    void run(const Script& script)
    {
        script(dev);
        startup_options_menu(arguments);
    }

    // A console of `size`, whatever the least size the programs set themselves.
    void use_console(plat::con::Size size)
    {
        const plat::con::Size now = dev.buffer_size();
        // The window must lie inside the buffer at every step.
        dev.set_window(
            {0, 0, std::min(now.cols, size.cols) - 1, std::min(now.rows, size.rows) - 1});
        // From 90 x 30 to 90 x 20 the window has already been cut to 90 x 20, so the buffer can
        // shrink around it. When the console grows, the window can take its full size only after
        // the buffer has.
        dev.set_buffer_size(size);
        dev.set_window({0, 0, size.cols - 1, size.rows - 1});
        // Start-up widens the console only when more than 100 columns fit.
        dev.set_largest_window({100, 60});
        console_init();
        // From here on sizes up to 132 x 60 fit: the cases can ask for 120 columns, and 61 rows
        // are one too many.
        dev.set_largest_window({132, 60});
    }

    bool ini_written() const { return std::filesystem::exists(folder / "veldor.ini"); }

    testing::TempFolder folder;
    ComponentArguments arguments;
};

TEST_F(StartupOptionsTest, TheMenuListsTheOptionsUnderItsHeading)
{
    testing::ScreenWhileWaiting seen(dev);
    run([](MemoryDevice& d) { d.idle(1000).key(VK_ESCAPE); });
    EXPECT_EQ(dev.row_text(1), "         VELDOR STARTUP OPTIONS MENU");
    EXPECT_EQ(dev.attr_at(9, 1), colour_menu_inverted);
    const std::vector<std::string> items = {"Set screen width",        "Set screen height",
                                            "Turn off automatic sort", "Set Code Page",
                                            "Finished (save changes)",
                                            "Quit (don't save changes)"};
    // The six items stand in rows 3 to 8, so at least nine rows must have been seen before they
    // are indexed.
    ASSERT_GT(seen.text().size(), 8u);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string& row = seen.text()[3 + i];
        // Each item in its own row of the box, first characters in column 10.
        EXPECT_EQ(row.substr(0, 9), std::string(9, ' ')) << items[i];
        // find() counts bytes, not columns. Nine blanks and the border character, three bytes in
        // UTF-8, put the item at byte 12, which is column 10 on the screen.
        EXPECT_EQ(row.find(items[i]), 9 + std::string("│").size()) << items[i];
    }
}

TEST_F(StartupOptionsTest, SizeBoxesKeepTheMinimumAndResizeTheConsole)
{
    struct Case {
        const char* what;
        plat::con::Size before;
        char item;
        Script script;  // after the item's letter and a pause
        plat::con::Size after;
    };
    // In "100\n\n120\n" the first Enter confirms 100, the second runs the width item again because
    // it is still highlighted, and the third confirms 120. After the refused 61, Esc leaves the
    // box with the old height.
    const Case cases[] = {
        {"a new width", {90, 30}, 'w', [](MemoryDevice& d) { d.type("100\n"); }, {100, 30}},
        {"the width item is highlighted again", {90, 30}, 'w',
         [](MemoryDevice& d) { d.type("100\n\n120\n"); }, {120, 30}},
        {"a new height", {90, 30}, 'h', [](MemoryDevice& d) { d.type("40\n"); }, {90, 40}},
        {"too high is refused", {90, 30}, 'h',
         [](MemoryDevice& d) { d.type("61\n").key(VK_ESCAPE); }, {90, 30}},
        // A terminal smaller than the least size offers its own size, which is not taken.
        {"a narrow terminal", {70, 30}, 'w', [](MemoryDevice& d) { d.key(VK_ESCAPE); },
         {80, 30}},
        {"a short terminal", {90, 20}, 'h', [](MemoryDevice& d) { d.key(VK_ESCAPE); }, {90, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        use_console(c.before);
        // The consoles of 70 columns and 20 rows must really start that small, or their cases
        // would not show the minimum at work.
        ASSERT_EQ(screen_cols, c.before.cols);
        testing::ScreenWhileWaiting seen(dev);
        run([&](MemoryDevice& d) {
            // The letter opens the number box, and the idle time lets the screen be seen with the
            // box open before the case's own keys arrive.
            d.type(std::string(1, c.item)).idle(1000);
            c.script(d);
            // The number box is closed by now, so this Esc ends the menu.
            d.key(VK_ESCAPE);
        });
        // The box to the right of the menu, the question on its first inner row.
        const std::size_t row = c.item == 'w' ? 3 : 4;
        const char* question = c.item == 'w' ? "Enter the screen width (characters)"
                                             : "Enter the screen height (rows)";
        ASSERT_GT(seen.text().size(), row);
        EXPECT_NE(seen.text()[row].find(question), std::string::npos);
        EXPECT_EQ(screen_cols, c.after.cols);
        EXPECT_EQ(screen_rows, c.after.rows);
        // The device's own buffer must have changed, not just the size the program keeps for
        // itself.
        EXPECT_EQ(dev.buffer_size(), c.after);
    }
    // Each case ended the menu with Esc, which saves nothing even though sizes were changed.
    EXPECT_FALSE(ini_written());
}

TEST_F(StartupOptionsTest, EachYesToAutomaticSortingAppendsOneMoreA)
{
    struct Case {
        const char* keys;
        std::size_t switches;
    };
    // Enter runs the highlighted item: after an answer, the sort question again.
    const Case cases[] = {{"ayayq", 2}, {"ay\nyq", 2}, {"anq", 0}, {"ay\nnq", 1}};
    // In "ay\nnq" the sort item is answered with yes, Enter runs it again, no is the second answer
    // and q quits: one "-A".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // A new list for each case keeps the switches of earlier cases from adding up. The entry
        // put in first shows that "-A" goes behind what is already there.
        ComponentArguments fresh;
        fresh.append("-D/data");
        arguments = fresh;
        run([&](MemoryDevice& d) { d.type(c.keys); });
        EXPECT_EQ(arguments.count("-A"), c.switches);
        EXPECT_EQ(arguments.entries().front(), "-D/data");
    }
    testing::ScreenWhileWaiting seen(dev);
    // Esc answers the question here and not the menu, so q is still needed to quit. It counts as
    // no: the single "-A" below is left from the last case.
    run([](MemoryDevice& d) { d.type("a").idle(1000).key(VK_ESCAPE).type("q"); });
    EXPECT_TRUE(seen.shows("Turn Automatic Sorting Off?"));
    EXPECT_EQ(arguments.count("-A"), 1u);
}

TEST_F(StartupOptionsTest, FinishedSavesTheSettingsAndQuitKeepsOnlyTheSize)
{
    // The menu has no item for the font, so these two values must reach the file and come back
    // from it unchanged.
    console_font_name = "Lucida Console";
    console_font_size = 14;
    struct Case {
        const char* what;
        Script script;
        bool written;
        int cols;
        int page;  // the code page saved
    };
    // The code page chosen is last: it stays in force.
    const Case cases[] = {
        {"Finished", [](MemoryDevice& d) { d.type("w100\nf"); }, true, 100, 850},
        {"Quit", [](MemoryDevice& d) { d.type("w100\nq"); }, false, 100, 850},
        {"Esc", [](MemoryDevice& d) { d.type("w100\n").key(VK_ESCAPE); }, false, 100, 850},
        {"Enter at once quits", [](MemoryDevice& d) { d.type("\n"); }, false, 90, 850},
        {"a code page chosen",
         [](MemoryDevice& d) { d.type("w100\nc").key(VK_UP).key(VK_ESCAPE).type("yf"); }, true,
         100, 437},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case writes the file; left in place, it would make the Quit case look as if it
        // had saved.
        std::filesystem::remove(folder / "veldor.ini");
        // The size lasts from case to case too. "Enter at once quits" expects 90 columns although
        // the cases before it end with 100.
        use_console({90, 30});
        run(c.script);
        EXPECT_EQ(screen_cols, c.cols);
        ASSERT_EQ(ini_written(), c.written);
        if (!c.written)
            continue;
        // The zeros and the empty name differ from the values expected below, so a setting that is
        // not read back shows up as a failure.
        std::int16_t width = 0, height = 0, page = 0, font_size = 0;
        std::string font_name;
        ASSERT_EQ(read_ini_file(width, height, page, font_size, font_name), 1);
        // Both cases that save have set the width to 100 first; the height of 30 is the one the
        // console started with.
        EXPECT_EQ(width, 100);
        EXPECT_EQ(height, 30);
        EXPECT_EQ(page, c.page);
        EXPECT_EQ(font_size, 14);
        EXPECT_EQ(font_name, "Lucida Console");
    }
}

}  // namespace
}  // namespace veldor

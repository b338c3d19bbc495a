/*
 * Runs the quick setup menu on the test console and compares the screen it leaves behind with the
 * expected title, items, prompt and note, row by row.
 */
#include "options/quick_setup_menu.h"

#include "console_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

class QuickSetupMenuTest : public testing::ConsoleTest {};

TEST_F(QuickSetupMenuTest, ShowsItsTitleItemsPromptAndNote)
{
    // Queued beforehand, because the menu loops until a key ends it.
    dev.key(plat::con::VK_RETURN);
    quick_setup_menu();
    const auto rows = dev.text();
    // Drops the blanks that pad a row. For an all-blank row npos + 1 wraps to 0, which leaves an
    // empty text.
    const auto trimmed = [&](int row) {
        std::string text = rows[row];
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    };
    // The 23-character title is centred on 80 columns: (80 - 23) / 2 gives 28.
    EXPECT_EQ(trimmed(0), std::string(28, ' ') + "VELDOR QUICK SETUP MENU");
    EXPECT_EQ(trimmed(2), "A - Save current layout as a QSU file");
    EXPECT_EQ(trimmed(3), "B - Load a QSU file");
    // Enter ends the menu as the abandon key does, and leaves nothing after the prompt.
    EXPECT_EQ(trimmed(7), "Select as required; press <ENTER> when done ==>");
    EXPECT_EQ(trimmed(20),
              "This menu allows you to create files which will redefine selected printing");
    EXPECT_EQ(trimmed(21),
              "and layout features while leaving the remaining features unchanged.  You");
    EXPECT_EQ(trimmed(22),
              "should load the .QSU of your choice.  You can make your own .QSU files or");
    EXPECT_EQ(trimmed(23), "change existing modify ones using a normal text editor.");
}

}  // namespace
}  // namespace veldor

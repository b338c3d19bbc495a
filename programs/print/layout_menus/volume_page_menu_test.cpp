#include "layout_menus/volume_page_menu.h"

#include "console_fixture.h"

#include "console/screen_redraw.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

class VolumePageMenuTest : public testing::ConsoleTest {
protected:
    VolumePageMenuTest() : ConsoleTest({100, 30}) {}
};

// The help on split volume numbers waits for a key under its text: over a screen that draws
// itself again at a new size, a resize meanwhile keeps the text and its prompt as they show,
// and the next key leaves the help as without the resize.
TEST_F(VolumePageMenuTest, TheSplitVolumeHelpKeepsItsTextThroughAResize)
{
    int draws = 0;
    const RedrawOnResize beneath{counted_screen(draws, "the screen beneath")};
    terminal_becomes({80, 25});
    dev.type("x");
    split_volume_help();
    EXPECT_EQ(screen_rows, 25);
    EXPECT_EQ(draws, 0);
    EXPECT_TRUE(screen_shows("A volume number can be split into several parts."));
    EXPECT_TRUE(screen_shows("Press any key == >"));
}

}  // namespace
}  // namespace veldor

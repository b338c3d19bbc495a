#include "editor/entry_text_editor.h"

#include "indexdata/index_definition.h"
#include "indexdata/program_options.h"
#include "keys_fixture.h"
#include "platform/key_layout.h"
#include "screen_while_waiting.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace veldor {
namespace {

using namespace plat::con;
using testing::ALT;

class EntryTextEditorTest : public testing::KeysTest {
protected:
    KeyCode edit(std::string& text, int maximum = 100)
    {
        return edit_entry_text("1", text, 5, 0, maximum, 3);
    }
};

// A character beyond the code page is edited as itself and stored back as its code.
TEST_F(EntryTextEditorTest, CodesAreEditedAsTheirCharacters)
{
    std::string text = "s{[v]}ok, 5";
    testing::ScreenWhileWaiting seen(dev);
    dev.idle(2000).key(VK_HOME).key(VK_RIGHT).type("x\n");
    EXPECT_EQ(edit(text), KEY_ENTER);
    EXPECT_EQ(seen.text()[5], "1 šok, 5");
    EXPECT_EQ(text, "s{[v]}xok, 5");
}

// In a hypertext index the link is kept aside: " [href]" stands for it while the text before
// it is edited, and it comes back after one blank.
TEST_F(EntryTextEditorTest, AHypertextLinkIsKeptAsideWhileTheTextIsEdited)
{
    HTML_INDEX = 1;
    std::string text = "Apple, 5  <a href=\"apple.htm\">5</a>";
    testing::ScreenWhileWaiting seen(dev);
    dev.idle(2000).key(VK_BACK).key(VK_BACK).key(VK_BACK).type("6\n");
    EXPECT_EQ(edit(text), KEY_ENTER);
    EXPECT_EQ(seen.text()[5], "1 Apple, 5   [href]");
    EXPECT_EQ(text, "Apple, 6 <a href=\"apple.htm\">5</a>");
}

// Reveal Codes shows every code spelled out; abandoned, the entry is as it was, accepted, it
// takes what the box holds.
TEST_F(EntryTextEditorTest, RevealCodesShowsTheCodes)
{
    const struct {
        const char* label;
        std::function<void(MemoryDevice&)> box_keys;
        const char* result;
    } cases[] = {
        {"abandoned", [](MemoryDevice& d) { d.type("x").key(VK_F1); }, "s{[v]}ok"},
        {"accepted", [](MemoryDevice& d) { d.key(VK_HOME).type("x\n"); }, "xs{[v]}ok"},
    };
    for (const auto& c : cases) {
        std::string text = "s{[v]}ok";
        testing::ScreenWhileWaiting seen(dev);
        dev.key('W', ALT).idle(2000);
        c.box_keys(dev);
        dev.type("\n");
        EXPECT_EQ(edit(text), KEY_ENTER) << c.label;
        EXPECT_TRUE(seen.shows("Reveal Codes - Press <ENTER> to accept, F1 or <CTRL>Q to abandon"))
            << c.label;
        EXPECT_TRUE(seen.shows("│s{[v]}ok")) << c.label;
        EXPECT_EQ(text, c.result) << c.label;
    }
}

// A text whose codes would not fit the entry: the message, and editing goes on until it fits
// or the user leaves with F1.
TEST_F(EntryTextEditorTest, ATextTooLongOnceCodedIsEditedAgain)
{
    std::string text;
    testing::ScreenWhileWaiting seen(dev);
    dev.type("ššš\n").idle(2000).key(VK_BACK).key(VK_BACK).type("\n");
    EXPECT_EQ(edit(text, 8), KEY_ENTER);
    EXPECT_TRUE(seen.shows("Entry too long to store - please shorten and try again"));
    EXPECT_EQ(text, "s{[v]}");
}

TEST_F(EntryTextEditorTest, AnOverlongPromptEditsNothing)
{
    std::string text = "apple";
    dev.idle(2000).key(VK_ESCAPE);
    testing::ScreenWhileWaiting seen(dev);
    EXPECT_EQ(edit_entry_text(std::string(100, 'p'), text, 5, 0, 100, 3), 0);
    EXPECT_TRUE(seen.shows("Internal error - string too long"));
    EXPECT_EQ(text, "apple");
}

}  // namespace
}  // namespace veldor

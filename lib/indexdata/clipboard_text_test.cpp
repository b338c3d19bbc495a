#include "indexdata/clipboard_text.h"

#include "console/screen.h"
#include "indexdata/program_options.h"
#include "platform/clipboard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace veldor {
namespace {

class ClipboardTextTest : public ::testing::Test {
protected:
    ClipboardTextTest()
    {
        // Only the kept text is looked at: no display's clipboard tools are used.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        plat::clip::reset_clipboard();
        reset_program_options();
    }
    ~ClipboardTextTest() override
    {
        plat::clip::reset_clipboard();
        code_page = 850;
    }
};

TEST_F(ClipboardTextTest, CodesBecomeWindowsCharacters)
{
    EXPECT_EQ(copy_text_to_clipboard("5 e{[$]}, s{[v]}"), 0);
    EXPECT_EQ(plat::clip::paste_text(), std::string("5 \x80, \x9a"));
}

// Under code page 437 the text goes as 437's characters (they went as 850's: the yen sign as an
// O with a stroke), pi, which 1252 lacks, as its code.
TEST_F(ClipboardTextTest, UnderCodePage437TheTextGoesAsThatPagesCharacters)
{
    code_page = 437;
    EXPECT_EQ(copy_text_to_clipboard("\xe3 yen \x9d O{[/]}"), 0);
    EXPECT_EQ(plat::clip::paste_text(), std::string("[pi] yen \xa5 \xd8"));
}

TEST_F(ClipboardTextTest, WithoutTranslationTheTextGoesAsItIs)
{
    TRANSLATE_TO_ANSI_FOR_CLIPBOARD = 0;
    EXPECT_EQ(copy_text_to_clipboard("e{[$]}"), 0);
    EXPECT_EQ(plat::clip::paste_text(), std::string("e{[$]}"));
}

TEST_F(ClipboardTextTest, LongTextsGoAsTheyAreWithMinusOne)
{
    const std::string text = std::string(3006, 'a') + "e{[$]}";
    EXPECT_EQ(copy_text_to_clipboard(text), -1);
    EXPECT_EQ(plat::clip::paste_text(), text);
}

}  // namespace
}  // namespace veldor

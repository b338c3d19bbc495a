#include "editor/wide_line_editor.h"

#include "console/edit_state.h"
#include "indexdata/program_options.h"
#include "keys_fixture.h"
#include "platform/key_layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace veldor {
namespace {

using namespace plat::con;
using testing::ALT;
using testing::CTRL;
using Script = std::function<void(MemoryDevice&)>;

class WideLineEditorTest : public testing::KeysTest {
protected:
    KeyCode edit(std::u16string& text, const Script& script, int start = 0, int maximum = 40)
    {
        script(dev);
        return edit_line_wide(u"1", text, 5, start, maximum, 3);
    }
};

// What a run of keys leaves in the text, and the key that ended the edit.
TEST_F(WideLineEditorTest, KeysEditTheTextAsTheEntryLineDoes)
{
    struct Case {
        const char* name;
        std::u16string text;
        Script keys;
        std::u16string result;
        KeyCode ended;
        int start = 0;
    };
    const Case cases[] = {
        {"typed at the end", u"Smith", [](MemoryDevice& d) { d.type(", 5\n"); }, u"Smith, 5",
         KEY_ENTER},
        {"a character beyond the code page", u"", [](MemoryDevice& d) { d.type("šok\n"); },
         u"šok", KEY_ENTER},
        {"Esc cuts at the cursor", u"apple, 5",
         [](MemoryDevice& d) { d.key(VK_LEFT).key(VK_LEFT).key(VK_LEFT).key(VK_ESCAPE); },
         u"apple", KEY_ESCAPE},
        {"Alt+Right skips a comma in braces", u"a{b,c}d, e",
         [](MemoryDevice& d) { d.key(VK_HOME).key(VK_RIGHT, ALT).type("X\n"); },
         u"a{b,c}d,X e", KEY_ENTER},
        {"Alt+Left back to the field", u"Smith, John",
         [](MemoryDevice& d) { d.key(VK_LEFT, ALT).type("X\n"); }, u"Smith, XJohn", KEY_ENTER},
        {"Backspace and Delete", u"abcd",
         [](MemoryDevice& d) { d.key(VK_BACK).key(VK_HOME).key(VK_DELETE).type("\n"); }, u"bc",
         KEY_ENTER},
        {"overwrite", u"abcd",
         [](MemoryDevice& d) { d.key(VK_INSERT).key(VK_HOME).type("XY\n").key(VK_INSERT); },
         u"XYcd", KEY_ENTER},
        {"Ctrl+Backspace deletes the word before", u"Smith, John Paul",
         [](MemoryDevice& d) { d.key(VK_BACK, CTRL).type("\n"); }, u"Smith, John ", KEY_ENTER},
        {"Ctrl+Del deletes the word after", u"Smith John",
         [](MemoryDevice& d) { d.key(VK_HOME).key(VK_DELETE, CTRL).type("\n"); }, u" John",
         KEY_ENTER},
        {"Alt+Shift+L upper case", u"šok",
         [](MemoryDevice& d) { d.key(VK_HOME).alt_shift('l').type("\n"); }, u"Šok", KEY_ENTER},
        {"Ctrl-Y empties", u"apple, 5", [](MemoryDevice& d) { d.ctrl('y').type("\n"); }, u"",
         KEY_ENTER},
        {"start at an offset", u"abc", [](MemoryDevice& d) { d.type("X\n"); }, u"aXbc",
         KEY_ENTER, -1},
        {"a start key acts first", u"abc", [](MemoryDevice& d) { d.type("\n"); }, u"abcZ",
         KEY_ENTER, 'Z'},
        {"F1 leaves", u"abc", [](MemoryDevice& d) { d.key(VK_F1); }, u"abc", KEY_ABANDON},
    };
    for (const Case& c : cases) {
        std::u16string text = c.text;
        EXPECT_EQ(edit(text, c.keys, c.start), c.ended) << c.name;
        EXPECT_EQ(text, c.result) << c.name;
    }
}

TEST_F(WideLineEditorTest, CtrlYAsksFirstWhenTheOptionSaysSo)
{
    QUERY_DELETE = 1;
    std::u16string text = u"apple, 5";
    EXPECT_EQ(edit(text, [](MemoryDevice& d) { d.ctrl('y').type("\n\n"); }), KEY_ENTER);
    EXPECT_EQ(text, u"apple, 5");  // Enter means No
    EXPECT_EQ(edit(text, [](MemoryDevice& d) { d.ctrl('y').type("y\n"); }), KEY_ENTER);
    EXPECT_EQ(text, u"");
}

TEST_F(WideLineEditorTest, TypingBeyondTheMaximumIsRefused)
{
    std::u16string text = u"abc";
    EXPECT_EQ(edit(text, [](MemoryDevice& d) { d.type("de\n"); }, 0, 4), KEY_ENTER);
    EXPECT_EQ(text, u"abcd");
    EXPECT_TRUE(screen_shows("No more characters allowed"));
}

TEST_F(WideLineEditorTest, TheEntryShowsOneCellACharacter)
{
    std::u16string text = u"šok, 5";
    EXPECT_EQ(edit(text, [](MemoryDevice& d) { d.type("\n"); }), KEY_ENTER);
    EXPECT_EQ(dev.row_text(5), "1 šok, 5");
    EXPECT_EQ(edit_offset, 6);
}

// A resized screen ends the edit, so that the screen draws itself again and edits on.
TEST_F(WideLineEditorTest, ResizeEndsTheEdit)
{
    resize_key_wanted = true;
    std::u16string text = u"abc";
    EXPECT_EQ(edit(text, [](MemoryDevice& d) { d.resize(100, 30); }), KEY_RESIZE);
    resize_key_wanted = false;
    EXPECT_EQ(text, u"abc");
}

}  // namespace
}  // namespace veldor

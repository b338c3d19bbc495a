#include "editor/wide_line_editor.h"

#include "console/edit_state.h"
#include "console/key_reader.h"
#include "help_system_fake.h"
#include "indexdata/char_pickers.h"
#include "indexdata/colours.h"
#include "indexdata/folders.h"
#include "indexdata/index_definition.h"
#include "indexdata/listed_entries.h"
#include "indexdata/program_options.h"
#include "indexdata/unicode_table.h"
#include "indexdata/word_lists.h"
#include "keys_fixture.h"
#include "platform/key_layout.h"
#include "screen_while_waiting.h"
#include "sortmerge/default_word_lists.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace veldor {
namespace {

using namespace plat::con;
using testing::ALT;
using testing::CTRL;
using testing::SHIFT;
using Script = std::function<void(MemoryDevice&)>;

class WideLineEditorTest : public testing::KeysTest {
protected:
    WideLineEditorTest() { use_default_ignored_words(); }

    KeyCode edit(std::u16string& text, const Script& script, int start = 0, int maximum = 40)
    {
        script(dev);
        return edit_line_wide(u"1", text, 5, start, maximum, 3);
    }

    // An edit of an entry whose link is kept aside, in `mode`.
    KeyCode edit_with_link(std::u16string& text, const Script& script, int mode)
    {
        script(dev);
        const std::u16string at_start = text;
        return edit_line_wide(u"1", text, 5, 0, 40, mode, EditedEntry{at_start, link});
    }

    static constexpr std::string_view link = "<a href=\"fruit.htm\">5</a>";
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
        {"capitals for the field", u"war of the roses, 5",
         [](MemoryDevice& d) {
             d.key(VK_HOME).key('L', ALT | CTRL | SHIFT).type("X\n");
         },
         u"XWar of the Roses, 5", KEY_ENTER},
        {"a capital for one word", u"war of the roses",
         [](MemoryDevice& d) { d.ctrl_alt('l').ctrl_alt('l').type("\n"); },
         u"War of the Roses", KEY_ENTER},
        // The menu bar's Edit title: U (its shortcut) brings the text back as it was.
        {"undelete", u"apple, 5",
         [](MemoryDevice& d) { d.key(VK_BACK).type("zz").ctrl('u').type("U\n"); }, u"apple, 5",
         KEY_ENTER},
        // An item that stands for text types it.
        {"add tilde", u"apple",
         [](MemoryDevice& d) {
             d.ctrl('u');
             for (int i = 0; i < 8; ++i)
                 d.key(VK_DOWN);
             d.type("\n\n");
         },
         u"apple~", KEY_ENTER},
        // One that stands for a key ends the edit as the key does.
        {"duplicate last entry", u"apple",
         [](MemoryDevice& d) {
             d.ctrl('u');
             for (int i = 0; i < 14; ++i)
                 d.key(VK_DOWN);
             d.type("\n");
         },
         u"apple", KEY_ENTER},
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

namespace veldor {
namespace {

using namespace plat::con;

class WideEditorMenuTest : public WideLineEditorTest {
protected:
    WideEditorMenuTest()
    {
        default_dir = folder.path().string();
        index_path = folder / "book";
        // A small table: U+0107 has no code in it.
        const std::array<UnicodeCode, 2> codes = {{{"s{[v]}", 0x161}, {"end", 0}}};
        unicode_table_build(unicode_table, codes);
        use_unicode_table_codes();
    }

    testing::TempFolder folder;
    testing::HelpSystemFake help;
};

// Options, Go to Inspect screen: the keys that leave the editor's screen for the inspect screen
// come first; the first ends the edit, the rest wait for the screens after it.
TEST_F(WideEditorMenuTest, GoToInspectLeavesByTheKeysOfTheMode)
{
    const struct {
        int mode;
        std::u16string left_waiting;
    } cases[] = {{2, u""}, {3, {216, 139}}, {4, {KEY_ABANDON}}};
    for (const auto& c : cases) {
        key_buffer.clear();
        dev.ctrl('u').key(VK_RIGHT).key(VK_RIGHT).type("\n");
        std::u16string text = u"apple";
        EXPECT_EQ(edit_line_wide(u"1", text, 5, 0, 40, c.mode), KEY_ABANDON) << c.mode;
        EXPECT_EQ(key_buffer, c.left_waiting) << c.mode;
    }
    key_buffer.clear();
}

TEST_F(WideEditorMenuTest, HelpItemsOpenTheirPages)
{
    std::u16string text = u"apple";
    dev.ctrl('u').type("T").ctrl('u').type("K\n");
    EXPECT_EQ(edit(text, [](MemoryDevice&) {}), KEY_ENTER);
    ASSERT_EQ(help.spawned.size(), 2u);
    EXPECT_TRUE(help.spawned[0].back().ends_with("entry_structure_help.htm"))
        << help.spawned[0].back();
    EXPECT_TRUE(help.spawned[1].back().ends_with("keystroke_shortcuts.htm"))
        << help.spawned[1].back();
}

// Insert Character: the code-page grid's byte as its character, a unicode character the entry
// can hold as itself, a new one once the dialog has given it a code.
TEST_F(WideEditorMenuTest, InsertCharacterTypesThePickedCharacter)
{
    const struct {
        const char* label;
        int picker_first;
        int last_unicode;
        Script dialog;
        std::u16string result;
        const char* message;
    } cases[] = {
        {"code-page grid", 0, 256, [](MemoryDevice&) {}, u"aÇ", nullptr},
        {"with a code", 1, 0x161, [](MemoryDevice&) {}, u"aš", nullptr},
        {"added", 1, 0x107, [](MemoryDevice& d) { d.type("\n\n"); }, u"ać", nullptr},
        {"not added", 1, 0x108, [](MemoryDevice& d) { d.key(VK_F1).idle(2000).key(VK_ESCAPE); },
         u"a", "Uncode Character not added"},
        // Below 256 the code page's own character is suggested first.
        {"try the code page", 1, 0x85,
         [](MemoryDevice& d) { d.idle(2000).key(VK_ESCAPE).type("\n\n"); }, u"a\u0085",
         "Try using codepage equivalent"},
    };
    for (const auto& c : cases) {
        unicode_picker_first = c.picker_first;
        last_unicode_char = c.last_unicode;
        testing::ScreenWhileWaiting seen(dev);
        dev.ctrl('u').type("I").type("\n");
        c.dialog(dev);
        dev.type("\n");
        std::u16string text = u"a";
        EXPECT_EQ(edit(text, [](MemoryDevice&) {}), KEY_ENTER) << c.label;
        EXPECT_EQ(text, c.result) << c.label;
        if (c.message) {
            EXPECT_TRUE(seen.shows(c.message)) << c.label;
        }
    }
}

// The kept link shows as " [href]" after the text, however the text changes, in the
// information colour; Ctrl-W opens its page when a listed entry is edited.
TEST_F(WideEditorMenuTest, AKeptLinkShowsAfterTheTextAndCtrlWOpensIt)
{
    HTML_INDEX = 1;
    std::u16string text = u"Apple, 5";
    testing::ScreenWhileWaiting seen(dev);
    EXPECT_EQ(edit_with_link(text, [](MemoryDevice& d) { d.idle(2000).type("\n"); }, 4),
              KEY_ENTER);
    EXPECT_EQ(seen.text()[5], "1 Apple, 5 [href]");
    EXPECT_EQ(seen.attr_at(11, 5), colour_information);
    const struct {
        const char* label;
        Script keys;
        const char* row;
    } cases[] = {
        {"typed", [](MemoryDevice& d) { d.type("6\n"); }, "1 Apple, 56 [href]"},
        {"deleted", [](MemoryDevice& d) { d.key(VK_BACK).key(VK_BACK).type("\n"); },
         "1 Apple, [href]"},
        {"word deleted", [](MemoryDevice& d) { d.key(VK_BACK, CTRL).type("\n"); },
         "1 Apple,  [href]"},
        {"emptied", [](MemoryDevice& d) { d.ctrl('y').type("\n"); }, "1  [href]"},
    };
    for (const auto& c : cases) {
        text = u"Apple, 5";
        edit_with_link(text, c.keys, 3);
        EXPECT_EQ(dev.row_text(5), c.row) << c.label;
    }
    EXPECT_TRUE(help.spawned.empty());
    // Ctrl-W does nothing on the Add screens.
    text = u"Apple, 5";
    edit_with_link(text, [](MemoryDevice& d) { d.ctrl('w').type("\n"); }, 3);
    EXPECT_TRUE(help.spawned.empty());
    edit_with_link(text, [](MemoryDevice& d) { d.ctrl('w').type("\n"); }, 4);
    ASSERT_EQ(help.spawned.size(), 1u);
    EXPECT_TRUE(help.spawned[0].back().ends_with("/fruit.htm")) << help.spawned[0].back();
}

// Clicks outside the text: the status row's F1 and "?" areas, the listed entries, the list's
// scroll rows, the bottom row.
TEST_F(WideLineEditorTest, ClicksOutsideTheTextEndTheEditByWhereTheyFall)
{
    listed_entries = {{3, 1}, {4, 2}, {-1, 0}};
    const struct {
        int mode;
        int col;
        int row;
        KeyCode ended;
        std::u16string text;
    } cases[] = {
        {3, 14, 2, KEY_ABANDON, u"apple"},
        {3, 15, 2, KEY_ABANDON, u"apple"},
        {3, 60, 2, KEY_ENTER, u"?"},
        {4, 4, 4, -2, u"apple"},
        {3, 0, 24, KEY_ENTER, u"apple"},
        {2, 0, 3, KEY_ALT_UP, u"apple"},
        {2, 0, 23, KEY_ALT_DOWN, u"apple"},
        // In the inspect screen's entry line the row above the line scrolls down too.
        {2, 0, 4, KEY_ALT_DOWN, u"apple"},
    };
    for (const auto& c : cases) {
        dev.click(c.col, c.row);
        std::u16string text = u"apple";
        EXPECT_EQ(edit_line_wide(u"1", text, 5, 0, 40, c.mode), c.ended)
            << c.mode << " " << c.col << "," << c.row;
        EXPECT_EQ(text, c.text) << c.mode << " " << c.col << "," << c.row;
    }
}

}  // namespace
}  // namespace veldor

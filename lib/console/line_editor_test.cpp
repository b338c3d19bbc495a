#include "console/line_editor.h"

#include "console/key_reader.h"
#include "console/keyboard_macros.h"
#include "console/line_edit_mouse.h"
#include "indexdata/char_pickers.h"
#include "indexdata/colours.h"
#include "indexdata/library_variant.h"
#include "indexdata/listed_entries.h"
#include "indexdata/program_options.h"
#include "indexdata/search_mode.h"
#include "keys_fixture.h"
#include "platform/clipboard.h"
#include "platform/key_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace veldor {
namespace {

using namespace plat::con;

constexpr int ROW = 10;
const std::string PROMPT = "Name:";
constexpr int TEXT_COLUMN = 6;  // the prompt, a blank, then the text
constexpr int SEARCH_ITEM_COLUMN = 21;  // inside the drop-down under the second of four titles

class LineEditorTest : public testing::KeysTest {
protected:
    LineEditorTest()
    {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
    }

    // Keys given by their codes, read before anything the device's script holds.
    static void press(std::initializer_list<KeyCode> codes)
    {
        std::u16string keys;
        for (KeyCode k : codes)
            keys.push_back(static_cast<char16_t>(k));
        ASSERT_TRUE(queue_keys(keys));
    }

    KeyCode edit(int start, int maximum, int mode, int row = ROW)
    {
        return edit_line(PROMPT, text,
                         {.row = row, .start = start, .maximum = maximum, .mode = mode});
    }

    std::string shown_text(int row = ROW) const
    {
        const std::string r = dev.row_text(row);
        return r.size() > TEXT_COLUMN ? r.substr(TEXT_COLUMN) : std::string();
    }

    std::string text;
};

TEST_F(LineEditorTest, TheStartPlacesTheCursorOrIsTheFirstKey)
{
    struct Case {
        int start;
        std::string expected;
        int offset;
    };
    const Case cases[] = {
        {0, "abc", 3},
        {-1, "abc", 1},
        {-9, "abc", 3},    // beyond the end: at the end
        {'A', "abcA", 4},  // typed at the end before the first key is read
        {13, "abc", 3},    // a key that does nothing: only keys read can end the edit
    };
    for (const Case& c : cases) {
        text = "abc";
        press({KEY_ENTER});
        EXPECT_EQ(edit(c.start, 20, -1), KEY_ENTER) << c.start;
        EXPECT_EQ(text, c.expected) << c.start;
        EXPECT_EQ(edit_offset, c.offset) << c.start;
    }
}

TEST_F(LineEditorTest, ScreenShowsPromptTextAndStatusLine)
{
    fill_screen();
    text = "abc";
    dev.key(VK_RETURN);
    edit(0, 20, -1);
    EXPECT_EQ(dev.row_text(ROW), "Name: abc");  // the rest of the row blanked
    EXPECT_EQ(dev.attr_at(0, ROW), colour_edit_prompt);
    EXPECT_EQ(dev.attr_at(TEXT_COLUMN, ROW), colour_edit_text);
    EXPECT_EQ(dev.row_text(0).substr(0, 18), "Ins äá.. a-z   3");  // UTF-8: two bytes for each accent
    EXPECT_EQ(dev.attr_at(0, 0), colour_information & ~0x08);
    EXPECT_EQ(dev.attr_at(12, 0), colour_edit_text);
    EXPECT_EQ(dev.cursor().col, TEXT_COLUMN + 3);  // after the text
}

TEST_F(LineEditorTest, TypingInsertsOrOverwritesWithinTheMaximum)
{
    text = "abc";
    dev.key(VK_HOME).type("XY").key(VK_RETURN);
    edit(0, 10, -1);
    EXPECT_EQ(text, "XYabc");
    EXPECT_EQ(shown_text(), "XYabc");

    // Insert mode at the maximum refuses the character.
    text = "abcde";
    dev.key(VK_HOME).type("X").key(VK_RETURN);
    edit(0, 5, -1);
    EXPECT_EQ(text, "abcde");
    EXPECT_TRUE(screen_shows("No more characters allowed"));

    // Overwrite mode replaces inside the text even at the maximum, and appends below it.
    INSERT_FLAG = 0;
    text = "abcde";
    dev.key(VK_HOME).key(VK_RIGHT).type("XY").key(VK_END).type("Z").key(VK_RETURN);
    edit(0, 5, -1);
    EXPECT_EQ(text, "aXYde");
    text = "ab";
    dev.type("cd").key(VK_RETURN);
    edit(0, 3, -1);
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(dev.row_text(0).substr(0, 4), "Ovr ");
}

TEST_F(LineEditorTest, EscCutsTheTextAtTheCursor)
{
    text = "abcde";
    dev.key(VK_HOME).key(VK_RIGHT).key(VK_RIGHT).key(VK_ESCAPE);
    EXPECT_EQ(edit(0, 20, -1), KEY_ESCAPE);
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(shown_text(), "ab");
}

TEST_F(LineEditorTest, DeletingCharactersAndWords)
{
    struct Case {
        const char* what;
        std::string before;
        int start;
        std::initializer_list<KeyCode> keys;
        std::string after;
        int offset;
    };
    const Case cases[] = {
        {"Ctrl+Del at the start", "alpha beta", -0, {KEY_HOME, KEY_CTRL_DELETE}, " beta", 0},
        {"Ctrl+Backspace at the end", "alpha beta", 0, {KEY_CTRL_BACKSPACE}, "alpha ", 6},
        {"Ctrl+Backspace after a trailing blank", "alpha beta ", 0, {KEY_CTRL_BACKSPACE},
         "alpha ", 6},
        {"Ctrl+Backspace keeps a leading blank", " abc", 0, {KEY_CTRL_BACKSPACE}, " ", 1},
        {"Ctrl+Backspace takes the comma", "a,bc", 0, {KEY_CTRL_BACKSPACE}, "a", 1},
        {"F6 deletes up to a comma", "ab,cd", -0, {KEY_HOME, KEY_CTRL_T}, ",cd", 0},
        {"Delete", "abc", -1, {KEY_DELETE}, "ac", 1},
        {"Delete at the end", "abc", 0, {KEY_DELETE}, "abc", 3},
        {"Backspace", "abc", -2, {KEY_BACKSPACE}, "ac", 1},
        {"Ctrl-Y empties", "abc", -1, {25}, "", 0},
    };
    for (const Case& c : cases) {
        text = c.before;
        std::u16string keys;
        for (KeyCode k : c.keys)
            keys.push_back(static_cast<char16_t>(k));
        keys.push_back(KEY_ENTER);
        ASSERT_TRUE(queue_keys(keys));
        edit(c.start, 20, -1);
        EXPECT_EQ(text, c.after) << c.what;
        EXPECT_EQ(edit_offset, c.offset) << c.what;
        EXPECT_EQ(shown_text(), c.after.substr(0, c.after.find_last_not_of(' ') + 1)) << c.what;
    }
}

TEST_F(LineEditorTest, CtrlYAsksFirstWhenTheOptionSaysSo)
{
    QUERY_DELETE = 1;
    text = "abc";
    dev.ctrl('y').key(VK_RETURN).key(VK_RETURN);  // Enter means No
    edit(0, 20, -1);
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(dev.row_text(24), "Delete Entry (Y or N)? N");

    dev.ctrl('y').type("y").key(VK_RETURN);
    edit(0, 20, -1);
    EXPECT_EQ(text, "");

    // On the last screen row there is no room for the question.
    text = "abc";
    dev.ctrl('y').key(VK_RETURN);
    edit(0, 20, -1, 24);
    EXPECT_EQ(text, "");
}

TEST_F(LineEditorTest, Moves)
{
    struct Case {
        std::string text;
        bool from_start;  // else from the end
        KeyCode key;
        int offset;
    };
    const Case cases[] = {
        {"a{b,c},d", true, KEY_ALT_RIGHT, 7},  // past the comma outside the braces
        {"a{b,c}", true, KEY_ALT_RIGHT, 6},    // none: to the end
        {"abc, def", false, KEY_ALT_LEFT, 5},  // the heading field's start
        {"one two", true, KEY_WORD_RIGHT, 4},
        {"one two", false, KEY_WORD_LEFT, 4},
        {"one", false, KEY_UP, 0},
        {"one", true, KEY_DOWN, 3},
        {"one", true, KEY_LEFT, 0},   // not before the start
        {"one", false, KEY_RIGHT, 3},  // not past the end
    };
    for (const Case& c : cases) {
        text = c.text;
        if (c.from_start)
            press({KEY_HOME});
        press({c.key, KEY_ENTER});
        edit(0, 20, -1);
        EXPECT_EQ(edit_offset, c.offset) << c.text << " " << c.key;
    }
}

TEST_F(LineEditorTest, SavedInsertAndSearchModesComeBack)
{
    INSERT_FLAG = 1;
    search_mode = 2;
    text = "x";
    press({KEY_ALT_9, KEY_ALT_4, KEY_ALT_6, KEY_ENTER});
    edit(0, 20, 2);
    EXPECT_EQ(INSERT_FLAG, 0);
    EXPECT_EQ(search_mode, 1);
    press({KEY_ALT_0, KEY_ENTER});
    edit(0, 20, 2);
    EXPECT_EQ(INSERT_FLAG, 1);
    EXPECT_EQ(search_mode, 2);

    // The command line ends on them.
    press({KEY_ALT_7});
    EXPECT_EQ(edit(0, 20, 1), KEY_ALT_7);
    EXPECT_EQ(search_mode, 2);
    press({KEY_ALT_0});
    EXPECT_EQ(edit(0, 20, 1), KEY_ALT_0);
}

TEST_F(LineEditorTest, EndingKeysDependOnTheMode)
{
    struct Case {
        KeyCode key;
        int mode;
        bool ends;
    };
    const Case cases[] = {
        {KEY_PAGE_UP, 1, true},       {KEY_PAGE_UP, 2, true},      {KEY_PAGE_UP, 3, false},
        {KEY_PAGE_UP, 5, true},       {KEY_PAGE_UP, -1, false},    {KEY_ALT_L, 1, true},
        {KEY_ALT_L, 2, false},        {KEY_SHIFT_UP, 5, true},     {KEY_SHIFT_UP, 1, false},
        {KEY_CTRL_SHIFT_K, 4, true},  {KEY_CTRL_SHIFT_K, 5, false}, {KEY_PAGE_DOWN, -1, true},
        {KEY_CTRL_SHIFT_P, 7, true},  {8, 6, true},                {KEY_F12, 0, true},
        {KEY_CTRL_SHIFT_H, 1, true},  {KEY_CTRL_SHIFT_H, 3, false},
    };
    for (const Case& c : cases) {
        text = "t";
        press({c.key, KEY_CTRL_O});
        EXPECT_EQ(edit(0, 20, c.mode), c.ends ? c.key : KEY_CTRL_O) << c.key << " " << c.mode;
        key_buffer.clear();
    }
}

TEST_F(LineEditorTest, ClicksOnTheTextMoveTheCursor)
{
    text = "abcdef";
    dev.click(40, ROW).key(VK_RETURN);
    edit(-1, 200, -1);
    EXPECT_EQ(edit_offset, 6);  // right of the end: the end
    dev.click(2, ROW).key(VK_RETURN);
    edit(0, 200, -1);
    EXPECT_EQ(edit_offset, 0);  // on the prompt: the start
    dev.click(TEXT_COLUMN + 2, ROW).key(VK_RETURN);
    edit(0, 200, -1);
    EXPECT_EQ(edit_offset, 2);

    // A text that wraps onto a second row.
    text = std::string(100, 'w');
    dev.click(3, ROW + 1).key(VK_RETURN);
    edit(0, 200, -1);
    EXPECT_EQ(edit_offset, (80 - TEXT_COLUMN) + 3);
    dev.click(60, ROW + 1).key(VK_RETURN);
    edit(0, 200, -1);
    EXPECT_EQ(edit_offset, 100);
    EXPECT_EQ(dev.row_text(ROW + 1), std::string(26, 'w'));
}

TEST_F(LineEditorTest, ClicksOutsideTheTextOnTheListScreens)
{
    listed_entries = {{5, 3}, {7, 7}, {9, 12}, {-1, 0}};
    struct Case {
        const char* what;
        int mode;
        int col, row;
        KeyCode result;
        std::string text_after;
    };
    const Case cases[] = {
        {"page down area", 1, 20, 2, KEY_PAGE_DOWN, "cmd"},
        {"page up area", 1, 8, 2, KEY_PAGE_UP, "cmd"},
        {"quit area", 1, 25, 2, KEY_ABANDON, "cmd"},
        {"add area", 1, 36, 2, KEY_CTRL_B, "cmd"},
        {"help area", 1, 60, 2, KEY_ENTER, "??"},
        {"search mode area", 1, 30, 1, KEY_CTRL_C, "cmd"},
        {"entry 7", 1, 4, 7, -7, "cmd"},
        {"second row of entry 7", 1, 4, 8, -7, "cmd"},
        {"above the first entry", 2, 4, 4, -3, "cmd"},
        {"below the last entry", 3, 4, 15, -12, "cmd"},
        {"scroll up row", 1, 4, 3, KEY_ALT_UP, "cmd"},
        {"scroll down row", 2, 4, 23, KEY_ALT_DOWN, "cmd"},
        {"last row", 3, 4, 24, KEY_ENTER, "cmd"},
        {"quit area of an add screen", 3, 14, 2, KEY_ABANDON, "cmd"},
        {"help area of an add screen", 4, 70, 2, KEY_ENTER, "?"},
        {"selector: any click ends", 5, 4, 7, KEY_MOUSE_CLICK, "cmd"},
    };
    for (const Case& c : cases) {
        text = "cmd";
        dev.click(c.col, c.row);
        EXPECT_EQ(edit(0, 20, c.mode, 20), c.result) << c.what;
        EXPECT_EQ(text, c.text_after) << c.what;
    }

    // The row just above an add-on-edit line scrolls the list down (below the last entry
    // otherwise); a click ignored leaves the edit going.
    text = "cmd";
    dev.click(4, 19);
    EXPECT_EQ(edit(0, 20, 2, 20), KEY_ALT_DOWN);
    dev.click(4, 2).key(VK_RETURN);
    EXPECT_EQ(edit(0, 20, 3, 20), KEY_ENTER);
}

TEST_F(LineEditorTest, ClicksOnTheStatusRowSwitchInsertMode)
{
    INSERT_FLAG = 1;
    text = "x";
    dev.click(3, 0).key(VK_RETURN);
    edit(0, 20, -1);
    EXPECT_EQ(INSERT_FLAG, 0);
    EXPECT_EQ(dev.row_text(0).substr(0, 4), "Ovr ");
    dev.click(3, 1).key(VK_RETURN);
    edit(0, 20, 3);
    EXPECT_EQ(INSERT_FLAG, 1);

    // Where no screen lays out places to click, a click elsewhere does nothing.
    dev.click(40, 15).key(VK_RETURN);
    EXPECT_EQ(edit(0, 20, 7), KEY_ENTER);
}

TEST_F(LineEditorTest, TheMenuBarStandsOnTheTopRowInItsModes)
{
    text = "x";
    dev.key(VK_RETURN);
    edit(0, 20, 3);
    EXPECT_EQ(dev.row_text(0).substr(0, 26), "Edit                Search");
    EXPECT_EQ(dev.row_text(1).substr(0, 4), "Ins ");  // the status line moves down

    for (int mode : {-1, 5, 6, 7}) {
        clear_screen();
        dev.key(VK_RETURN);
        edit(0, 20, mode);
        EXPECT_EQ(dev.row_text(0).find("Search"), std::string::npos) << mode;
    }
}

TEST_F(LineEditorTest, MenuBarItemsBecomeKeys)
{
    struct Case {
        const char* what;
        std::function<void(MemoryDevice&)> script;
        KeyCode result;
        std::string text_after;
    };
    const Case cases[] = {
        {"Add Entries", [](MemoryDevice& d) { d.key(VK_DOWN).key(VK_DOWN).key(VK_RETURN); },
         KEY_CTRL_B, "abc"},
        {"Search within entry - next", [](MemoryDevice& d) { d.key(VK_RIGHT).alt('n'); },
         KEY_ENTER, "+"},
        {"Cancel Group", [](MemoryDevice& d) { d.key(VK_RIGHT).alt('c'); }, 8, ""},
        {"Go to Main Menu", [](MemoryDevice& d) { d.key(VK_LEFT).alt('m'); }, KEY_ABANDON,
         "abc"},
        {"Quit this menu", [](MemoryDevice& d) { d.key(VK_LEFT).alt('q').key(VK_F4); },
         KEY_CTRL_B, "abc"},
        {"Show macros", [](MemoryDevice& d) { d.key(VK_RIGHT).key(VK_RIGHT).alt('m'); },
         KEY_ENTER, "abc???"},
        {"Search and Replace", [](MemoryDevice& d) { d.key(VK_RIGHT).alt('r'); }, 1, "abc"},
        {"Esc leaves the bar", [](MemoryDevice& d) { d.key(VK_ESCAPE).key(VK_F5); }, KEY_CTRL_F,
         "abc"},
    };
    for (const Case& c : cases) {
        text = "abc";
        dev.ctrl('u');
        c.script(dev);
        EXPECT_EQ(edit(0, 20, 2), c.result) << c.what;
        EXPECT_EQ(text, c.text_after) << c.what;
        key_buffer.clear();
    }
}

TEST_F(LineEditorTest, MenuBarRemembersItsPlaceWithinOneEdit)
{
    text = "abc";
    // Respect case without wildcards (Alt+6); the second run starts on it, so Down reaches
    // Ignore case without wildcards (Alt+5).
    dev.ctrl('u').key(VK_RIGHT).alt('e');
    dev.ctrl('u').key(VK_DOWN).key(VK_RETURN).key(VK_RETURN);
    search_mode = 2;
    EXPECT_EQ(edit(0, 20, 2), KEY_ENTER);
    EXPECT_EQ(search_mode, 0);
    EXPECT_EQ(text, "");
}

TEST_F(LineEditorTest, SearchTextIsCutToTheMaximum)
{
    text = "abc";
    dev.ctrl('u').key(VK_RIGHT).alt('s').type("abcdefghij").key(VK_RETURN);
    EXPECT_EQ(edit(0, 6, 3), KEY_ENTER);
    EXPECT_EQ(text, "abcdef");

    text = "abc";
    dev.ctrl('u').key(VK_RIGHT).alt('f').type("word").key(VK_RETURN);
    EXPECT_EQ(edit(0, 20, 3), KEY_ENTER);
    EXPECT_EQ(text, "+word");

    // Abandoning the question leaves the edit going with the text as it was.
    text = "abc";
    dev.ctrl('u').key(VK_RIGHT).alt('g').key(VK_ESCAPE).key(VK_F5);
    EXPECT_EQ(edit(0, 20, 3), KEY_CTRL_F);
    EXPECT_EQ(text, "abc");
}

// The Search title's drop-down, item by item, as the user reads it.
const std::vector<std::string> search_menu = {
    "Search for heading",
    "Search within entry - first",
    "Search within entry - next",
    "Search and Replace",
    "Go to line number",
    "Group search",
    "Boolean search (2 terms)",
    "Group by page number",
    "Group by page range",
    "Group by number of page references",
    "Cancel Group / Boolean",
    "Respect case without wildcards",
    "Ignore case without wildcards",
    "Respect case with wildcards",
    "Ignore case with wildcards",
};

TEST_F(LineEditorTest, TheSearchMenuListsItsItemsInOrder)
{
    std::vector<std::string> tools_menu = search_menu;
    tools_menu.erase(tools_menu.begin() + 7, tools_menu.begin() + 10);
    for (const auto& [variant, items] : {std::pair{LibraryVariant::standard, search_menu},
                                         std::pair{LibraryVariant::tools, tools_menu}}) {
        SCOPED_TRACE(items.size());
        library_variant = variant;
        text = "abc";
        dev.ctrl('u').key(VK_RIGHT);
        // With no key left, the edit stops while the drop-down is open on the screen.
        EXPECT_THROW(edit(0, 20, 3), ScriptExhausted);
        for (std::size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(cells(SEARCH_ITEM_COLUMN, 2 + static_cast<int>(i),
                            static_cast<int>(items[i].size())),
                      items[i]);
        // The box ends below the last item.
        EXPECT_EQ(cells(SEARCH_ITEM_COLUMN, 2 + static_cast<int>(items.size()), 1), "─");
        clear_screen();
    }
}

TEST_F(LineEditorTest, TheToolsBuildHasNoGroupingByPages)
{
    library_variant = LibraryVariant::tools;
    text = "abc";
    // Without the three group-by-page items, "u" (Group by page range) is no hot letter, and
    // the eighth item down is Respect case without wildcards.
    dev.ctrl('u').key(VK_RIGHT);
    for (int i = 0; i < 8; ++i)
        dev.key(VK_DOWN);
    dev.key(VK_RETURN).key(VK_RETURN);
    search_mode = 0;
    EXPECT_EQ(edit(0, 20, 3), KEY_ENTER);
    EXPECT_EQ(search_mode, 1);
}

TEST_F(LineEditorTest, AClickOnTheTopRowOpensTheMenuBarWithIt)
{
    text = "abc";
    // On the Options title, whose first item is Add on Edit.
    dev.click(62, 0).key(VK_RETURN);
    EXPECT_EQ(edit(0, 20, 2), KEY_CTRL_B);
}

TEST_F(LineEditorTest, CtrlUPicksACharacterWhereThereIsNoMenuBar)
{
    // The code-page grid starts on its last character; Enter takes it.
    last_codepage_char = 0x82;  // e acute in code page 850
    text = "ab";
    dev.ctrl('u').key(VK_RETURN).key(VK_RETURN);
    edit(-1, 20, -1);
    EXPECT_EQ(text, "a\x82" "b");

    // Mode 5 ends instead.
    dev.ctrl('u');
    EXPECT_EQ(edit(0, 20, 5), KEY_CTRL_U);
}

TEST_F(LineEditorTest, AUnicodePickWithoutAByteGoesInAsItsCode)
{
    unicode_picker_first = 1;
    last_unicode_char = 0x161;  // s caron: no byte in code page 850
    text = "";
    dev.ctrl('u').key(VK_RETURN).key(VK_RETURN);
    edit(0, 20, 6);
    EXPECT_EQ(text, "s{[v]}");

}

TEST_F(LineEditorTest, KeysPushedInFrontNeedRoom)
{
    key_buffer.assign(1, u'q');
    EXPECT_TRUE(push_keys_front(u"ab"));
    EXPECT_EQ(key_buffer, u"abq");
    key_buffer.assign(KEY_BUFFER_SIZE - 3, u'x');
    EXPECT_TRUE(push_keys_front(u"ab"));  // exactly the most the queue holds
    EXPECT_EQ(key_buffer.size(), KEY_BUFFER_SIZE - 1);
    EXPECT_FALSE(push_keys_front(u"c"));
    EXPECT_EQ(key_buffer.size(), KEY_BUFFER_SIZE - 1);
    key_buffer.clear();
}

TEST_F(LineEditorTest, ATextLongerThanTheMaximumIsReportedAndKept)
{
    text = "abcdefgh";
    dev.key(VK_ESCAPE);  // closes the message box
    dev.type("x").key(VK_END).key(VK_BACK).key(VK_RETURN);
    edit(0, 5, -1);
    EXPECT_EQ(text, "abcdefg");  // nothing typed fits; deleting still works
}

TEST_F(LineEditorTest, CtrlCCopiesTheText)
{
    text = "copy me";
    dev.ctrl('c').key(VK_RETURN);
    edit(0, 20, -1);
    EXPECT_EQ(plat::clip::paste_text(), std::string("copy me"));
}

TEST_F(LineEditorTest, CtrlInsHidesAndShowsTheWindow)
{
    TextWindow box;
    window_open(box, 30, 3, 50, 6, 0x1F, BORDER_SINGLE);
    text = "x";
    dev.key(VK_INSERT, testing::CTRL).key(VK_RETURN);
    edit_line(PROMPT, text, {.row = ROW, .maximum = 20, .right_column = 80, .window = &box});
    EXPECT_TRUE(box.hidden);
    dev.key(VK_INSERT, testing::CTRL).key(VK_RETURN);
    edit_line(PROMPT, text, {.row = ROW, .maximum = 20, .right_column = 80, .window = &box});
    EXPECT_FALSE(box.hidden);
    window_close(box);
}

TEST(MouseRowToItem, FindsTheEntryShownOnARow)
{
    reset_listed_entries();
    EXPECT_EQ(mouse_row_to_item(10), -1);  // nothing listed
    listed_entries = {{5, 40}, {8, 41}, {-1, 0}};
    struct Case {
        int row;
        int item;
    };
    for (const Case c : {Case{2, -1}, Case{3, ITEM_SCROLL_UP}, Case{23, ITEM_SCROLL_DOWN},
                         Case{4, 40}, Case{5, 40}, Case{7, 40}, Case{8, 41}, Case{20, 41}})
        EXPECT_EQ(mouse_row_to_item(c.row), c.item) << c.row;
    listed_entries = {{6, 0}};  // no end pair: the table's end serves
    EXPECT_EQ(mouse_row_to_item(9), 0);
    reset_listed_entries();
}

}  // namespace
}  // namespace veldor

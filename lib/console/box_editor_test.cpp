/*
 * Runs scripted edits through the box editor and checks the text left, the ending key and the
 * cells on the screen. An editing test queues its keys on `dev` before it calls box_editor_edit,
 * because that call reads keys until one ends the edit; each script therefore closes with Enter,
 * Esc or F1. The fixture holds one box, which open_small opens and the destructor closes. The word
 * deletes and the status line are called directly, without a box. INSERT_FLAG, QUERY_DELETE and
 * greek_mode are globals that steer the results.
 */
#include "console/box_editor.h"

#include "console/edit_state.h"
#include "console/key_reader.h"
#include "console/keyboard_macros.h"
#include "indexdata/char_pickers.h"
#include "indexdata/program_options.h"
#include "indexdata/unicode_codes.h"
#include "keys_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

using namespace plat::con;

class BoxEditorTest : public testing::KeysTest {
protected:
    // A box 12 columns wide and 4 rows high: 10 inner columns, 2 inner rows.
    void open_small(int max_length = 100)
    {
        // Columns 11 to 20 and rows 6 and 7 lie inside the border, so text offset 0 is cell (11,
        // 6) and offset 10 is cell (11, 7).
        box_editor_create(box, 10, 5, 21, 8, 0x1F, u"Title", max_length);
    }
    ~BoxEditorTest() override
    {
        // Some tests never open the box, so its window is looked at before it is closed.
        if (box.window.width() > 1)
            box_editor_destroy(box);
    }

    BoxEditor box;
};

TEST_F(BoxEditorTest, ASmallBoxHoldsOneColumnLessThanItsRowsLessOne)
{
    open_small();
    // Nine columns times two rows, less one: 9 * 2 - 1 = 17.
    EXPECT_EQ(box.capacity, 17);
    std::string text;
    // Of the 21 letters typed, the 17 up to "q" fit and the last four are refused.
    dev.type("abcdefghijklmnopqrstu").key(VK_RETURN);
    EXPECT_EQ(box_editor_edit(box, text, 0), KEY_ENTER);
    EXPECT_EQ(text, "abcdefghijklmnopq");
    EXPECT_TRUE(screen_shows("No more characters allowed"));
    // The text wraps at the inner width.
    EXPECT_EQ(cells(11, 6, 10), "abcdefghij");
    EXPECT_EQ(cells(11, 7, 7), "klmnopq");
    box_editor_destroy(box);
    box_editor_create(box, 10, 5, 21, 8, 0x1F, u"Title", 6);
    EXPECT_EQ(box.capacity, 5);  // the maximum length less one
}

TEST_F(BoxEditorTest, ATextLongerThanTheBoxIsEditedAsItIs)
{
    open_small();
    std::string text(20, 'a');
    // The message box first, then the edit: the extra characters stay, none can be added.
    dev.key(VK_ESCAPE).key(VK_BACK).type("bc").key(VK_RETURN);
    // Backspace brings 20 characters down to 19, still above the capacity of 17, so "b" and "c"
    // are both refused.
    box_editor_edit(box, text, 0);
    EXPECT_EQ(text, std::string(19, 'a'));
    EXPECT_TRUE(screen_shows("No more characters allowed"));
}

TEST_F(BoxEditorTest, AbandoningGivesTheTextBackAndEnterKeepsTheChanges)
{
    open_small();
    std::string text = "apple";
    dev.key(VK_BACK).type("y").key(VK_F1);
    EXPECT_EQ(box_editor_edit(box, text, 0), KEY_ABANDON);
    EXPECT_EQ(text, "apple");
    // The second edit starts from the restored "apple" in the same open box: a box may be edited
    // more than once.
    dev.key(VK_BACK).type("y").key(VK_RETURN);
    EXPECT_EQ(box_editor_edit(box, text, 0), KEY_ENTER);
    EXPECT_EQ(text, "apply");
}

TEST_F(BoxEditorTest, EscapeKeepsTheTextBeforeTheCursor)
{
    open_small();
    std::string text = "apple pie";
    dev.key(VK_ESCAPE);
    // A start of -5 puts the cursor at offset 5, just after "apple", so Esc drops " pie".
    EXPECT_EQ(box_editor_edit(box, text, -5), KEY_ESCAPE);
    EXPECT_EQ(text, "apple");
    // The cells of the dropped characters must be blanked too, not just the string cut.
    EXPECT_EQ(cells(11, 6, 10), "apple     ");
}

TEST_F(BoxEditorTest, InsertAndOverwrite)
{
    open_small();
    std::string text = "abc";
    // "x" is inserted in front to give "xabc"; after the Insert key "y" replaces the "a" at offset
    // 1.
    dev.key(VK_HOME).type("x").key(VK_INSERT).type("y").key(VK_RETURN);
    box_editor_edit(box, text, 0);
    EXPECT_EQ(text, "xybc");
    EXPECT_EQ(INSERT_FLAG, 0);
    EXPECT_EQ(cells(0, 0, 4), "Ovr ");
}

TEST_F(BoxEditorTest, OverwriteStopsAtTheCapacity)
{
    open_small();
    INSERT_FLAG = 0;
    std::string text = std::string(16, 'a');
    // At the end of the text overwriting has nothing to replace and adds instead: "b" makes 17
    // characters, the capacity, and "c" and "d" are refused.
    dev.type("bcd").key(VK_RETURN);
    box_editor_edit(box, text, 0);
    EXPECT_EQ(text, std::string(16, 'a') + "b");
}

TEST_F(BoxEditorTest, AskingBeforeDeletingTheWholeText)
{
    open_small();
    QUERY_DELETE = 1;
    std::string text = "apple";
    // The "n" answers the question and is not typed into the text; Enter then ends the edit.
    dev.ctrl('y').type("n").key(VK_RETURN);
    box_editor_edit(box, text, 0);
    EXPECT_EQ(text, "apple");
    EXPECT_TRUE(screen_shows("Delete Entry (Y or N)?"));
    dev.ctrl('y').type("y").key(VK_RETURN);
    box_editor_edit(box, text, 0);
    EXPECT_EQ(text, "");
    QUERY_DELETE = 0;
    text = "pear";
    // With QUERY_DELETE at 0 no answer is queued, as the text goes without a question.
    dev.ctrl('y').key(VK_RETURN);
    box_editor_edit(box, text, 0);
    EXPECT_EQ(text, "");
}

TEST_F(BoxEditorTest, WordDeletes)
{
    struct Case {
        std::string_view text;
        int offset;
        bool left;
        std::string_view result;
        int cursor;
    };
    // Each row gives the text, the cursor offset, whether the delete goes left, then the text and
    // cursor expected. A right delete leaves the cursor where it was; a left one moves it to where
    // the removed stretch began, as from 10 to 4 in "big apple ".
    const Case cases[] = {
        {"Apple, pie", 10, true, "Apple, ", 7},  // after a comma and a space: the word only
        {"Apple,pie", 9, true, "Apple", 5},      // straight after a comma: the comma too
        {"big apple ", 10, true, "big ", 4},     // over one space before the cursor
        {"apple", 0, true, "apple", 0},
        {"Apple pie, 3", 0, false, " pie, 3", 0},
        {"Apple pie, 3", 6, false, "Apple , 3", 6},
        {"a, b", 1, false, "a b", 1},  // the character at the cursor always goes
        {"apple", 5, false, "apple", 5},
    };
    for (const Case& c : cases) {
        std::string text(c.text);
        const int cursor = c.left ? box_editor_delete_word_left(text, c.offset)
                                  : box_editor_delete_word_right(text, c.offset);
        EXPECT_EQ(text, c.result) << c.text;
        EXPECT_EQ(cursor, c.cursor) << c.text;
    }
}

TEST_F(BoxEditorTest, CursorMovesAndAClickInTheText)
{
    open_small();
    std::string text = "one two, three";
    // One Alt-Right from the start lands on offset 8, straight after the comma, passing the space
    // at offset 3.
    dev.key(VK_HOME).key(VK_RIGHT, testing::ALT).type("X").key(VK_RETURN);
    box_editor_edit(box, text, 0);
    EXPECT_EQ(text, "one two,X three");
    // Column 13 is 2 cells in from column 11, and row 7 is the second text row: 1 * 10 + 2 = 12,
    // the "r" of "three", so "Y" goes in before it.
    dev.click(13, 7).type("Y").key(VK_RETURN);  // row 2 of the box, column 3: offset 12
    box_editor_edit(box, text, 0);
    EXPECT_EQ(text, "one two,X thYree");
}

TEST_F(BoxEditorTest, AReplacementCodeIsTypedWholeOrNotAtAll)
{
    const char* code = unicode_code_text(-257);
    ASSERT_NE(code, nullptr);
    open_small(100);
    // The picker's keys (to the unicode page, one right, Enter) come from the key queue.
    std::string text;
    key_buffer = u"\x15\x15\x04\x0d";
    dev.key(VK_RETURN);
    box_editor_edit(box, text, 0);
    EXPECT_EQ(text, code);

    // With the queue too full for the rest of the code, nothing of it is typed.
    text.clear();
    // The same four keys must lead to the same character as before, so the pickers are reset
    // first.
    reset_char_pickers();
    key_buffer = u"\x15\x15\x04\x0d" + std::u16string(KEY_BUFFER_SIZE - 5, u'x');
    // When the four picker keys have been read, KEY_BUFFER_SIZE - 5 keys still wait. This makes
    // sure that the code's characters after the first cannot join them.
    ASSERT_GE(std::string_view(code).size() - 1 + KEY_BUFFER_SIZE - 5, KEY_BUFFER_SIZE);
    dev.key(VK_RETURN);
    box_editor_edit(box, text, 0);
    // The waiting x's are then typed as ordinary text until the capacity of 17 is reached.
    EXPECT_EQ(text, std::string(17, 'x'));
}

TEST_F(BoxEditorTest, TheStatusLineShowsTheModes)
{
    // The -1 leaves the mode as it is and reports insert; the 1 below switches to overwrite and
    // reports 0. The first argument chooses the screen row.
    EXPECT_EQ(show_insert_mode(0, -1), 1);
    EXPECT_EQ(cells(0, 0, 12), "Ins äá.. a-z");
    greek_mode = 1;
    EXPECT_EQ(show_insert_mode(1, 1), 0);
    EXPECT_EQ(cells(0, 1, 12), "Ovr äá.. α-ω");
}

}  // namespace
}  // namespace veldor

/*
 * Scripts whole sessions of the optional printing features menu on a simulated console and checks
 * the code table or the screens they leave. A test queues its keys on `dev` and then calls
 * optional_printing_menu(), so the script must hold the answers to all the prompts on the way, up
 * to the final Enter that closes the menu. Table tests read the rows back afterwards; page tests
 * let PauseSnapshots keep the screen at each idle(PAUSE_MS). Codes needed beforehand go in through
 * add_code and land from row 4, behind the fixed rows.
 */
#include "features/code_table_editor.h"

#include "features/code_entry.h"
#include "features/printing_features_menu.h"
#include "codes/replacement_codes.h"

#include "features_menu_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

using namespace plat::con;

class CodeTableEditorTest : public testing::FeaturesMenuTest {};

TEST_F(CodeTableEditorTest, AddingACodeStoresItsTextCodesAndLength)
{
    // Answers in the order of the prompts: E for the item, the text, the printer codes, the
    // printed length, N. A number in angle brackets becomes one byte, so <27>E<60> is stored as
    // three bytes.
    dev.type("E").type("xx\n").type("<27>E<60>\n").type("3\n").type("N").key(VK_RETURN);
    optional_printing_menu();
    ASSERT_EQ(replacement_code_count, 5);
    EXPECT_EQ(code_text(row(4)), "xx");
    // The literal is split because E is a hex digit and would otherwise be read as part of the
    // \x1b escape.
    EXPECT_EQ(printer_codes_of(row(4)), "\x1b" "E<");
    EXPECT_EQ(row(4).printed_length, 3);
    // N to the word-processor question: the text itself.
    EXPECT_EQ(wp_codes_of(row(4)), "xx");
    EXPECT_TRUE(end_row_at_free());
    EXPECT_EQ(dev.beeps(), 0);
    // The status line leaves out the four fixed rows: 5 rows in the table count as 1 code.
    EXPECT_EQ(trimmed(dev.text(), 20), "1 printer replacement codes defined");
}

TEST_F(CodeTableEditorTest, AddingWithWordProcessorCodesOfItsOwn)
{
    // The empty answer to the length prompt gives 0, and Y brings one more prompt, for the word
    // processor's codes.
    dev.type("E").type("{b}\n").type("<27>G\n").type("\n").type("Y").type("<2>\n");
    dev.key(VK_RETURN);
    optional_printing_menu();
    ASSERT_EQ(replacement_code_count, 5);
    EXPECT_EQ(printer_codes_of(row(4)), "\x1bG");
    EXPECT_EQ(row(4).printed_length, 0);
    EXPECT_EQ(wp_codes_of(row(4)), "\x02");
    EXPECT_TRUE(end_row_at_free());
}

TEST_F(CodeTableEditorTest, LeavingTheTextPromptWithF1StillAddsTheCode)
{
    // F1 at the text prompt leaves the new text empty but goes on to the codes; N then copies that
    // empty text as the word processor's codes.
    dev.type("E").key(VK_F1).type("<1>\n").type("\n").type("N").key(VK_RETURN);
    optional_printing_menu();
    ASSERT_EQ(replacement_code_count, 5);
    EXPECT_EQ(code_text(row(4)), "");
    EXPECT_EQ(printer_codes_of(row(4)), "\x01");
    EXPECT_EQ(wp_codes_of(row(4)), "");
}

TEST_F(CodeTableEditorTest, DeletingCode4Of5LeavesTheEndRowBehindRow3)
{
    add_code("<del>", "D", "D", 1);
    // Read while the code is still stored. The end row is expected at this same position after the
    // deletion, so the deleted code's bytes are not handed back.
    const std::int32_t free = code_store_free();
    dev.type("C").type("4\n").type("D").type("Y").key(VK_F1).key(VK_RETURN);
    optional_printing_menu();
    EXPECT_EQ(replacement_code_count, 4);
    EXPECT_EQ(row(4).text, free);
    EXPECT_TRUE(end_row_at_free());
}

TEST_F(CodeTableEditorTest, ModifyingTheWordProcessorSideWithNoLengthSetsItTo0)
{
    add_code("<m>", "PP", "ww", 7);
    // The text is kept with Enter, the codes retyped, the length left empty.
    dev.type("D").type("4\n").type("M").type("\n");
    // The two backspaces remove the old "ww" from the prompt, which starts with the present codes.
    // <9> is the tab byte, and the empty length replaces the 7.
    dev.key(VK_BACK).key(VK_BACK).type("<9>\n").type("\n").key(VK_F1).key(VK_RETURN);
    optional_printing_menu();
    ASSERT_EQ(replacement_code_count, 5);
    EXPECT_EQ(code_text(row(4)), "<m>");
    EXPECT_EQ(wp_codes_of(row(4)), "\t");
    EXPECT_EQ(printer_codes_of(row(4)), "PP");
    EXPECT_EQ(row(4).printed_length, 0);
    EXPECT_TRUE(end_row_at_free());
}

TEST_F(CodeTableEditorTest, PagesShowTheCodesAndPgUpStaysOnTheFirst)
{
    const testing::PauseSnapshots pauses(dev);
    // Rows 4 to 29 make 26 codes: 21 fill the first page (4 to 24) and 5 are left for the second.
    for (int i = 4; i < 30; ++i)
        add_code("code" + std::to_string(i) + "-long", "<", "w", static_cast<std::int16_t>(i));
    // The first snapshot comes after a PgUp on the first page, so it shows that the page did not
    // change; the next two follow a PgDn and a PgUp.
    dev.type("C").key(VK_PRIOR).idle(PAUSE_MS).key(VK_NEXT).idle(PAUSE_MS).key(VK_PRIOR);
    dev.idle(PAUSE_MS).key(VK_F1).key(VK_RETURN);
    optional_printing_menu();
    ASSERT_EQ(shots().size(), 3u);
    const auto& first = shots()[0];
    EXPECT_EQ(trimmed(first, 1), "Text in entry  Codes to printer" + std::string(26, ' ') +
                                     "Length when printed");
    // The text column shows 9 characters, which cuts "code4-long" to "code4-lon", and the stored
    // '<' is shown as its number, <60>.
    EXPECT_EQ(trimmed(first, 2), "4   code4-lon  <60>" + std::string(55, ' ') + "4");
    // 21 codes a page on 25 rows.
    EXPECT_EQ(trimmed(first, 22), "24  code24-lo  <60>" + std::string(55, ' ') + "24");
    EXPECT_EQ(trimmed(first, 24), "Enter number to change, <PgUp>, <PgDn> or F1 to quit ==>");
    EXPECT_EQ(trimmed(shots()[1], 2), "25  code25-lo  <60>" + std::string(55, ' ') + "25");
    EXPECT_EQ(shots()[2], first);
}

TEST_F(CodeTableEditorTest, TheEditorEndsAfterTheLastPage)
{
    add_code("<a>", "A", "a", 1);
    const testing::PauseSnapshots pauses(dev);
    // The first Enter moves past the only page and so ends the editor; the second closes the menu.
    dev.type("D").idle(PAUSE_MS).key(VK_RETURN).key(VK_RETURN);
    optional_printing_menu();
    ASSERT_EQ(shots().size(), 1u);
    EXPECT_EQ(trimmed(shots()[0], 1), "Text in entry  Codes to WP file");
    EXPECT_EQ(trimmed(shots()[0], 2), "4   <a>        a");
}

class CodeTableResizeTest : public testing::FeaturesMenuTest {
protected:
    // Starts with 30 rows so that shrinking to 25 moves the last row from 29 to 24.
    CodeTableResizeTest() : FeaturesMenuTest({100, 30}) {}
};

// The page's prompt on the last row goes to the new last row when the terminal shrinks while
// it waits, and a number typed then is edited there.
TEST_F(CodeTableResizeTest, ThePagePromptFollowsTheLastRowThroughAResize)
{
    const testing::PauseSnapshots pauses(dev);
    add_code("<a>", "A", "a", 1);
    dev.type("C").idle(PAUSE_MS);
    terminal_becomes({80, 25});
    // The 2 is typed after the resize and photographed before Enter, to show that the input field
    // has moved along with its prompt.
    dev.idle(PAUSE_MS).type("2").idle(PAUSE_MS);
    dev.key(VK_RETURN).key(VK_F1).key(VK_RETURN);
    optional_printing_menu();
    ASSERT_EQ(shots().size(), 3u);
    const std::string prompt = "Enter number to change, <PgUp>, <PgDn> or F1 to quit ==>";
    EXPECT_EQ(trimmed(shots()[0], 29), prompt);
    ASSERT_EQ(shots()[1].size(), 25u);
    EXPECT_EQ(trimmed(shots()[1], 24), prompt);
    EXPECT_EQ(trimmed(shots()[2], 24), prompt + " 2");
}

}  // namespace
}  // namespace veldor

/*
 * Drives the menu by keystrokes and checks both its screens and the settings it leaves in memory.
 * A test first sets the globals it needs, then queues its keys and pauses, and only then calls
 * optional_printing_menu(), which works through the queue until an Enter at the menu ends it. The
 * last screen is read from the device afterwards. Screens that come and go in between are caught
 * by PauseSnapshots at the queued pauses and read through shots().
 */
#include "features/printing_features_menu.h"

#include "codes/replacement_codes.h"

#include "features_menu_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

using namespace plat::con;

class PrintingFeaturesMenuTest : public testing::FeaturesMenuTest {};

// With 30 rows the status gets lines of its own under the items, where the smaller screen has to
// fold it round the footer.
class TallPrintingFeaturesMenuTest : public testing::FeaturesMenuTest {
protected:
    TallPrintingFeaturesMenuTest() : FeaturesMenuTest({80, 30}) {}
};

// Entry i is expected on screen row i + 2: A stands on row 2 and R, the eighteenth, on row 19. The
// order here is therefore part of the check.
const std::vector<std::string> item_rows = {
    "A - Install printer Underline/Italic codes (^....^)",
    "B - Install codes for Bold/Alternative typeface (\\....\\)",
    "C - Change or delete printer replacement codes",
    "D - Change or delete word processor replacement codes",
    "E - Add new replacement codes (printer and word processor)",
    "F - Select type of word processor file",
    "G - Define Custom word processor codes",
    "H - Install codes to initialize the Printer",
    "I - Install codes to initialize the word processor",
    "J - Remove all printer and word processor codes",
    "K - Set default extension for word processor file name rtf",
    "L - Name of printer initialization file",
    "M - Carat (^....^) produces italic on printer? No",
    "N - Name of program to open .rtf files explorer.exe",
    "O - Name of program to open .txt files notepad.exe",
    "P - Automatically open files Yes",
    "Q - Copy file name to clipboard No",
    "R - Name of wordprocessor initialisation file rtfv9init.txt",
};

TEST_F(PrintingFeaturesMenuTest, ShowsItsItemsWithTheirValuesAndTheFooter)
{
    // The status counts from row 4 of the table, so this single code shows as 1 although the four
    // fixed rows are in the table too.
    add_code("<dash>", "-", "-", 1);
    dev.key(VK_RETURN);
    optional_printing_menu();
    const auto rows = dev.text();
    // The blanks in front are compared as well, since trimmed() takes them off the end only.
    EXPECT_EQ(trimmed(rows, 0), std::string(22, ' ') + " VELDOR OPTIONAL PRINTING FEATURES");
    for (std::size_t i = 0; i < item_rows.size(); ++i)
        EXPECT_EQ(trimmed(rows, static_cast<int>(i) + 2), item_rows[i]);
    // The screen has no room under the footer: the status is folded round it.
    EXPECT_EQ(trimmed(rows, 20), "1 printer replacement codes defined");
    EXPECT_EQ(trimmed(rows, 21),
              "Printer definition files - <ESCAPE> - create default9.vpt and default9.vwp");
    EXPECT_EQ(trimmed(rows, 22), "^L to load, $ to save named file");
    EXPECT_EQ(trimmed(rows, 23), "Select features to change; press <ENTER> when done ==>");
    EXPECT_EQ(trimmed(rows, 24),
              "Current printer definition: default  Current word processor definition: unknown");
}

TEST_F(TallPrintingFeaturesMenuTest, ShowsTheStatusSixRowsAboveTheBottom)
{
    // An empty file name is shown as None.
    wp_init_file.clear();
    dev.key(VK_RETURN);
    optional_printing_menu();
    const auto rows = dev.text();
    EXPECT_EQ(trimmed(rows, 19), "R - Name of wordprocessor initialisation file None");
    EXPECT_EQ(trimmed(rows, 24), "0 printer replacement codes defined");
    EXPECT_EQ(trimmed(rows, 25), "Current printer definition: default");
    EXPECT_EQ(trimmed(rows, 26), "Current word processor definition: unknown");
    EXPECT_EQ(trimmed(rows, 27), "");
}

TEST_F(PrintingFeaturesMenuTest, AddingOnceTheTableIsFullSaysSoUnderTheMenu)
{
    // Has to exist before the menu runs: the message is gone from the screen by the time the call
    // returns.
    const testing::PauseSnapshots pauses(dev);
    // Setting the count is enough to make the table full. The status leaves out the four fixed
    // rows, so it reads 9995 for 9999 rows.
    replacement_code_count = MAX_REPLACEMENT_CODES;
    // The first pause catches the message after E. M answered with N makes the menu go round once
    // more, and the second pause catches the status without it.
    dev.type("E").idle(PAUSE_MS).type("M").type("N").idle(PAUSE_MS).key(VK_RETURN);
    optional_printing_menu();
    ASSERT_EQ(shots().size(), 2u);
    EXPECT_EQ(trimmed(shots()[0], 20), "9995 printer replacement codes defined  Sorry no more allowed");
    EXPECT_EQ(replacement_code_count, MAX_REPLACEMENT_CODES);
    // The message lasts one round.
    EXPECT_EQ(trimmed(shots()[1], 20), "9995 printer replacement codes defined");
}

TEST_F(PrintingFeaturesMenuTest, TheSupersededTypeItemOpensTheOldListOnlyForKey176)
{
    const testing::PauseSnapshots pauses(dev);
    dev.type("F").idle(PAUSE_MS).type("x");
    // After the notice x only leads back to the menu, while U+2591, which is 176 in code page 437,
    // opens the old list. E then picks the fifth type, hence wp_type 5.
    dev.type("F").type("\u2591").idle(PAUSE_MS).type("E").idle(PAUSE_MS).key(VK_RETURN);
    dev.key(VK_RETURN);
    optional_printing_menu();
    // The list shown again after E reads the same.
    ASSERT_EQ(shots().size(), 2u);
    EXPECT_EQ(trimmed(shots()[0], 2), "This menu has been superseded.");
    const auto& list = shots()[1];
    bool found = false;
    // The list is found by its first item, so the test doesn't depend on the row it starts at; J
    // must follow nine rows below A.
    for (std::size_t r = 0; r < list.size(); ++r)
        if (list[r] == "A - WordStar") {
            found = true;
            EXPECT_EQ(trimmed(list, static_cast<int>(r) + 9), "J - PCTYPE+");
        }
    EXPECT_TRUE(found);
    EXPECT_EQ(wp_type, 5);
}

TEST_F(PrintingFeaturesMenuTest, CustomCodesWithAnotherTypeOnlyShowTheNotice)
{
    const testing::PauseSnapshots pauses(dev);
    add_code("<x>", "X", "Y", 1);
    const std::int32_t free = code_store_free();
    dev.type("G").idle(PAUSE_MS).type(" ").key(VK_RETURN);
    optional_printing_menu();
    ASSERT_EQ(shots().size(), 1u);
    EXPECT_EQ(trimmed(shots()[0], 2),
              "In order for custom word processor codes to work you must first load the file");
    // Each line ends before the screen's edge, none broken in a word.
    EXPECT_EQ(trimmed(shots()[0], 3),
              "USERDEF.VWP with ^L from the optional printing features menu");
    EXPECT_EQ(trimmed(shots()[0], 4), "(W - load word processor replacement codes).");
    EXPECT_EQ(code_store_free(), free);
    // The four fixed rows and the one code added above: the notice has changed neither the table
    // nor the code store.
    EXPECT_EQ(replacement_code_count, 5);
    EXPECT_EQ(page_break_code, "\n.pa\n");
}

TEST_F(PrintingFeaturesMenuTest, CustomCodesOfTheUserDefinedTypeGoToTheFixedRowsAndPageBreak)
{
    wp_type = WP_TYPE_USER_DEFINED;
    dev.type("G");
    // The four answers go to rows 0 to 3 in this order. A number in angle brackets stands for the
    // character with that code, other text for itself.
    for (const char* code : {"<2>b\n", "<3>\n", "[i]\n", "[/i]\n"})
        dev.type(code);
    // The page-break code is shown as <10>.pa<10>.
    for (int i = 0; i < 11; ++i)
        dev.key(VK_BACK);
    // The eleven backspaces have emptied the field, 4 + 3 + 4 characters for <10>, .pa and <10>,
    // so <12> replaces the old code instead of following it.
    dev.type("<12>\n").key(VK_RETURN);
    optional_printing_menu();
    // The literal is split because b is a hex digit: "\x02b" would be the one character 0x2b.
    EXPECT_EQ(wp_codes_of(row(0)), "\x02" "b");
    EXPECT_EQ(wp_codes_of(row(1)), "\x03");
    EXPECT_EQ(wp_codes_of(row(2)), "[i]");
    EXPECT_EQ(wp_codes_of(row(3)), "[/i]");
    // Only the word processor's side of the row is filled in.
    EXPECT_EQ(printer_codes_of(row(0)), "");
    EXPECT_EQ(page_break_code, "\x0c");
    EXPECT_TRUE(end_row_at_free());
}

TEST_F(PrintingFeaturesMenuTest, SettingsChangeThroughTheirDialogs)
{
    dev.type("K").type("doc\n");
    dev.type("M").type("Y");
    dev.type("P").type("N");
    dev.type("Q").type("Y");
    dev.key(VK_RETURN);
    optional_printing_menu();
    EXPECT_EQ(wp_file_extension, "doc");
    EXPECT_EQ(caret_italic, 1);
    EXPECT_EQ(auto_open_files, 0);
    EXPECT_EQ(copy_name_to_clipboard, 1);
    // K is entry 10 of the items, so it stands on row 12, and the menu drawn after the dialog
    // already shows the new value.
    EXPECT_EQ(trimmed(dev.text(), 12), "K - Set default extension for word processor file name doc");
}

TEST_F(PrintingFeaturesMenuTest, RemovingAllCodesAsksFirst)
{
    add_code("<x>", "X", "Y", 1);
    // The N has to lead back to the menu, or the second J would not be taken as an item.
    dev.type("J").type("N").type("J").type("Y").key(VK_RETURN);
    optional_printing_menu();
    EXPECT_EQ(replacement_code_count, FIXED_CODE_ROWS);
    EXPECT_EQ(printer_definition_name, "");
    EXPECT_TRUE(end_row_at_free());
}

}  // namespace
}  // namespace veldor

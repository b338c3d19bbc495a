/*
 * Drives code entry with keys queued on a test console device and then checks the stored bytes,
 * the beeps and the screens. Most tests go through the optional printing menu, so they cover the
 * table and the store's free position along with the entry itself; the last one calls the setting
 * editor directly. The keys must be queued before the call that reads them, and must include those
 * that dismiss messages and leave the menu.
 */
#include "features/code_entry.h"

#include "features/printing_features_menu.h"
#include "codes/replacement_codes.h"

#include "features_menu_fixture.h"
#include "platform/files.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

using namespace plat::con;

class CodeEntryTest : public testing::FeaturesMenuTest {
protected:
    // Binary mode keeps the carriage returns and line feeds exactly as given. A failed assertion
    // here ends only this helper, not the test that called it.
    void write_file(const std::string& name, std::string_view bytes)
    {
        plat::fs::Stream stream = plat::fs::fopen(folder / name, "wb");
        ASSERT_TRUE(stream.write(bytes) && stream.close());
    }
};

struct WarningCase {
    std::string typed;
    std::string codes;
};

TEST_F(CodeEntryTest, CodesThatDoNotReadBackAsTypedWarnAndAreKeptOnAccept)
{
    // <300> gives 300 - 256 = 44, and x<2 loses its unfinished number, so only the x remains.
    const WarningCase cases[] = {
        {"<027>", "\x1b"},
        {"a>b", "a>b"},
        {"<300>", std::string(1, 44)},
        {"x<2", "x"},
    };
    for (const WarningCase& c : cases) {
        const testing::PauseSnapshots pauses(dev);
        // The shots are shared between rounds; clearing them makes shots()[0] the warning of the
        // present case.
        testing::PauseSnapshots::shots().clear();
        start_fixed_codes();
        replacement_code_count = FIXED_CODE_ROWS;
        set_code_store_free(code_store_free());
        const int beeps = dev.beeps();
        // Adds a code for the text t, waits long enough for a snapshot of the warning, then
        // accepts with A. The next line answers the printed length and declines separate
        // word-processor codes.
        dev.type("E").type("t\n").type(c.typed + "\n").idle(PAUSE_MS).type("A");
        dev.type("1\n").type("N").key(VK_RETURN);
        optional_printing_menu();
        ASSERT_EQ(replacement_code_count, 5) << c.typed;
        EXPECT_EQ(printer_codes_of(row(4)), c.codes) << c.typed;
        // The device counts beeps over all the cases, so the count is compared with the one taken
        // before the keys.
        EXPECT_EQ(dev.beeps(), beeps + 1) << c.typed;
        ASSERT_FALSE(shots().empty());
        EXPECT_EQ(trimmed(shots()[0], 11), "Warning - code may have unmatched <>") << c.typed;
        EXPECT_EQ(trimmed(shots()[0], 12), "Press E to edit or A to accept ==>") << c.typed;
    }
}

TEST_F(CodeEntryTest, EditGoesBackToTheTextAsTyped)
{
    dev.type("E").type("t\n").type("<027>\n").type("E");
    // The text comes back as typed: its leading zero is taken out.
    dev.key(VK_HOME).key(VK_RIGHT).key(VK_DELETE).type("\n");
    dev.type("\n").type("N").key(VK_RETURN);
    optional_printing_menu();
    EXPECT_EQ(printer_codes_of(row(4)), "\x1b");
    // The one beep belongs to the first try; <27> reads back as typed and passes without a
    // warning.
    EXPECT_EQ(dev.beeps(), 1);
}

TEST_F(CodeEntryTest, AnInitializerReadFromAFileDropsItsLineEnds)
{
    write_file("init.txt", "<27>\r\nE\n");
    dev.type("H").type("L").type(folder / "init.txt" + "\n").key(VK_RETURN);
    optional_printing_menu();
    EXPECT_EQ(printer_codes_of(initializer_record), "\x1b" "E");
    // The extra one is the zero byte behind the codes.
    EXPECT_EQ(code_store_free(),
              initializer_record.printer_codes + initializer_record.printer_length + 1);
    EXPECT_TRUE(end_row_at_free());
}

TEST_F(CodeEntryTest, AMissingCodeFileIsAskedForAgainUntilF1)
{
    const testing::PauseSnapshots pauses(dev);
    add_code("<x>", "", "", 0);
    initializer_record.wp_codes = store_code_bytes("old");
    initializer_record.wp_length = 3;
    set_code_store_free(code_store_free());
    // Escape dismisses the first message and the name is asked for again; F1 at the second message
    // gives up, which must leave the old codes in place.
    dev.type("I").type("L").type(folder / "none.txt" + "\n").idle(PAUSE_MS).key(VK_ESCAPE);
    dev.type(folder / "none.txt" + "\n").key(VK_F1).key(VK_RETURN);
    optional_printing_menu();
    ASSERT_FALSE(shots().empty());
    bool shown = false;
    for (const std::string& text : shots()[0])
        shown = shown || text.find("Can't find file") != std::string::npos;
    EXPECT_TRUE(shown);
    EXPECT_EQ(wp_codes_of(initializer_record), "old");
    EXPECT_TRUE(end_row_at_free());
}

TEST_F(CodeEntryTest, AnInitializerFromTheKeyboardShowsTheCurrentCodes)
{
    initializer_record.printer_codes = store_code_bytes("\x1b@");
    initializer_record.printer_length = 2;
    set_code_store_free(code_store_free());
    // The typed <15> lands behind the text already shown, <27>@, so three bytes result.
    dev.type("H").type("E").type("<15>\n").key(VK_RETURN);
    optional_printing_menu();
    EXPECT_EQ(printer_codes_of(initializer_record), "\x1b@\x0f");
}

TEST_F(CodeEntryTest, CodesThatReachTheEndOfTheStoreAreRefused)
{
    // Room for the text and a few bytes, not for the codes.
    output_entry_buffer.free = STORE_SIZE - 8;
    set_code_store_free(code_store_free());
    const std::int32_t free = code_store_free();
    // The text t and its zero take two bytes, and eight codes with their zero need nine more, so
    // the entry fails after the text has been stored. The free position must then return to where
    // it was.
    dev.type("E").type("t\n").type("<1><2><3><4><5><6><7><8>\n").key(VK_ESCAPE).key(VK_RETURN);
    optional_printing_menu();
    EXPECT_EQ(replacement_code_count, FIXED_CODE_ROWS);
    EXPECT_EQ(code_store_free(), free);
    EXPECT_TRUE(end_row_at_free());
}

TEST_F(CodeEntryTest, ACodeTextLongerThanItsLimitIsRefused)
{
    std::string value = "ab";
    dev.type("<1><2><3>\n").key(VK_ESCAPE);
    edit_code_text("Enter codes ==> ", value, 2);
    EXPECT_EQ(value, "ab");
    // One byte more than x makes exactly two, which shows that the limit itself is still allowed.
    dev.type("<1>\n");
    value = "x";
    edit_code_text("Enter codes ==> ", value, 2);
    EXPECT_EQ(value, "x\x01");
}

}  // namespace
}  // namespace veldor

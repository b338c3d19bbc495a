/*
 * Checks the record length warning on both sides of its limit, then its wording. RECSIZE is set by
 * each test, while the 80 x 25 screen stays the same, so the limit of 1406 cells is fixed.
 */
#include "main_screen/record_length_check.h"

#include "console/key_reader.h"
#include "indexdata/index_definition.h"

#include "console_fixture.h"

#include <gtest/gtest.h>

namespace veldor {
namespace {

class RecordLengthCheck : public testing::ConsoleTest {};

TEST_F(RecordLengthCheck, ALengthTheScreenHoldsTwiceSaysNothing)
{
    // 80 x 25 leaves 74 x 19 = 1406 cells: room for twice 702.
    RECSIZE = 702;
    EXPECT_EQ(check_record_length_fits_screen(), 0);
    EXPECT_EQ(dev.beeps(), 0);
    EXPECT_FALSE(screen_shows("The current record length"));
}

TEST_F(RecordLengthCheck, ALongerOneIsReportedUntilAKey)
{
    // Twice 703 is exactly 1406, and the check wants more cells than that, so equality already
    // warns.
    RECSIZE = 703;
    fill_screen();
    const std::vector<std::string> before = dev.text();
    dev.type("x");
    // Had the box taken its key from this queue, the text would come back shorter.
    key_buffer = u"queued";
    EXPECT_EQ(check_record_length_fits_screen(), -1);
    EXPECT_EQ(key_buffer, u"queued");  // for the menus, not for the box
    EXPECT_EQ(dev.beeps(), 1);
    EXPECT_EQ(dev.text(), before);  // the box is gone
}

TEST_F(RecordLengthCheck, TheBoxNamesTheLengthAndTheScreen)
{
    RECSIZE = 3003;
    // No key is scripted, so the wait throws; the box is still on the screen afterwards and can be
    // read.
    try {
        check_record_length_fits_screen();
    } catch (const plat::con::ScriptExhausted&) {
    }
    for (const char* line :
         {"The current record length (3003) may be too long to",
          "(height = 25, width = 80).", "You are recommended to change the screen size using N and",
          "<== Press any key to continue ==>"})
        EXPECT_TRUE(screen_shows(line)) << line;
}

}  // namespace
}  // namespace veldor

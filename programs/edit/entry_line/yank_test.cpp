/*
 * Checks how a text is split into units, and how key presses choose a unit and put it into the
 * entry line. The fixture lists three entries; a test queues its keys on the memory device before
 * it calls the yank, which reads them as it runs. The yank type, the yank offset and the editor's
 * offset are shared globals that outlive a call, so a case that depends on them sets them first.
 */
#include "entry_line/yank.h"

#include "edit_session_fixture.h"

#include "console/edit_state.h"
#include "editor/entry_text_editor.h"
#include "indexdata/colours.h"
#include "indexdata/listed_entries.h"
#include "indexdata/message_codes.h"
#include "indexdata/program_options.h"
#include "listing/entry_list.h"
#include "screen_while_waiting.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace veldor {
namespace {

using namespace plat::con;

// The comma in "Apple {,} pie" stands inside braces and ends no heading, "3-5, 9" stays one unit
// despite its comma, and an empty text gives no units at all, not one empty unit.
TEST(YankUnits, HeadingsOrWordsThenThePageReferences)
{
    struct Case {
        const char* text;
        int type;
        std::vector<std::string> units;
    };
    const Case cases[] = {
        {"Banana split, yellow, 7", 0, {"Banana split", "yellow", "7"}},
        {"Banana split, yellow, 7", 1, {"Banana", "split", "yellow", "7"}},
        {"Apple {,} pie, red, 3-5, 9", 0, {"Apple {,} pie", "red", "3-5, 9"}},
        {"Apple, see Pear", 0, {"Apple", "see Pear"}},
        {"Apple", 1, {"Apple"}},
        {"", 0, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> units;
        for (const YankUnit& unit : yank_units(c.text, c.type))
            units.emplace_back(std::string_view(c.text).substr(unit.start, unit.end - unit.start));
        EXPECT_EQ(units, c.units) << c.text << " type " << c.type;
    }
}

class YankTest : public testing::EditSessionTest {
protected:
    YankTest()
    {
        for (const char* text : {"Apple, red, 3", "Apple, green, 5", "Banana split, yellow, 7"})
            add(text);
        std::int32_t top = 1;
        listing_end = show_entry_list(top, entry_count, line_row, 0, '\xC4');
        yank_type = 0;
        yank_offset = -1;
    }

    // Yanks into `line` as the entry being added after the listed ones.
    std::optional<int> yank(std::string& line)
    {
        return run([&] {
            result = yank_from_previous(line, entry_count, line_row, listing_end, line_row,
                                        entry_count);
        });
    }

    std::int32_t listing_end = 0;
    int line_row = 0;
    // Starts at a number the yank does not return, so a yank cut off before it returned does not
    // pass for a success.
    int result = 1000;
};

TEST_F(YankTest, ArrowsPickTheUnitAndEnterInsertsIt)
{
    struct Case {
        const char* what;
        std::function<void(MemoryDevice&)> keys;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"the first heading of the entry above", [](MemoryDevice&) {}, "Banana split "},
        {"Right", [](MemoryDevice& d) { d.key(VK_RIGHT); }, "yellow "},
        {"the page part is the last unit", [](MemoryDevice& d) {
             d.key(VK_RIGHT).key(VK_RIGHT).key(VK_RIGHT);
         },
         "7 "},
        {"Left stops at the first", [](MemoryDevice& d) { d.key(VK_LEFT).key(VK_LEFT); },
         "Banana split "},
        {"F2 yanks words", [](MemoryDevice& d) { d.key(VK_F2); }, "Banana "},
        {"F2 and Right", [](MemoryDevice& d) { d.key(VK_F2).key(VK_RIGHT); }, "split "},
        {"Up to the entry above", [](MemoryDevice& d) { d.key(VK_UP).key(VK_RIGHT); }, "green "},
        {"Up stops at the first listed", [](MemoryDevice& d) {
             // The yank starts at entry 3, so two steps reach entry 1 and the third has no effect.
             d.key(VK_UP).key(VK_UP).key(VK_UP).key(VK_RIGHT);
         },
         "red "},
        {"Alt+Down moves up as Up", [](MemoryDevice& d) { d.key(VK_DOWN, STATE_LEFT_ALT); },
         "Apple "},
        {"Down stops at the last listed", [](MemoryDevice& d) { d.key(VK_DOWN); },
         "Banana split "},
        {"Up then Down", [](MemoryDevice& d) { d.key(VK_UP).key(VK_DOWN).key(VK_RIGHT); },
         "yellow "},
    };
    for (const Case& c : cases) {
        // F2 and the insertion can change these globals; without this a case would start with the
        // type and offset left by the one before.
        yank_type = 0;
        yank_offset = -1;
        edit_offset = 0;
        std::string line;
        c.keys(dev);
        dev.key(VK_RETURN);
        EXPECT_EQ(yank(line), std::nullopt) << c.what;
        EXPECT_EQ(result, 1) << c.what;
        EXPECT_EQ(line, c.line) << c.what;
    }
    EXPECT_EQ(yank_type, 0);
    dev.key(VK_F2).key(VK_F1);
    std::string line = "kept";
    yank(line);
    EXPECT_EQ(yank_type, 1);  // kept for the next yank
    EXPECT_EQ(line, "kept");
    EXPECT_EQ(result, 1);
}

TEST_F(YankTest, TheUnitGoesInAtTheYankOffset)
{
    struct Case {
        int yank_offset;
        std::int16_t edit_offset;
        std::int16_t cursor_follows;
        const char* line;
        int offset_after;
    };
    // "Banana split " is 13 characters with its space. When the cursor follows, the offset moves
    // by 12, to just before that space: 3 becomes 15. Otherwise it stays, even at 40, where the
    // text goes to the end of the 4-character line and the offset is not pulled back.
    const Case cases[] = {
        {0, 7, 1, "Banana split x, 9", 12},
        {2, 7, 0, "x,Banana split  9", 2},
        {-1, 3, 1, "x, Banana split 9", 15},  // the editor's offset is taken and kept
        {-1, 3, 0, "x, Banana split 9", 3},
        {40, 0, 0, "x, 9Banana split ", 40},
    };
    for (const Case& c : cases) {
        yank_offset = c.yank_offset;
        edit_offset = c.edit_offset;
        YANK_CURSOR = c.cursor_follows;
        std::string line = "x, 9";
        dev.key(VK_RETURN);
        yank(line);
        EXPECT_EQ(line, c.line) << c.yank_offset;
        EXPECT_EQ(yank_offset, c.offset_after) << c.yank_offset;
    }
}

TEST_F(YankTest, ALineThatWouldGrowTooLongIsRefused)
{
    // One character over: RECSIZE - 12 plus the 13 of the unit and its space makes RECSIZE + 1.
    // After pop_back the sum is exactly RECSIZE, which is still accepted.
    std::string line(static_cast<std::size_t>(RECSIZE) - 12, 'x');  // "Banana split " too much
    const std::string before = line;
    dev.key(VK_RETURN);
    yank(line);
    EXPECT_EQ(result, MSG_CANT_YANK_TOO_LONG);
    EXPECT_EQ(line, before);
    line.pop_back();
    dev.key(VK_RETURN);
    yank(line);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(line.size(), static_cast<std::size_t>(RECSIZE));
}

TEST_F(YankTest, NothingToYankFromGivesNoPreviousEntry)
{
    std::string line = "x";
    struct Case {
        const char* what;
        std::int32_t entry;
        int entry_row;
        std::int32_t listing_end;
    };
    const Case cases[] = {
        {"no entry row", 4, -1, 4},
        {"row 4 with a new entry", 4, 4, 4},
    };
    for (const Case& c : cases) {
        // No key is queued, so the refusal has to come before the yank waits for one.
        EXPECT_EQ(yank_from_previous(line, c.entry, c.entry_row, c.listing_end, 10, c.entry),
                  MSG_NO_PREVIOUS_ENTRY)
            << c.what;
    }
    // Row 8 is neither -1 nor 4, so this refusal comes from the empty record of listed entries,
    // not from the row.
    reset_listed_entries();
    EXPECT_EQ(yank_from_previous(line, 4, 8, 4, 8, 4), MSG_NO_PREVIOUS_ENTRY);
    EXPECT_EQ(line, "x");
}

TEST_F(YankTest, TheUnitIsHighlightedUnderThePromptAndTheScreenComesBack)
{
    const std::vector<std::string> before = dev.text();
    const testing::ScreenWhileWaiting waiting(dev);
    // Right moves the highlight to "yellow", the idle time lets the waiting screen be captured,
    // and F1 then leaves without a change.
    dev.key(VK_RIGHT).idle(2000).key(VK_F1);
    std::string line;
    yank(line);
    ASSERT_FALSE(waiting.text().empty());
    EXPECT_EQ(waiting.text()[static_cast<std::size_t>(screen_rows - 1)],
              "Use arrow keys to select text and press <ENTER> (F2 to toggle type)");
    EXPECT_EQ(waiting.text()[6].substr(0, 27), "3   Banana split, yellow, 7");
    EXPECT_EQ(waiting.attr_at(4, 6), colour_entry);
    // The number takes columns 0 to 3 and "Banana split, " the next 14, so "yellow" covers 18 to
    // 23 and the comma at 24 is back in the entry colour.
    EXPECT_EQ(waiting.attr_at(18, 6), colour_yank);  // yellow
    EXPECT_EQ(waiting.attr_at(24, 6), colour_entry);
    EXPECT_EQ(dev.text(), before);
}

TEST_F(YankTest, EditingAListedEntryYanksFromTheOneAboveOrBelowIt)
{
    struct Case {
        std::int32_t edited;
        const char* line;  // the second unit of the entry yanked from
    };
    // Entries 2 and 3 start from the entry above. Entry 1 has none, so it starts from entry 2,
    // below it.
    const Case cases[] = {{2, "red "}, {1, "green "}, {3, "green "}};
    for (const Case& c : cases) {
        dev.key(VK_RIGHT).key(VK_RETURN);
        std::string line;
        int slot = 0;
        const int row = find_listed_entry(c.edited, slot);
        run([&] { result = yank_from_previous(line, c.edited, row, listing_end, row, c.edited); });
        EXPECT_EQ(result, 1) << c.edited;
        EXPECT_EQ(line, c.line) << c.edited;
    }
}

}  // namespace
}  // namespace veldor

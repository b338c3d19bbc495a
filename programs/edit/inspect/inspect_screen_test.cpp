#include "inspect/inspect_screen.h"

#include "authority/authority_table.h"

#include "edit_session_fixture.h"
#include "files/authority_options.h"
#include "pause_snapshots.h"

#include "console/key_codes.h"
#include "console/scoped_value.h"
#include "indexdata/authority_settings.h"
#include "indexdata/batch_file.h"
#include "indexdata/index_definition.h"
#include "indexdata/memory_pool.h"
#include "indexdata/program_options.h"
#include "indexdata/search_mode.h"
#include "listing/listing_state.h"
#include "platform/files.h"
#include "search/search_functions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace veldor {
namespace {

using namespace plat::con;
using testing::PauseSnapshots;
using testing::shows;

class InspectScreenTest : public testing::EditSessionTest {
protected:
    InspectScreenTest() { reset_search_functions(); }
    ~InspectScreenTest() override
    {
        reset_search_functions();
        reset_search_mode();
        group_listing_on = false;
    }

    void add_all(const std::vector<std::string>& texts)
    {
        for (const std::string& text : texts)
            add(text);
    }

    // Runs the screen on the keys queued on the device; the screens at its pauses.
    std::vector<std::vector<std::string>> inspect()
    {
        const PauseSnapshots pauses(dev);
        run([] { entry_count = inspect_entries(entry_count, "", 0); });
        return pauses.shots();
    }

    // A command typed at the prompt, ended with Enter, then a pause.
    void command(std::string_view text) { dev.type(std::string(text) + "\r").idle(2000); }

    // Whether a batch on disk holds `text`.
    static bool stored(const std::string& text)
    {
        for (int batch = 1; batch <= 11; ++batch)
            for (const std::string& held : disk_batch(batch))
                if (held == text)
                    return true;
        return false;
    }

    // The row of the prompt.
    static int last_row() { return screen_rows - 1; }

    std::string row(const std::vector<std::string>& screen, int number) const
    {
        return number < static_cast<int>(screen.size()) ? screen[static_cast<std::size_t>(number)]
                                                        : std::string();
    }
};

// Add on Edit under automatic regeneration and automatic sort (as in a new index), autocomplete
// off while a listed entry is edited: the table of authorities in use, as its file holds it,
// after `typed` (keys and texts) and F1 twice.
class AddOnEditTableTest : public InspectScreenTest {
protected:
    AddOnEditTableTest()
    {
        USE_AUTHORITY_TABLE = 1;
        ADD_TO_AUTHORITY_TABLE = 0;
        REGENERATE_AUTHORITY_TABLE = 1;
        USE_AUTOCOMPLETE_ON_EDIT = 0;
        FILE_FLAG = 0;
        add_all({"axe, 3", "cat, 9"});
        INSTASORT = 1;
        layout_memory_pool();
    }

    std::string table_after(const std::function<void()>& typed)
    {
        typed();
        dev.idle(2000).key(VK_F1).idle(2000).key(VK_F1);
        run([] { entry_count = inspect_entries(entry_count, "", 1); });
        EXPECT_TRUE(heading_tree);
        if (!heading_tree)
            return {};
        const std::string path = (folder.path() / "kept.toa").string();
        plat::fs::Stream stream = plat::fs::fopen(path, "wb");
        EXPECT_EQ(heading_tree_write(*heading_tree, stream), 0);
        EXPECT_TRUE(stream.close());
        return folder.read("kept.toa");
    }
};

// Once regenerated on the screen, the table takes each stored entry's headings instead of
// reading the whole index again: it is the table a regeneration gives.
TEST_F(AddOnEditTableTest, TheTableKeptWhileTypingIsTheOneARegenerationGives)
{
    static const char* const words[] = {"pear", "apple", "fig", "Smith", "yew", "oak", "elm"};
    const std::string kept = table_after([this] {
        for (int i = 0; i < 40; ++i) {
            std::string entry = words[i * 5 % 7];
            if (i % 3 == 0)
                entry += std::string(", ") + words[i % 7];
            if (i % 4 == 0)
                entry += std::string(", ") + words[i % 5] + " tree";
            dev.type(entry + " " + std::to_string(i + 1) + "\r").idle(100);
        }
    });
    EXPECT_NE(kept.find("_, _, yew tree"), std::string::npos) << kept;
    generate_authority_table(true, 0);
    const std::string path = (folder.path() / "again.toa").string();
    plat::fs::Stream stream = plat::fs::fopen(path, "wb");
    EXPECT_EQ(heading_tree_write(*heading_tree, stream), 0);
    EXPECT_TRUE(stream.close());
    EXPECT_EQ(kept, folder.read("again.toa"));
}

// A listed entry emptied leaves the index, and its heading the table: the next entry
// regenerates the table.
TEST_F(AddOnEditTableTest, AnEmptiedEntrysHeadingLeavesTheTable)
{
    const std::string kept = table_after([this] {
        const std::string first = "quince, ripe 1";
        dev.type(first + "\r").idle(100).type("apple 2\r").idle(100).type("4\r").idle(100);
        for (std::size_t i = 0; i < first.size(); ++i)
            dev.key(VK_BACK);
        dev.key(VK_RETURN).idle(100).type("birch 3\r");
    });
    EXPECT_EQ(kept, "apple\naxe\nbirch\ncat\n");
}

// Add on Edit keeps a line it does not store, with the reason on the bottom row under the
// entry line (where it stays while the line is edited again): a heading without a page number,
// markup left open, and a line that begins with a number but holds more than it, which is an
// entry refused for the digit it begins with, not the number of an entry to open in its place
// (entry 2 is listed).
TEST_F(InspectScreenTest, AddOnEditKeepsALineItDoesNotStoreAndSaysWhy)
{
    add_all({"axe, 3", "cat, 9", "dog, 4"});
    const struct {
        const char* typed;
        const char* reason;
    } cases[] = {
        {"quinces", " Add page number or press <RETURN>"},
        {"quince, \\78", " \\ not matched in each heading and page reference"},
        // The refusal says how such a heading is typed.
        {"1930s slump, 52",
         " First letter not recognized: type a leading number in braces, {1930s} slump"},
        {"2 bus route, 12",
         " First letter not recognized: type a leading number in braces, {1930s} slump"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        dev.idle(2000).type(std::string(c.typed) + "\r").idle(2000).key(VK_F1).idle(2000);
        const PauseSnapshots pauses(dev);
        run([] { entry_count = inspect_entries(entry_count, "", 1); });
        const auto shots = pauses.shots();
        ASSERT_GE(shots.size(), 2u);
        EXPECT_EQ(row(shots[1], last_row()), c.reason);
        EXPECT_TRUE(shows(shots[1], std::string("4 ") + c.typed)) << row(shots[1], 10);
        EXPECT_FALSE(stored(c.typed));
        EXPECT_EQ(entry_count, 4);
    }
}

// A number alone on Add on Edit's line still edits the listed entry of that number.
TEST_F(InspectScreenTest, AddOnEditEditsTheListedEntryANumberAloneNames)
{
    add_all({"axe, 3", "cat, 9", "dog, 4"});
    dev.idle(2000).type("2\r").key(VK_END).type("0\r").idle(2000).key(VK_F1).idle(2000);
    run([] { entry_count = inspect_entries(entry_count, "", 1); });
    EXPECT_TRUE(stored("cat, 90"));
    EXPECT_EQ(entry_count, 4);
}

// Sixty entries of one heading each, "entry ab, 1" and so on: the 34 list rows of the 40-row
// screen show 34 of them.
std::vector<std::string> sixty_entries()
{
    std::vector<std::string> texts;
    for (int i = 1; i <= 60; ++i)
        texts.push_back(std::string("entry ") + static_cast<char>('a' + i / 26) +
                        static_cast<char>('a' + i % 26) + ", " + std::to_string(i));
    return texts;
}

TEST_F(InspectScreenTest, AnEmptyIndexSaysSoAndPagingStaysOnIt)
{
    dev.idle(2000).key(VK_NEXT).idle(2000).key(VK_F1);
    // The page down draws the same screen again.
    const auto shots = inspect();
    ASSERT_EQ(shots.size(), 1u);
    for (const auto& shot : shots) {
        EXPECT_EQ(row(shot, 4), "Empty index");
        EXPECT_EQ(row(shot, last_row()), "Ready ==>");
    }
    EXPECT_TRUE(shows(shots[0], "Press <PgUp> or <PgDn>, <CTRL>U Menu, F4 Add Entries, Enter ?? "
                                "or ??? for help"));
    EXPECT_TRUE(shows(shots[0], ": Ignore case/no wild"));
    EXPECT_TRUE(shows(shots[0], ": Group (inactive)"));
}

// A page down starts the next screen with the last entry of the one before; Ctrl+PgDn shows
// the end, Ctrl+PgUp the start again, Alt+Down and Alt+Up a line on and back.
TEST_F(InspectScreenTest, PagingKeysMoveTheTopLine)
{
    add_all(sixty_entries());
    dev.idle(2000).key(VK_NEXT).idle(2000);
    dev.key(VK_NEXT, STATE_LEFT_CTRL).idle(2000);
    dev.key(VK_PRIOR, STATE_LEFT_CTRL).idle(2000);
    dev.key(VK_DOWN, STATE_LEFT_ALT).idle(2000);
    dev.key(VK_UP, STATE_LEFT_ALT).idle(2000);
    // On the first screen PgUp stays there: the same screen again.
    dev.key(VK_PRIOR).idle(2000).key(VK_F1);
    const auto shots = inspect();
    ASSERT_EQ(shots.size(), 6u);
    EXPECT_EQ(row(shots[0], 4), "1   entry ab, 1");
    EXPECT_EQ(row(shots[0], 37), "34  entry bi, 34");
    EXPECT_EQ(row(shots[1], 4), "34  entry bi, 34");
    EXPECT_EQ(row(shots[2], 4), "27  entry bb, 27");
    EXPECT_EQ(row(shots[2], 37), "60  entry ci, 60");
    EXPECT_EQ(row(shots[3], 4), "1   entry ab, 1");
    EXPECT_EQ(row(shots[4], 4), "2   entry ac, 2");
    EXPECT_EQ(row(shots[5], 4), "1   entry ab, 1");
}

// A number on the screen edits that entry; one that is not gets the box of -71 and the line
// keeps the number.
TEST_F(InspectScreenTest, OnlyAListedNumberIsEdited)
{
    add_all(sixty_entries());
    dev.idle(2000);
    command("50");
    dev.key(VK_ESCAPE).idle(2000);
    dev.key(VK_BACK).key(VK_BACK);
    command("3");
    dev.key(VK_END).type("0").key(VK_RETURN).idle(2000).idle(2000).key(VK_F1);
    const auto shots = inspect();
    ASSERT_GE(shots.size(), 4u);
    EXPECT_TRUE(shows(shots[1], "Unrecognized command.")) << shots[1][10];
    EXPECT_EQ(row(shots[2], last_row()), "Ready ==> 50");
    EXPECT_TRUE(stored("entry ad, 30"));
    EXPECT_EQ(dev.row_text(6), "3   entry ad, 30");
    EXPECT_EQ(dev.row_text(last_row()), "Ready ==>");
}

// Letters at the prompt go to the first entry that begins with them, in either case while case
// is ignored; the entry above the first row shares its heading, so "ctd" stands in the number.
TEST_F(InspectScreenTest, LettersGoToTheEntryTheyBegin)
{
    add_all({"apple, red, 3", "banana, 5", "cherry, black, 7", "cherry, red, 9", "date, 2"});
    dev.idle(2000);
    command("CH");
    command("cherry, r");
    command("zebra");
    dev.key(VK_F1);
    const auto shots = inspect();
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_EQ(row(shots[1], 4), "3   cherry, black, 7");
    EXPECT_EQ(row(shots[1], 5), "4      red, 9");
    EXPECT_EQ(row(shots[2], 4), "ctd cherry, red, 9");
    EXPECT_EQ(row(shots[3], 4), "ZEBRA                                                       .. not found");
    EXPECT_EQ(row(shots[3], last_row()), "Ready ==> zebra");
}

// "+" and a text search from the top line on, so the top line itself is found; "+" alone then
// finds the next; the deleted query's marker is never found.
TEST_F(InspectScreenTest, PlusSearchesFromTheTopLineAndAloneForTheNext)
{
    add_all({"cat, 1", "dog, 2", "? Query Deleted cat", "eel, cat food, 3", "fox, 4"});
    dev.idle(2000);
    command("+cat");
    command("+");
    command("+");
    dev.key(VK_F1);
    // The first search finds the top line: the screen stays as it was.
    const auto shots = inspect();
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(row(shots[0], 4), "1   cat, 1");
    EXPECT_EQ(row(shots[1], 4), "3   eel, cat food, 3");
    EXPECT_EQ(row(shots[2], 4).substr(0, 1), "+");
    EXPECT_NE(row(shots[2], 4).find(".. not found"), std::string::npos);
}

TEST_F(InspectScreenTest, MinusAloneWithNothingBeforeGivesTheHyphenHint)
{
    add_all({"cat, 1", "dog, 2"});
    dev.idle(2000);
    command("-");
    dev.key(VK_F1);
    const auto shots = inspect();
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_NE(row(shots[1], 4).find(".. not found"), std::string::npos) << row(shots[1], 4);
    // The hint runs on to the next row.
    EXPECT_NE((row(shots[1], 4) + row(shots[1], 5)).find("To search for - use \\-"),
              std::string::npos);
}

// Mode 0 ignores case, mode 1 (F2 at the prompt) respects it.
TEST_F(InspectScreenTest, TheSearchModeDecidesWhetherCaseCounts)
{
    add_all({"apple, 1", "Bee, Cat, 2", "bee, cat, 3"});
    dev.idle(2000);
    command("+CAT");
    dev.key(VK_F2).idle(2000);
    command("+CAT");
    dev.key(VK_F1);
    const auto shots = inspect();
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_EQ(row(shots[1], 4), "2   Bee, Cat, 2");
    EXPECT_TRUE(shows(shots[2], ": Respect case/no wild"));
    EXPECT_NE(row(shots[3], 4).find(".. not found"), std::string::npos);
}

// With group listing on, a text becomes the group text and only its members are listed; a number
// edits the listed entry when GROUP_NUMBERS is off, and "+" is a search among the members, never
// a group text.
TEST_F(InspectScreenTest, GroupListingTakesTextsButNotSearchesOrNumbersWhenTold)
{
    const ScopedValue numbers{GROUP_NUMBERS, std::int16_t{0}};
    add_all({"apple, 1", "bee, cat, 2", "cat, 3", "dog, 4"});
    dev.idle(2000);
    dev.key('H', STATE_LEFT_CTRL).idle(2000);
    command("cat");
    command("+bee");
    command("3");
    dev.key(VK_END).type("0").key(VK_RETURN).idle(2000).key(VK_F1);
    const auto shots = inspect();
    ASSERT_GE(shots.size(), 4u);
    EXPECT_EQ(row(shots[1], last_row()), "Group ==>");
    // The list starts from the entry above the top line: none here.
    EXPECT_TRUE(shows(shots[2], ": Group CAT"));
    EXPECT_EQ(SELECT_PATTERN, "CAT");
    EXPECT_EQ(row(shots[2], 4), "2   bee, cat, 2");
    EXPECT_EQ(row(shots[2], 5), "3   cat, 3");
    EXPECT_EQ(row(shots[2], 6), "End of index");
    EXPECT_TRUE(stored("cat, 30"));
}

// Ctrl-H again ends the group: every entry is listed, from the one above the top line.
TEST_F(InspectScreenTest, CtrlHEndsTheGroup)
{
    add_all({"apple, 1", "bee, cat, 2", "cat, 3", "dog, 4"});
    dev.idle(2000);
    dev.key('H', STATE_LEFT_CTRL).idle(2000);
    command("cat");
    dev.key('H', STATE_LEFT_CTRL).idle(2000).key(VK_F1);
    const auto shots = inspect();
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_EQ(row(shots[2], 4), "2   bee, cat, 2");
    EXPECT_EQ(row(shots[2], 6), "End of index");
    EXPECT_EQ(row(shots[3], 4), "1   apple, 1");
    EXPECT_EQ(row(shots[3], 7), "4   dog, 4");
    EXPECT_TRUE(shows(shots[3], ": Group (inactive)"));
    EXPECT_EQ(row(shots[3], last_row()), "Ready ==>");
}

// Ctrl-K asks for a line number, which becomes the top line; Alt+L keeps the top line and
// Alt+Shift+L goes back to it.
TEST_F(InspectScreenTest, GoToALineAndTheStoredLine)
{
    add_all(sixty_entries());
    dev.idle(2000);
    dev.key('K', STATE_LEFT_CTRL).idle(2000);
    command("20");
    dev.key('L', STATE_LEFT_ALT).idle(2000);
    dev.key(VK_HOME, STATE_LEFT_CTRL).idle(2000);
    dev.key('L', STATE_LEFT_ALT | STATE_SHIFT).idle(2000).key(VK_F1);
    const auto shots = inspect();
    ASSERT_EQ(shots.size(), 5u);
    EXPECT_EQ(row(shots[1], last_row()), "Goto line ==>");
    EXPECT_EQ(row(shots[2], 4), "20  entry au, 20");
    EXPECT_EQ(STORE_LINE_NUMBER, 20);
    EXPECT_EQ(row(shots[3], 4), "1   entry ab, 1");
    EXPECT_EQ(row(shots[4], 4), "20  entry au, 20");
}

}  // namespace
}  // namespace veldor

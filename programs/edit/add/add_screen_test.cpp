#include "add/add_screen.h"
#include "add/add_screen_state.h"
#include "authority/authority_table.h"

#include "edit_session_fixture.h"
#include "files/authority_options.h"
#include "file_size_limit.h"
#include "leave/leave_index.h"
#include "listing/listing_state.h"
#include "listing/screen_entries.h"
#include "pause_snapshots.h"

#include "console/program_hooks.h"
#include "console/scoped_value.h"
#include "indexdata/authority_settings.h"
#include "indexdata/colours.h"
#include "indexdata/disk_space.h"
#include "indexdata/entry_store.h"
#include "indexdata/index_save.h"
#include "indexdata/index_definition.h"
#include "indexdata/memory_pool.h"
#include "indexdata/message_codes.h"
#include "indexdata/program_options.h"
#include "indexdata/session.h"
#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace veldor {
namespace {

using namespace plat::con;
using testing::Texts;

class AddScreenTest : public testing::EditSessionTest {
protected:
    // Entries already in the index, then automatic sort as `automatic_sort` says (loading the
    // batches into the pool when on).
    void open_with(bool automatic_sort)
    {
        add("axe, 3");
        add("cat, 9");
        INSTASORT = automatic_sort;
        layout_memory_pool();
    }

    void type_entries()
    {
        dev.type("banana, 5\r").type("apple, 7\r").type("?check this, 2\r").type("bee, 1\r");
    }

    static std::optional<int> run_screen()
    {
        return run([] { add_entries_screen(); });
    }

    static BatchHeader header(int batch)
    {
        return batch_table[static_cast<std::size_t>(batch)].header;
    }

    // The header as the batch file holds it.
    BatchHeader header_on_disk(int batch) const
    {
        const std::string bytes = folder.read("BOOK" + std::to_string(batch) + ".IND");
        std::array<char, BATCH_HEADER_SIZE> head{};
        std::copy_n(bytes.begin(), head.size(), head.begin());
        return decode_batch_header(head);
    }
};

TEST_F(AddScreenTest, TheHeaderStandsAboveARuleAndLeavingSaysSo)
{
    dev.key(VK_F1);
    EXPECT_EQ(run_screen(), std::nullopt);
    // The line editor's status line covers the start of the first row.
    EXPECT_EQ(cells(16, 1, 52), "       : F3 Flip : F4 Rotate : F5 Yank : F6 Del word");
    EXPECT_EQ(dev.row_text(2),
              "Enter ? for help, ?? more help. <ESCAPE>, ↓↑ then <ENTER> to edit previous entry");
    std::string rule;
    for (int col = 0; col < screen_cols; ++col)
        rule += "─";
    EXPECT_EQ(dev.row_text(3), rule);
    const struct {
        int col;
        std::uint16_t colour;
    } colours[] = {{0, colour_information}, {6, colour_emphasis}, {7, colour_information},
                   {18, colour_emphasis}, {32, colour_emphasis}, {44, colour_information},
                   {50, colour_emphasis}, {58, colour_information}};
    for (const auto& c : colours)
        EXPECT_EQ(dev.attr_at(c.col, 2), c.colour) << c.col;
    EXPECT_EQ(dev.row_text(screen_rows - 1), "Returning to main menu ...");
    EXPECT_EQ(CHANGE_IDENTICAL_HEADINGS, 2);
    EXPECT_TRUE(batch_addressing);
}

TEST_F(AddScreenTest, QuestionMarksAndTheHelpKeyOpenHelpAndStoreNothing)
{
    const testing::PauseSnapshots pauses(dev);
    dev.type("?\r").type("??\r").idle(2000).key(VK_F1).key(VK_F3, STATE_LEFT_CTRL).type("\r");
    dev.idle(2000).key(VK_F1);
    EXPECT_EQ(run_screen(), std::nullopt);
    ASSERT_EQ(pauses.shots().size(), 2u);
    EXPECT_TRUE(testing::shows(pauses.shots()[0], "VELDOR ADD SCREEN HELP MENU"));
    // The help screen is gone and the line is empty.
    EXPECT_FALSE(testing::shows(pauses.shots()[1], "VELDOR ADD SCREEN HELP MENU"));
    EXPECT_EQ(pauses.shots()[1][4], "1");
    ASSERT_EQ(help.spawned.size(), 2u);
    for (const auto& args : help.spawned)
        EXPECT_NE(args.back().find("entry_structure_help.htm"), std::string::npos);
    EXPECT_EQ(entry_count, 1);
    EXPECT_EQ(disk_batch(final_batch), Texts{});
}

TEST_F(AddScreenTest, ANearlyFullDiskKeepsTheScreenShut)
{
    free_disk_bytes = DISK_MARGIN + RECSIZE - 1;
    EXPECT_EQ(run_screen(), std::nullopt);
    EXPECT_EQ(start_mode, MSG_DISK_FULL);
    EXPECT_FALSE(screen_shows("F3 Flip"));
}

TEST_F(AddScreenTest, WhileItRunsIdenticalHeadingsAreLeftAloneAndNewEntriesComeFromThePool)
{
    open_with(false);
    int identical = -1;
    std::string newest;
    static std::function<void()> look;
    look = [&] {
        identical = CHANGE_IDENTICAL_HEADINGS;
        newest = screen_entry_text(entry_count - 1);
    };
    SAVE_INTERVAL = 1;
    const ScopedValue hook{idle_autosave, +[] { look(); }};
    dev.type("banana, 5\r").idle(2000).key(VK_F1);
    EXPECT_EQ(run_screen(), std::nullopt);
    EXPECT_EQ(identical, 0);
    EXPECT_EQ(newest, "banana, 5");
    EXPECT_EQ(CHANGE_IDENTICAL_HEADINGS, 2);
}

TEST_F(AddScreenTest, WithoutAutomaticSortNewEntriesAreAppendedToTheirBatchesInEntryOrder)
{
    open_with(false);
    type_entries();
    dev.key(VK_F1);
    EXPECT_EQ(run_screen(), std::nullopt);
    EXPECT_EQ(disk_batch(1), (Texts{"axe, 3", "apple, 7"}));
    EXPECT_EQ(disk_batch(2), (Texts{"banana, 5", "bee, 1"}));
    EXPECT_EQ(disk_batch(3), (Texts{"cat, 9"}));
    EXPECT_EQ(disk_batch(final_batch), (Texts{"?check this, 2"}));
    EXPECT_EQ(entry_count, 7);
    for (int batch = 1; batch <= final_batch; ++batch) {
        EXPECT_EQ(header_on_disk(batch), header(batch)) << batch;
        EXPECT_EQ(header(batch).next_entry_number, 7) << batch;
    }
    EXPECT_EQ(pool_text_end, pool_text_start);
    EXPECT_FALSE(pool_modified);
    EXPECT_EQ(first_new_entry, 0);
    EXPECT_EQ(entry_number_offset, 0);
}

TEST_F(AddScreenTest, UnderAutomaticSortNewEntriesTakeTheirSortedPlacesAndQueriesGoToDisk)
{
    open_with(true);
    type_entries();
    dev.key(VK_F1);
    EXPECT_EQ(run_screen(), std::nullopt);
    EXPECT_EQ(memory_batch(1), (Texts{"apple, 7", "axe, 3"}));
    EXPECT_EQ(memory_batch(2), (Texts{"banana, 5", "bee, 1"}));
    EXPECT_EQ(memory_batch(3), (Texts{"cat, 9"}));
    expect_sorted_batches();
    EXPECT_EQ(disk_batch(final_batch), (Texts{"?check this, 2"}));
    EXPECT_EQ(header_on_disk(final_batch), header(final_batch));
    EXPECT_EQ(entry_count, 7);
    EXPECT_TRUE(pool_modified);
}

TEST_F(AddScreenTest, EditingTheOnlyListedEntryHasNothingBelowItToYankFrom)
{
    open_with(false);
    FILE_FLAG = 0;
    const testing::PauseSnapshots pauses(dev);
    const std::string deleted = "banana, 5";
    dev.type("zebra, 9\r").type(deleted + "\r");
    // Entry 4 emptied: deleted, its text left behind the pool's last one.
    dev.type("4\r");
    for (std::size_t i = 0; i < deleted.size(); ++i)
        dev.key(VK_BACK);
    dev.key(VK_RETURN);
    // Entry 3, the only one listed, edited: below it stands only the entry line.
    dev.type("3\r").key(VK_F5).idle(2000).key(VK_RETURN).key(VK_F1);
    EXPECT_EQ(run_screen(), std::nullopt);
    ASSERT_EQ(pauses.shots().size(), 1u);
    EXPECT_EQ(pauses.shots()[0][4], "3 zebra, 9");
    EXPECT_EQ(pauses.shots()[0][static_cast<std::size_t>(screen_rows - 1)], " No previous entry");
    EXPECT_EQ(disk_batch(store_batch("zebra, 9")), (Texts{"zebra, 9"}));
}

TEST_F(AddScreenTest, AClickOnAListedEntryEditsItFromTheClickedCharacter)
{
    open_with(false);
    FILE_FLAG = 0;
    dev.type("zebra, 9\r").type("yak, 8\r");
    // "3   zebra, 9" on the first listing row: the click falls on the "b".
    dev.click(6, 4).type("x\r").key(VK_F1);
    EXPECT_EQ(run_screen(), std::nullopt);
    EXPECT_EQ(disk_batch(store_batch("zebra, 9")), (Texts{"zexbra, 9", "yak, 8"}));
}

// An entry as long as the record allows, without a page number: asked for one once, the
// entry line takes Enter again as it would for a shorter entry.
TEST_F(AddScreenTest, AnEntryFillingTheRecordIsStoredWithoutPageNumberOnTheSecondEnter)
{
    RECSIZE = 30;
    open_with(false);
    const std::string full = "zebra" + std::string(RECSIZE - 5, 'z');
    dev.type(full + "\r").type("\r").key(VK_F1);
    EXPECT_EQ(run_screen(), std::nullopt);
    EXPECT_EQ(disk_batch(store_batch(full)), (Texts{full}));
}

// "4      red, 8" under "3   zebra, 9": the shared heading is left out, and the click on the
// "d" still lands on the "d".
TEST_F(AddScreenTest, AClickOnAnEntryShownWithoutItsSharedHeadingFindsTheClickedCharacter)
{
    open_with(false);
    FILE_FLAG = 0;
    dev.type("zebra, 9\r").type("zebra, red, 8\r");
    dev.click(9, 5).type("x\r").key(VK_F1);
    EXPECT_EQ(run_screen(), std::nullopt);
    EXPECT_EQ(disk_batch(store_batch("zebra, 9")), (Texts{"zebra, 9", "zebra, rexd, 8"}));
}

// F1 while a clicked entry is edited leaves that entry as it was and ends the screen too.
TEST_F(AddScreenTest, F1WhileEditingAClickedEntryEndsTheScreen)
{
    open_with(false);
    FILE_FLAG = 0;
    dev.type("zebra, 9\r").type("yak, 8\r");
    dev.click(6, 4).type("x").key(VK_F1);
    EXPECT_EQ(run_screen(), std::nullopt);
    EXPECT_EQ(dev.row_text(screen_rows - 1), "Returning to main menu ...");
    EXPECT_EQ(disk_batch(store_batch("zebra, 9")), (Texts{"zebra, 9", "yak, 8"}));
}

// Leaving wipes the whole status line: a long one that the last entry left is not written
// over in part.
// The table of authorities in use, as its file holds it; automatic regeneration on (as in a
// new index) and autocomplete off while a listed entry is edited.
class AddScreenTableTest : public AddScreenTest {
protected:
    AddScreenTableTest()
    {
        USE_AUTHORITY_TABLE = 1;
        ADD_TO_AUTHORITY_TABLE = 0;
        REGENERATE_AUTHORITY_TABLE = 1;
        USE_AUTOCOMPLETE_ON_EDIT = 0;
    }

    std::string table() const
    {
        const std::string path = (folder.path() / "kept.toa").string();
        plat::fs::Stream stream = plat::fs::fopen(path, "wb");
        EXPECT_EQ(heading_tree_write(*heading_tree, stream), 0);
        EXPECT_TRUE(stream.close());
        return folder.read("kept.toa");
    }
};

// Once regenerated on the screen, the table takes each typed entry's headings instead of reading
// the whole index again: past the listing (the entries placed and merged as they scroll off),
// it is the table a regeneration of the index gives.
TEST_F(AddScreenTableTest, TheTableKeptWhileTypingIsTheOneARegenerationGives)
{
    open_with(true);
    INSTAMERGE = 1;
    static const char* const words[] = {"pear", "apple", "fig", "Smith", "yew", "oak", "elm"};
    for (int i = 0; i < 90; ++i) {
        std::string entry = words[i * 5 % 7];
        if (i % 3 == 0)
            entry += std::string(", ") + words[i % 7];
        if (i % 4 == 0)
            entry += std::string(", ") + words[i % 5] + " tree";
        dev.type(entry + " " + std::to_string(i + 1) + "\r");
    }
    dev.key(VK_F1);
    EXPECT_EQ(run_screen(), std::nullopt);
    ASSERT_TRUE(heading_tree);
    const std::string kept = table();
    EXPECT_NE(kept.find("_, _, yew tree"), std::string::npos) << kept;
    generate_authority_table(true, 0);
    EXPECT_EQ(kept, table());
}

// A listed entry emptied leaves the index, and its heading the table: the next entry
// regenerates the table.
TEST_F(AddScreenTableTest, AnEmptiedEntrysHeadingLeavesTheTable)
{
    open_with(true);
    FILE_FLAG = 0;
    const std::string first = "quince, ripe 1";
    dev.type(first + "\r").type("apple 2\r").type("3\r");
    for (std::size_t i = 0; i < first.size(); ++i)
        dev.key(VK_BACK);
    dev.key(VK_RETURN).type("birch 3\r").key(VK_F1);
    EXPECT_EQ(run_screen(), std::nullopt);
    ASSERT_TRUE(heading_tree);
    EXPECT_EQ(table(), "apple\naxe\nbirch\ncat\n");
}

// The table in use as its file holds it, followed by its letter index.
std::string kept_table_path;
std::string written_table()
{
    {
        plat::fs::Stream stream = plat::fs::fopen(kept_table_path, "wb");
        EXPECT_EQ(heading_tree_write(*heading_tree, stream), 0);
        EXPECT_TRUE(stream.close());
    }
    std::ifstream in(kept_table_path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    for (const std::int32_t first : heading_tree->letters)
        text << ' ' << first;
    return text.str();
}

// The table that regenerating it and filing entries `listed_from` to the newest gives, as the
// screen did after every entry; the table in use stays in use.
std::string regenerated_table(std::int32_t listed_from)
{
    std::unique_ptr<HeadingTree> kept = std::move(heading_tree);
    const std::uint64_t serial = authority_table_serial;
    {
        const ScopedValue addressing{batch_addressing, true};
        generate_authority_table(true, entry_count);
    }
    for (std::int32_t entry = listed_from; entry < entry_count; ++entry)
        heading_tree_insert(*heading_tree, screen_entry_text(entry), sort_key_fn, true);
    heading_tree_index_letters(*heading_tree);
    const std::string regenerated = written_table();
    heading_tree = std::move(kept);
    authority_table_serial = serial;
    return regenerated;
}

// After each entry: the table kept and the one a regeneration gives. An entry files the
// entries listed as it was stored, from the first listed before the listing was drawn again.
std::vector<std::pair<std::string, std::string>> tables_after_entries;
std::int32_t listed_before_entry = 0;
std::int32_t entries_compared = 0;
void compare_tables_after_entry()
{
    if (entry_count == entries_compared)
        return;
    entries_compared = entry_count;
    tables_after_entries.emplace_back(written_table(), regenerated_table(listed_before_entry));
    listed_before_entry = active_add_screen->first_listed;
}

// Without automatic sort a regeneration reads the batches alone, and the listed entries are
// filed over it. Regenerated for the first entry and kept up to date after, the table is after
// every entry the one that regenerating it and filing the listed entries gives: with entries
// scrolling off, headings ahead of every other, between them and after them, in every batch,
// again and in another case, subheadings, queries and cross-references.
TEST_F(AddScreenTableTest, WithoutAutomaticSortTheTableKeptIsTheOneARegenerationGives)
{
    add("Smith, John 4");
    add("oak, red 5");
    add("yew 8");
    open_with(false);
    FILE_FLAG = 0;
    SAVE_INTERVAL = 1;
    kept_table_path = (folder.path() / "kept.toa").string();
    tables_after_entries.clear();
    listed_before_entry = entry_count;
    entries_compared = entry_count;
    const ScopedValue hook{idle_autosave, compare_tables_after_entry};
    static const char* const typed[] = {
        "pear",          "apple, green", "Smith, Mary",  "smith, john, early life",
        "?check this",   "aardvark",     "zebra",        "Pear, ripe",
        "fig ^see^ Ficus", "oak, red, dark", "Oak",      "elm ^see also^ Ulmus",
        "yew, English",  "banana",       "cat, wild",    "Cat",
        "mango",         "Apple, red",   "quince",       "lime, sweet"};
    const std::int32_t stored = entry_count;
    const std::uint64_t serial = authority_table_serial;
    constexpr int count = 44;
    for (int i = 0; i < count; ++i) {
        const std::string text = typed[i % std::size(typed)];
        const bool xref = text.find('^') != std::string::npos;
        dev.type(text + (xref ? "" : " " + std::to_string(i + 1)) + "\r").idle(2000);
    }
    dev.key(VK_F1);
    EXPECT_EQ(run_screen(), std::nullopt);
    EXPECT_EQ(entry_count, stored + count);
    EXPECT_EQ(authority_table_serial, serial + 1);
    ASSERT_EQ(tables_after_entries.size(), std::size_t{count});
    for (std::size_t i = 0; i < tables_after_entries.size(); ++i)
        EXPECT_EQ(tables_after_entries[i].first, tables_after_entries[i].second) << "entry " << i;
    EXPECT_NE(tables_after_entries.back().first.find("lime\n_, sweet"), std::string::npos);
}

TEST_F(AddScreenTest, LeavingClearsTheWholeStatusLine)
{
    open_with(false);
    FILE_FLAG = 0;
    free_disk_bytes = 53'017'614'411;
    dev.type("zebra, 9\r").key(VK_F1);
    EXPECT_EQ(run_screen(), std::nullopt);
    EXPECT_EQ(dev.row_text(screen_rows - 1), "Returning to main menu ...");
}

class AddScreenSortTest : public AddScreenTest, public ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(AutomaticSort, AddScreenSortTest, ::testing::Bool());

// The program's autosave, and the end of the run once the script is used up.
MemoryDevice* autosaved_device = nullptr;
void autosave_until_script_ends()
{
    if (autosaved_device->script_finished())
        throw ScriptExhausted("the script is used up");
    autosave_when_idle();
}

TEST_P(AddScreenSortTest, TheIdleAutosaveSavesTheEntriesTheScreenHolds)
{
    open_with(GetParam());
    SAVE_INTERVAL = 1;
    autosaved_device = &dev;
    const ScopedValue hook{idle_autosave, autosave_until_script_ends};
    dev.type("banana, 5\r").type("?check this, 2\r").idle(2000).type("apple, 7\r");
    // The script ends while the screen still runs: only what the autosave wrote is on disk.
    EXPECT_EQ(run_screen(), std::nullopt);
    reset_batch_files();
    open_batches(index);
    EXPECT_EQ(disk_batch(1), (Texts{"axe, 3"}));
    EXPECT_EQ(disk_batch(2), (Texts{"banana, 5"}));
    EXPECT_EQ(disk_batch(final_batch), (Texts{"?check this, 2"}));
    EXPECT_EQ(header_on_disk(1).next_entry_number, 5);
}

// The text inside the frame of the message box a screen shows.
std::string box_text(const std::vector<std::string>& screen)
{
    std::string box;
    for (const std::string& row : screen)
        if (row.find("│") != std::string::npos)
            box += row.substr(row.find("│") + 3, row.rfind("│") - row.find("│") - 3);
    return box;
}

TEST_F(AddScreenTest, AFailedAppendKeepsTheEntriesNotWrittenInTheUnsavedFile)
{
    open_with(false);
    const testing::PauseSnapshots pauses(dev);
    batch_table[2].file.close();
    dev.type("apple, 1\r").type("banana, 2\r").type("cherry, 3\r").key(VK_F1);
    dev.idle(2000).key(VK_ESCAPE).idle(2000).key(VK_RETURN).idle(2000).key(VK_RETURN);
    EXPECT_EQ(run_screen(), 1);
    EXPECT_EQ(folder.read("BOOK_unsaved.VBK"), "banana, 2\r\ncherry, 3\r\n");
    ASSERT_FALSE(pauses.shots().empty());
    const std::string box = box_text(pauses.shots()[0]);
    EXPECT_NE(box.find("Disk full"), std::string::npos) << box;
    EXPECT_NE(box.find("New entries kept in "), std::string::npos) << box;
    EXPECT_NE(box.find(index + "_unsaved.VBK"), std::string::npos) << box;
    EXPECT_EQ(disk_batch(1), (Texts{"axe, 3", "apple, 1"}));
}

TEST_F(AddScreenTest, UnderAutomaticSortAQueryTheFinalBatchCannotTakeIsKeptAndNotCounted)
{
    open_with(true);
    FILE_FLAG = 0;
    const testing::PauseSnapshots pauses(dev);
    dev.type("banana, 5\r").type("?check this, 2\r").type("bee, 1\r").key(VK_F1);
    dev.idle(2000).key(VK_ESCAPE);
    {
        // The final batch's file cannot grow; every other file may, up to that size.
        const testing::FileSizeLimit full_disk(folder.read("BOOK11.IND").size());
        EXPECT_EQ(run_screen(), std::nullopt);
    }
    ASSERT_FALSE(pauses.shots().empty());
    const std::string box = box_text(pauses.shots().back());
    EXPECT_NE(box.find("Disk full"), std::string::npos) << box;
    EXPECT_NE(box.find("New entries kept in "), std::string::npos) << box;
    EXPECT_NE(box.find(index + "_unsaved.VBK"), std::string::npos) << box;
    EXPECT_EQ(folder.read("BOOK_unsaved.VBK"), "?check this, 2\r\n");
    EXPECT_EQ(entry_count, 5);
    EXPECT_EQ(header_on_disk(final_batch), header(final_batch));
    EXPECT_EQ(header(final_batch).record_count, 1);
    // Saved and opened again, the index holds every entry but the query kept aside.
    ASSERT_EQ(save_index(0), 0);
    reset_batch_files();
    EXPECT_EQ(run([&] { EXPECT_EQ(open_batches(index), 4); }), std::nullopt);
    EXPECT_EQ(disk_batch(2), (Texts{"banana, 5", "bee, 1"}));
    EXPECT_EQ(disk_batch(final_batch), Texts{});
}

}  // namespace
}  // namespace veldor

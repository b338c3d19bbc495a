/*
 * Drives the table of authorities from entries or file bytes to the tree and back to text,
 * checking the headings, the letter index and the saved bytes. Tests store entries and generate,
 * or pass bytes to load(), which leaves putting the table in use to the test. The table lives in
 * globals, so the fixture resets it around each test. Keys that answer a message box are queued
 * before the call that shows it.
 */
#include "authority/authority_table.h"

#include "edit_session_fixture.h"
#include "file_size_limit.h"
#include "indexdata/authority_settings.h"
#include "indexdata/batch_file.h"
#include "indexdata/file_primitives.h"
#include "indexdata/message_codes.h"
#include "platform/files.h"
#include "platform/key_layout.h"
#include "screen_while_waiting.h"
#include "sortmerge/sort_comparison.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace veldor {
namespace {

class AuthorityTableTest : public testing::EditSessionTest {
protected:
    // The reset also makes the flat-list question pending again, which the abandoned flat load
    // relies on.
    AuthorityTableTest() { reset_authority_table(); }
    ~AuthorityTableTest() override { reset_authority_table(); }

    std::string file(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // Passes false for `on_opening`, so headings without a sort letter are named in a box at each
    // load.
    int load(std::string_view bytes)
    {
        folder.write("in.toa", bytes);
        plat::fs::Stream stream = plat::fs::fopen(folder / "in.toa", "rb");
        return load_authority_table(stream, false);
    }
};

// The nested table of Smith with John and Mary is three lines; it reads back to the same tree.
TEST_F(AuthorityTableTest, SavedTableIsItsHeadingsAndReloadsTheSame)
{
    add("Smith, John 4");
    // Headings match regardless of case, so this entry adds Mary below the existing Smith and the
    // first spelling stays.
    add("smith, Mary 6");
    add("Jones 2");
    ASSERT_EQ(generate_authority_table(true, 0), 1);
    EXPECT_TRUE(heading_tree_present);
    save_index_authority_table(index);
    // Generated in entry order, the batches' order.
    const std::string expected = "Jones\nSmith\n_, John\n_, Mary\n";
    EXPECT_EQ(file(index + ".toa"), expected);

    ASSERT_EQ(load(expected), 0);
    use_authority_table();
    // Without the removal, the first save's file could satisfy the last check.
    std::filesystem::remove(index + ".toa");
    save_index_authority_table(index);
    EXPECT_EQ(file(index + ".toa"), expected);
}

TEST_F(AuthorityTableTest, GenerationStopsAtTheQueries)
{
    add("Smith 1");
    add("?who wrote this 3");
    ASSERT_EQ(generate_authority_table(true, 0), 1);
    EXPECT_EQ(heading_tree->count(), 1);
}

// Garbage, control bytes, CR LF, lines longer than an entry and orphan "_" lines all load.
TEST_F(AuthorityTableTest, DamagedFileLoadsWhatItCan)
{
    const std::string long_line(5000, 'a');
    dev.idle(2000).key(plat::con::VK_ESCAPE);  // the line without a sort letter
    // The orphan has no heading to continue and is dropped; "Smi\x01th" loses its control byte and
    // becomes Smith, which "_, John" then continues. The \xff\xfe line is left out, and the 5000
    // letters are cut to one heading, so two main headings remain.
    ASSERT_EQ(load("_, orphan\r\nSmi\x01th\r\n\r\n_, John\n\xff\xfe\n" + long_line + "\n"), 0);
    use_authority_table();
    ASSERT_EQ(heading_tree->count(), 2);
    EXPECT_STREQ(heading_tree->heading_text(0), "Smith");
    EXPECT_STREQ(heading_tree->nodes[0]->child_text(0), "John");
    EXPECT_EQ(std::string(heading_tree->heading_text(1)).size(), MAX_LINE_CHARS);
}

TEST_F(AuthorityTableTest, AbandonedFlatLoadLeavesNoTable)
{
    NON_HIERARCHICAL_LIST = 1;
    // "Smith" files without a question; the "_" line raises it, and this key abandons the load.
    dev.idle(2000).key(plat::con::VK_F1);
    EXPECT_EQ(load("Smith\n_, John\n"), MSG_AUTHORITY_TABLE_NOT_LOADED);
    EXPECT_EQ(heading_tree, nullptr);
    EXPECT_FALSE(heading_tree_present);
}

TEST_F(AuthorityTableTest, FirstStoredEntryMakesATableWhenAdding)
{
    ADD_TO_AUTHORITY_TABLE = 1;
    REGENERATE_AUTHORITY_TABLE = 0;
    add_to_authority_table("Smith, John 4", sort_key_fn, true, 0);
    ASSERT_TRUE(heading_tree_present);
    EXPECT_STREQ(heading_tree->heading_text(0), "Smith");
    EXPECT_STREQ(heading_tree->nodes[0]->child_text(0), "John");
    EXPECT_EQ(heading_tree->letters['S' - 'A'], 0);

    // With use switched off, Jones is not filed although adding is still on, so the count stays 1.
    USE_AUTHORITY_TABLE = 0;
    add_to_authority_table("Jones 4", sort_key_fn, true, 0);
    EXPECT_EQ(heading_tree->count(), 1);
}

// A full disk: the message, and the old file as it was.
TEST_F(AuthorityTableTest, FailedSaveKeepsTheOldFile)
{
    add("Smith 1");
    generate_authority_table(true, 0);
    folder.write("BOOK.toa", "old\n");
    const testing::ScreenWhileWaiting box(dev);
    dev.idle(2000).key(plat::con::VK_ESCAPE);
    {
        // The limit covers only the save, after the old file has been written.
        const testing::FileSizeLimit full(0);
        save_index_authority_table(index);
    }
    EXPECT_TRUE(box.shows("Can't save table of authorities - disk full?"));
    EXPECT_EQ(file(index + ".toa"), "old\n");
}

}  // namespace
}  // namespace veldor

#include "authority/authority_table_dialogs.h"
#include "authority/authority_table.h"

#include "edit_session_fixture.h"
#include "file_size_limit.h"
#include "platform/files.h"
#include "platform/key_layout.h"
#include "screen_while_waiting.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

using plat::con::VK_ESCAPE;
using plat::con::VK_F1;
using plat::con::VK_RETURN;

class AuthorityTableDialogsTest : public testing::EditSessionTest {
protected:
    AuthorityTableDialogsTest() { reset_authority_table(); }
    ~AuthorityTableDialogsTest() override { reset_authority_table(); }

    // A table of the entries, in the order they were stored.
    void make_table(std::initializer_list<std::string_view> entries)
    {
        for (const std::string_view entry : entries)
            add(entry);
        ASSERT_EQ(generate_authority_table(true, 0), 1);
    }

    std::string saved_table() const { return folder.read("BOOK.toa"); }
};

TEST_F(AuthorityTableDialogsTest, WithoutATableNothingIsSavedOrSorted)
{
    const testing::ScreenWhileWaiting box(dev);
    dev.idle(2000).key(VK_ESCAPE).idle(2000).key(VK_ESCAPE);
    run(save_authority_table);
    EXPECT_TRUE(box.shows("No table of authorities in use"));
    EXPECT_FALSE(exists("BOOK.toa"));
    EXPECT_FALSE(sort_authority_table());
}

// Saved from the menu the table is text with CR LF line ends; the name proposed is the index's.
TEST_F(AuthorityTableDialogsTest, SavedTableHasCrLfLineEnds)
{
    make_table({"Smith, John 4", "Jones 2"});
    dev.key(VK_RETURN);
    run(save_authority_table);
    EXPECT_EQ(saved_table(), "Jones\r\nSmith\r\n_, John\r\n");
}

// A full disk: the message, and the old file as it was.
TEST_F(AuthorityTableDialogsTest, FailedSaveKeepsTheOldFile)
{
    make_table({"Smith 1"});
    folder.write("BOOK.toa", "old\n");
    const testing::ScreenWhileWaiting box(dev);
    dev.key(VK_RETURN).type("y").idle(2000).key(VK_ESCAPE);
    {
        const testing::FileSizeLimit full(0);
        run(save_authority_table);
    }
    EXPECT_TRUE(box.shows("Can't save table of authorities - disk full?"));
    EXPECT_EQ(saved_table(), "old\n");
}

TEST_F(AuthorityTableDialogsTest, ChosenFileReplacesTheTable)
{
    make_table({"Smith 1"});
    folder.write("BOOK.toa", "Zeta\r\nBeta 1999\r\n_, sub\r\n");
    dev.type("y").key(VK_RETURN);
    run(choose_authority_table);
    ASSERT_TRUE(heading_tree_present);
    ASSERT_EQ(heading_tree->count(), 2);
    EXPECT_STREQ(heading_tree->heading_text(1), "Beta 1999");

    // Sorted, the letter index follows the new order.
    ASSERT_TRUE(sort_authority_table());
    EXPECT_STREQ(heading_tree->heading_text(0), "Beta 1999");
    EXPECT_EQ(heading_tree->letters['B' - 'A'], 0);
    EXPECT_EQ(heading_tree->letters['Z' - 'A'], 1);
}

// A table kept when asked, or when the file chosen cannot be read.
TEST_F(AuthorityTableDialogsTest, OldTableStaysUnlessANewOneLoads)
{
    make_table({"Smith 1"});
    dev.type("n");
    run(choose_authority_table);
    const testing::ScreenWhileWaiting box(dev);
    dev.type("y").key(VK_RETURN).idle(2000).key(VK_F1);
    run(choose_authority_table);
    EXPECT_TRUE(box.shows("Can't find file"));
    ASSERT_TRUE(heading_tree_present);
    EXPECT_STREQ(heading_tree->heading_text(0), "Smith");
}

}  // namespace
}  // namespace veldor

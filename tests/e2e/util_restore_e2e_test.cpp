// vd9util restoring the alphabetical order of an index in page-number order, run as the launcher
// runs it, headless: the round trip through the page sort of vd9pgno and back, with the
// batches compared byte for byte; the explanation of the menu's A; and the ways the restore is
// abandoned, each leaving the page-order index byte for byte as it was.

#include "page_order_program_fixture.h"

#include "indexdata/index_definition.h"
#include "indexdata/program_options.h"
#include "sortmerge/merge_settings.h"
#include "text_contains.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;

using testing::contains;

class UtilRestoreTest : public testing::PageOrderProgramTest {
protected:
    // A batch as the restore writes it: the records in the order stored, `sorted` of them
    // counted as sorted.
    std::string restored_batch(const std::vector<std::string>& records, std::int32_t next_entry,
                               std::int32_t sorted = 0) const
    {
        std::string bytes = testing::batch_file_bytes(records, next_entry,
                                                      static_cast<std::size_t>(record_size));
        BatchHeader header;
        header.next_entry_number = next_entry;
        header.record_count = static_cast<std::int32_t>(records.size()) + 1;
        header.sorted_word_by_word = sorted;
        const auto header_bytes = encode_batch_header(header);
        bytes.replace(0, header_bytes.size(), header_bytes.data(), header_bytes.size());
        return bytes;
    }

    void expect_no_change_files() const
    {
        for (const auto& entry : fs::directory_iterator(folder.path()))
            EXPECT_FALSE(contains(entry.path().filename().string(), ".chg") ||
                         entry.path().filename().string().ends_with("AZ"))
                << entry.path();
    }

    // An index in page order as vd9pgno leaves it, with what was added to batch 3 since.
    void make_page_order_index(const std::vector<std::string>& page_order)
    {
        record_size = 103;
        make_index(0, {{1, page_order}, {3, {"cows, 9"}}}, 11);
    }
};

// Entries as the merge writes them under each placement of a see also, re-merging or not, roman
// numerals as pages or not, the settings handed over as the editing program hands them: the
// page sort un-merges each page reference the merge reads into a record of the whole entry with
// that reference alone in place of its page references, into the text file and into the
// page-order index alike, and the restore puts each back into its letter batch as it was
// written there. An entry that has no page references as the merge reads it is one record.
TEST_F(UtilRestoreTest, EveryPageReferenceTheMergeReadsIsUnmergedAndRestoredUnderEverySetting)
{
    struct Case {
        std::int16_t see_type;
        std::int16_t re_merge;
        bool roman;
        std::string entry;
        // The page-order text file, which is also batch 10 once restored but for "Dolphins, 3".
        std::vector<std::string> page_order;
    };
    const std::vector<Case> cases = {
        {2, 0, false, "Whales, 2, 5, ^see also^ Dolphins",
         {"Whales, 2, ^see also^ Dolphins", "Dolphins, 3", "Whales, 5, ^see also^ Dolphins"}},
        {1, 1, false, "Whales, 2, 5, ^see also^ Dolphins",
         {"Whales, 2, ^see also^ Dolphins", "Dolphins, 3", "Whales, 5, ^see also^ Dolphins"}},
        {1, 0, false, "Whales, ^see also^ Dolphins, 2, 5",
         {"Whales, ^see also^ Dolphins, 2", "Dolphins, 3", "Whales, ^see also^ Dolphins, 5"}},
        {0, 0, false, "Whales, 2, 5, ^see also^ Dolphins",
         {"Whales, 2, 5, ^see also^ Dolphins", "Dolphins, 3"}},
        {2, 0, true, "Whales, viii, 5, ^see also^ Dolphins",
         {"Whales, viii, ^see also^ Dolphins", "Dolphins, 3", "Whales, 5, ^see also^ Dolphins"}},
        {2, 0, false, "Whales, viii, 5, ^see also^ Dolphins",
         {"Dolphins, 3", "Whales, viii, 5, ^see also^ Dolphins"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.see_type) + (c.re_merge ? " re-merge " : " ") +
                     (c.roman ? "roman " : "") + c.entry);
        record_size = 100;
        make_page_index({{4, {"Dolphins, 3"}}, {10, {c.entry}}}, [&c] {
            SEE_TYPE = c.see_type;
            RE_MERGE = c.re_merge;
            NO_ROMAN = c.roman ? 0 : 1;
        });
        fs::remove(index() + ".PNO");
        ASSERT_EQ(run_page_order("Enter\nwait 100\nx\n", {"-T"}), 0);
        EXPECT_EQ(text_lines("book.PNO"), c.page_order);

        ASSERT_EQ(run_page_order("wait 100\nx\n", {"-B"}), 0);
        ASSERT_EQ(run_on_index("", {"-A"}), 0) << screen("exit");
        std::vector<std::string> whales = c.page_order;
        std::erase(whales, "Dolphins, 3");
        record_size = 103;
        const auto next = static_cast<std::int32_t>(c.page_order.size()) + 1;
        EXPECT_EQ(folder.read(batch_name(10)), restored_batch(whales, next));
        EXPECT_EQ(folder.read(batch_name(4)), restored_batch({"Dolphins, 3"}, next));
    }
}

// The page sort of vd9pgno and back: each reference its own entry in its letter batch, in page
// order there, without the prefix; the marker of the alphabetical index went with the sort.
TEST_F(UtilRestoreTest, ARoundTripPutsEveryReferenceBackAsItsOwnEntryInItsLetterBatch)
{
    make_page_index({{1, {"apples, 3, 1", "zzzz !!! DELETED !!!"}},
                     {3, {"cats, 12, 15-17"}},
                     {4, {"dogs, 2"}}},
                    [] { FORMATTED_LIST = 0; });
    ASSERT_EQ(run_page_order("wait 100\nx\n", {"-B"}), 0);
    ASSERT_EQ(run_on_index("snapshot exit\n", {"-A"}), 0);
    EXPECT_FALSE(contains(screen("exit"), "Press F1 to cancel")) << screen("exit");

    record_size = 103;
    constexpr std::int32_t next = 6;
    EXPECT_EQ(folder.read(batch_name(1)), restored_batch({"apples, 1", "apples, 3"}, next));
    EXPECT_EQ(folder.read(batch_name(3)), restored_batch({"cats, 12", "cats, 15-17"}, next));
    EXPECT_EQ(folder.read(batch_name(4)), restored_batch({"dogs, 2"}, next));
    for (const int empty : {2, 5, 6, 7, 8, 9, 10, 11})
        EXPECT_EQ(folder.read(batch_name(empty)), restored_batch({}, next)) << empty;

    reset_library_state();
    EXPECT_EQ(read_handover_file(index()), 12);
    EXPECT_EQ(ALLOW_SORT, 2);
    reset_library_state();
    ASSERT_EQ(load_index_definition(index() + ".vd9"), 0);
    EXPECT_EQ(ALLOW_SORT, 2);
    EXPECT_EQ(FORMATTED_LIST, 2);
    EXPECT_EQ(RECSIZE, 103);
    // The run's own settings are not kept.
    EXPECT_EQ(CHECK_PAGE_RANGES, 1);
    reset_library_state();
    expect_no_change_files();
}

// Markers are left behind; the entries added to batch 3 while in page order stay before the
// restored ones; entries whose ranges run backwards or whose brackets do not match are
// restored as they stand. F1 answered with N goes on with the restore.
TEST_F(UtilRestoreTest, MarkersStayBehindAndEntriesAddedInPageOrderAreKept)
{
    make_page_order_index({"a, apples, 2", "zzzz !!! DELETED !!!", "a, cats, 27-22",
                           "? Query Deleted", "a, camels (wild, 4", "a, bees, 9"});
    ASSERT_EQ(run_on_index("F1\nN\n", {"-A"}), 0);
    constexpr std::int32_t next = 6;
    EXPECT_EQ(folder.read(batch_name(1)), restored_batch({"apples, 2"}, next));
    EXPECT_EQ(folder.read(batch_name(2)), restored_batch({"bees, 9"}, next));
    EXPECT_EQ(folder.read(batch_name(3)),
              restored_batch({"cows, 9", "cats, 27-22", "camels (wild, 4"}, next, 1));
    expect_no_change_files();
}

TEST_F(UtilRestoreTest, AFromTheMenuExplainsAndF1ThereChangesNothing)
{
    make_page_order_index({"a, apples, 2"});
    const std::map<std::string, std::string> before = index_files();
    ASSERT_EQ(run_on_index("A\nsnapshot explained\nF1\nsnapshot menu\nM\n"), 0);
    const std::string explained = screen("explained");
    EXPECT_EQ(testing::dumped_screen_row(explained, 0).rfind(
                  "VELDOR RESTORE ALPHABETICAL ORDER UTILITY (", 0),
              0u)
        << explained;
    // The index path follows on the title's row and wraps past the screen's width.
    EXPECT_TRUE(contains(testing::dumped_screen_row(explained, 0), ") - INDEX /")) << explained;
    EXPECT_TRUE(contains(explained, "Press F1 to cancel or any other key to continue ==>"))
        << explained;
    EXPECT_TRUE(contains(screen("menu"), "VELDOR UTILITIES SUBPROGRAM")) << screen("menu");
    EXPECT_TRUE(index_files() == before);
}

TEST_F(UtilRestoreTest, AFromTheMenuRestoresAfterTheExplanationAndOnlyInPageOrder)
{
    make_page_order_index({"a, apples, 2"});
    ASSERT_EQ(run_on_index("A\nx\nwait 100\nsnapshot converting\n"), 0);
    EXPECT_TRUE(contains(screen("exit"), "Converting " + index() + " to alpabetical order"))
        << screen("exit");
    EXPECT_EQ(folder.read(batch_name(1)), restored_batch({"apples, 2"}, 3));

    // In alphabetical order the key does nothing.
    make_index(1);
    const std::map<std::string, std::string> before = index_files();
    ASSERT_EQ(run_on_index("A\nsnapshot menu\nM\n"), 0);
    EXPECT_TRUE(contains(screen("menu"), "VELDOR UTILITIES SUBPROGRAM")) << screen("menu");
    EXPECT_TRUE(index_files() == before);
}

// Every way the restore is abandoned brings back the page-order index byte for byte, the entry
// added to batch 3 with it: an entry without the prefix, F1 then Y during the restore, and
// stopping in the correction of an entry that fails the check (F4 there stores nothing: the
// entry is checked again).
TEST_F(UtilRestoreTest, AnAbandonedRestoreBringsThePageOrderIndexBackByteForByte)
{
    struct Case {
        std::vector<std::string> page_order;
        std::string script;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {{"a, apples, 2", "bees, 4"}, "wait 100\nsnapshot shown\nx\n",
         "Can't restore order - no prefix on entry"},
        {{"a, apples, 2", "a, bees, 4"}, "F1\nsnapshot shown\nY\n",
         "Sure you want to stop (Y or N)?"},
        {{"a, apples, 2", "a, 12, 4"}, "wait 100\nsnapshot shown\nF1\nY\n",
         "Edit entry then press <ENTER>"},
        {{"a, apples, 2", "a, 12, 4"}, "wait 100\nF4\nwait 100\nsnapshot shown\nF1\nY\n",
         "Edit entry then press <ENTER>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        make_page_order_index(c.page_order);
        const std::map<std::string, std::string> before = index_files();
        ASSERT_EQ(run_on_index(c.script, {"-A"}), 0);
        EXPECT_TRUE(contains(screen("shown"), c.shown)) << screen("shown");
        EXPECT_TRUE(index_files() == before);
    }
}

}  // namespace
}  // namespace veldor

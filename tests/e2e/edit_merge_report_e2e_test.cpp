// vd9main's Combined sort and merge, headless, on a new terminal's 80 x 25: entries in every
// batch fill the merge's screen, and the last of them are two headings that differ only in
// case. The screen the merge waits under names both beside "Merging complete" and its prompt,
// and no longer says how to interrupt; so it does after the terminal shrinks to 80 x 25 while
// the merge waits. The same for the sort that cannot read its batches: the last batch it left
// is named beside its closing line.

#include "edit_program_fixture.h"
#include "failing_reads.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace veldor {
namespace {

// Headings from A to Z, so that every batch has entries, ending with two in different cases.
const char* const case_report_backup =
    "Apple, 1\r\nBanana, 2\r\nCherry, 3\r\nDelta, 4\r\nEcho, 5\r\nGolf, 6\r\nHotel, 7\r\n"
    "Kilo, 8\r\nLima, 9\r\nMike, 10\r\nOscar, 11\r\nPapa, 12\r\nRomeo, 13\r\nSierra, 14\r\n"
    "Tango, 15\r\nVictor, 16\r\nWhiskey, 17\r\nzebra, 18\r\nZebra, 19\r\n";

// Ten entries in each of batches 1 to 10.
std::string full_batches_backup()
{
    std::string backup;
    for (const char letter : std::string("ABCDGJMPST"))
        for (int i = 1; i <= 10; ++i)
            backup += std::string(1, letter) + "ent " + std::to_string(i) + ", " +
                      std::to_string(i) + "\r\n";
    return backup;
}

// The terminals the screens are taken on: 80 x 25 from the start, or shrunk to it at the last
// key.
struct TerminalSize {
    const char* what;
    std::string size_line;
    // What happens at the last key before the screen is taken.
    std::string at_last_key;
};
const TerminalSize terminal_sizes[] = {
    {"started at 80 x 25", "", ""},
    {"shrunk from 100 x 30 at the last key", "size 100 30\n", "resize 80 25\nwait 100\n"},
};

class MergeReportScreenTest : public testing::EditProgramTest {
protected:
    // A new index of the entries, read with "Read, no checks" and automatic sort off.
    void read_entries(const std::string& size_line, const std::string& backup = case_report_backup)
    {
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            if (entry.path().filename().string().starts_with("book"))
                std::filesystem::remove(entry.path());
        make_index();
        folder.write("book.VBK", backup);
        ASSERT_EQ(run(size_line + "wait 100\nDown*4\nEnter\nwait 100\nEnter\nwait 100\nEnter\n"
                                  "wait 100\nQ\nEnter\n",
                      {"-N" + index(), "-A"}),
                  1);
    }

    // The rows of a dumped screen.
    static std::vector<std::string> rows_of(const std::string& screen)
    {
        std::vector<std::string> rows;
        for (int row = 0; row < 25; ++row)
            rows.push_back(testing::dumped_screen_row(screen, row));
        return rows;
    }
};

TEST_F(MergeReportScreenTest, TheCaseReportStaysBesideMergingCompleteAt80By25)
{
    for (const TerminalSize& c : terminal_sizes) {
        SCOPED_TRACE(c.what);
        read_entries(c.size_line);
        ASSERT_EQ(run(c.size_line + "wait 100\nEsc\nC\nwait 500\n" + c.at_last_key +
                          "snapshot merged\nEsc\nwait 100\nQ\nEnter\n",
                      {"-N" + index(), "-A"}),
                  1);
        const std::string merged = screen("merged");
        const std::vector<std::string> rows = rows_of(merged);
        // The closing line, then below it the report, each line whole on its own row.
        const std::vector<std::string> closing_and_report = {
            "Merging complete      -- Press any key ==>", "", "Index - " + index(), "zebra",
            "Zebra", "These entries are the same except for case"};
        EXPECT_EQ(std::vector<std::string>(rows.end() - 6, rows.end()), closing_and_report)
            << merged;
        EXPECT_EQ(merged.find("Press F1 or ^Q to interrupt"), std::string::npos) << merged;
    }
}

// The sort of Combined sort and merge cannot read any batch (each read of many records fails,
// as a failing disk's would): the screen it waits under ends with the last batches' lines,
// its closing line and, under them, the report of the last batch it left, each whole, at 80 x
// 25 from the start or after a shrink at its last key; how to interrupt is no longer shown.
TEST_F(MergeReportScreenTest, TheSortsLastBatchLeftStaysBesideItsClosingLineAt80By25)
{
    for (const TerminalSize& c : terminal_sizes) {
        SCOPED_TRACE(c.what);
        read_entries(c.size_line, full_batches_backup());
        // The sort's reads of a batch, not the editor's of one entry as it opens the index.
        const testing::ScopedFailingReads failing({.ending = ".IND", .longer_than = "1024"});
        ASSERT_EQ(run(c.size_line + "wait 100\nEsc\nC\nwait 500\n" + c.at_last_key +
                          "snapshot sorted\nEsc\nwait 100\nQ\nEnter\n",
                      {"-N" + index(), "-A"}),
                  1);
        const std::string sorted = screen("sorted");
        const std::vector<std::string> rows = rows_of(sorted);
        const std::string left = "Error reading file therefore batch 10 left unsorted";
        const std::vector<std::string> last_rows = {
            "Batch 9: 10 entries",
            "Error reading file therefore batch 9 left unsorted",
            "Batch 10: 10 entries",
            left,
            "Error reading file -- Press any key ==>",
            "",
            "Index - " + index(),
            left,
            "",
            ""};
        EXPECT_EQ(std::vector<std::string>(rows.end() - 10, rows.end()), last_rows) << sorted;
        EXPECT_EQ(sorted.find("Press F1 or ^Q to interrupt"), std::string::npos) << sorted;
    }
}

}  // namespace
}  // namespace veldor

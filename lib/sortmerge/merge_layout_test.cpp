// The merge's screen at a new terminal's size, 80 x 25: every batch has entries, so that the
// merge's lines fill the screen, and the last report (what it names and what is wrong) stays
// whole at the bottom beside the closing lines and their prompt, which the merge writes over
// its progress lines. The interrupt line has gone when the merge waits for its last key. A
// question answered no leaves nothing of itself, the lines start under a title of any length,
// and a wait in the middle of the merge lays the report out again at a new size.

#include "sortmerge/merge_driver.h"

#include "console/program_hooks.h"
#include "console/scoped_value.h"
#include "console/screen.h"
#include "indexdata/batch_file.h"
#include "indexdata/index_definition.h"
#include "indexdata/program_options.h"
#include "platform/key_layout.h"
#include "screen_while_waiting.h"
#include "sort_batch_fixture.h"
#include "sortmerge/merge_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::Texts;

class MergeReportLayoutTest : public testing::SortBatchTest {
protected:
    MergeReportLayoutTest() : SortBatchTest({80, 25}) {}

    // Two entries of one heading in each of batches 1 to 10, those of `reporting` in place of
    // theirs.
    void write_full_batches(const std::map<int, Texts>& reporting)
    {
        std::map<int, Texts> batches;
        for (int batch = 1; batch <= 10; ++batch) {
            const std::string heading = std::string(1, batch_letters[batch - 1]) + "nt";
            batches[batch] = {heading + " 2", heading + " 1"};
        }
        for (const auto& [batch, texts] : reporting)
            batches[batch] = texts;
        write_batches(batches);
    }
};

const std::string merged_prompt = "Merging complete      -- Press any key ==>";
const std::string case_message = "These entries are the same except for case";

// The terminal's size changes a merge meets while it waits.
const struct {
    const char* what;
    plat::con::Size from;
    plat::con::Size to;
} resizes[] = {
    {"shrunk to a new terminal's size", {100, 30}, {80, 25}},
    {"grown", {80, 25}, {100, 30}},
};

// A table of the merge's reports, each the last of its merge: the closing lines, then the
// report, are the screen's last rows, each whole. The merge waits for its last key, which
// never comes: the screen is the one it waited under.
TEST_F(MergeReportLayoutTest, TheLastReportStaysWholeBesideTheClosingLines)
{
    const std::string long_heading =
        "Tigers of the northern forests, their habits, their prey and the people who have "
        "studied them";
    std::string lower_heading = long_heading;
    lower_heading[0] = 't';
    struct Case {
        const char* what;
        std::map<int, Texts> reporting;
        std::vector<std::string> closing;
        // The report's rows, the index's line written "<index>".
        std::vector<std::string> report;
        std::uint16_t record_length = 300;
        // The last batch's header counts none of it sorted.
        bool last_unsorted = false;
        // Keys the merge waits for before its end.
        int keys = 0;
    };
    const Case cases[] = {
        {"headings that differ in case in the last batch",
         {{10, {"Tiger, 5", "tiger 7"}}},
         {merged_prompt},
         {"<index>", "Tiger", "tiger", case_message}},
        {"a heading duplicated for its references",
         {{10, {"Tog 101", "Tog 103", "Tog 105", "Tog 107", "Tog 109", "Tog 111"}}},
         {merged_prompt},
         {"<index>", "Tog", "This entry duplicated because of the number of page references"},
         24},
        {"markup left unpaired", {{10, {"Tog ^big 5", "Tog ^big 6"}}}, {merged_prompt},
         {"Tog ^big 5, 6", "Unmatched ^"}},
        {"entries too long to merge",
         {{10, {"T" + std::string(24, 'e') + " 1", "T" + std::string(24, 'e') + " ^see also^ Xy"}}},
         {merged_prompt},
         {"<index>", "T" + std::string(24, 'e'), "Entry too long if merged",
          "These entries have been left unmerged"},
         39,
         false,
         1},
        {"a batch not sorted",
         {{10, {"Tog 1", "Tap 1", "Tog 2"}}},
         {merged_prompt},
         {"<index>", "Merging batch 10: Number of entries 3 -- Not sorted so can't merge"},
         300,
         true},
        {"several reports, a case report the last",
         {{1, {"Ant ^big 5", "Ant ^big 6"}}, {5, {"Gnu, 1", "gnu 2"}}, {10, {"Tiger, 5", "tiger 7"}}},
         {merged_prompt},
         {"<index>", "Tiger", "tiger", case_message}},
        {"several reports, unpaired markup the last",
         {{1, {"Ant, 5", "ant 7"}}, {10, {"Tog ^big 5", "Tog ^big 6"}}},
         {merged_prompt},
         {"Tog ^big 5, 6", "Unmatched ^"}},
        {"headings too long for a row",
         {{10, {long_heading + ", 5", lower_heading + " 7"}}},
         {merged_prompt},
         {"<index>", long_heading.substr(0, 80), long_heading.substr(80),
          lower_heading.substr(0, 80), lower_heading.substr(80), case_message}},
        {"temporary page numbers counted",
         {{3, {"Cat 1|2", "Cat 1|2", "Cat 7", "Cat 8"}}, {10, {"Tiger, 5", "tiger 7"}}},
         {"Merging complete", "2 entries had temporary page numbers.  These have not been merged.",
          " -- Press any key ==>"},
         {"<index>", "Tiger", "tiger", case_message}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RECSIZE = c.record_length;
        write_full_batches(c.reporting);
        if (c.last_unsorted)
            batch_table[10].header.sorted_word_by_word = 0;
        for (int i = 0; i < c.keys; ++i)
            dev.idle(1000).type("\n");
        EXPECT_EQ(merge_index(index, true), 0);
        std::vector<std::string> expected = c.closing;
        for (const std::string& row : c.report)
            expected.push_back(row == "<index>" ? index_line() : row);
        EXPECT_EQ(rows_from(c.closing.front()), expected) << ::testing::PrintToString(dev.text());
        EXPECT_TRUE(screen_shows("Merging batch 10: Number of entries"));
        EXPECT_FALSE(screen_shows("Press F1 or ^Q to interrupt"));
    }
}

// The terminal resized while the merge waits for its last key, or while it merges after its
// report: the closing lines stay where they stood or move up over the progress lines, and the
// report goes to the new bottom, whole, with nothing of it left where it stood.
TEST_F(MergeReportLayoutTest, AResizeKeepsTheReportWhole)
{
    dev.set_largest_window({200, 60});
    const struct {
        const char* what;
        plat::con::Size from;
        plat::con::Size to;
        // The batch of the report; the merge's first look at the keys, after it, takes a
        // resize queued without a pause.
        int batch;
        int pause_ms;
    } cases[] = {
        {"shrunk to a new terminal's size at the last key", {100, 30}, {80, 25}, 10, 1000},
        {"grown at the last key", {80, 25}, {100, 30}, 10, 1000},
        {"shrunk while merging", {100, 30}, {80, 25}, 1, 0},
        {"grown while merging", {80, 25}, {100, 30}, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(fit_console_to_terminal(c.from), 1);
        const std::string heading = std::string(1, batch_letters[c.batch - 1]) + "nt";
        std::string lower = heading;
        lower[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[0])));
        write_full_batches({{c.batch, {heading + ", 5", lower + " 7"}}});
        dev.idle(c.pause_ms).resize(c.to.cols, c.to.rows);
        EXPECT_EQ(merge_index(index, true), 0);
        ASSERT_EQ(screen_rows, c.to.rows);
        const std::vector<std::string> rows = dev.text();
        const std::vector<std::string> report = {index_line(), heading, lower, case_message};
        EXPECT_EQ(rows_from(merged_prompt),
                  (std::vector<std::string>{merged_prompt, report[0], report[1], report[2],
                                            report[3]}))
            << ::testing::PrintToString(rows);
        EXPECT_EQ(std::vector<std::string>(rows.begin() + c.to.rows - 4, rows.begin() + c.to.rows),
                  report);
        EXPECT_TRUE(screen_shows("Merging batch 10: Number of entries 2"));
    }
}

// The user asks to abandon the merge and answers no: nothing of the question stays on the
// row it was asked on, whether the merge's progress is written there afterwards (a batch of
// many headings) or not (one heading).
TEST_F(MergeReportLayoutTest, AQuestionAnsweredNoLeavesNothingOfItself)
{
    Texts many;
    for (int i = 1; i <= 30; ++i)
        many.push_back("Ant a" + std::to_string(100 + i) + ", " + std::to_string(i));
    const struct {
        const char* what;
        Texts batch;
    } cases[] = {
        {"one heading", {"Ant, 5", "Ant, 7"}},
        {"progress written over the question's row", many},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_batches({{1, c.batch}});
        const testing::ScreenWhileWaiting asked(dev);
        dev.key(plat::con::VK_F1).idle(1000).type("n");
        EXPECT_EQ(merge_index(index, true), 0);
        EXPECT_TRUE(asked.shows("Abandon merge (Y or N) ?"));
        for (const char* part : {"Abandon", "(Y or N)", "? N"})
            EXPECT_FALSE(screen_shows(part)) << part << ::testing::PrintToString(dev.text());
        EXPECT_TRUE(screen_shows("Merging batch 10: Number of entries 0"));
    }
}

// An index path long enough that the title takes the rows down to row 3, where the merge's
// lines would start: they start under it instead, the title and the cross-reference line
// whole, and each batch's line shows alone on its row.
TEST_F(MergeReportLayoutTest, TheLinesStartUnderATitleALongPathWraps)
{
    const std::string folder_path = folder.path().string();
    const std::string long_folder =
        folder_path + "/" + std::string(200 - folder_path.size() - std::string("//BOOK").size(), 'd');
    std::filesystem::create_directory(long_folder);
    index = long_folder + "/BOOK";
    ASSERT_EQ(index.size(), 200u);
    CROSS_REFERENCE = 1;
    write_batches({{1, {"Ant, 5", "Ant, 7"}}});
    EXPECT_EQ(merge_index(index, true), 0);
    const std::vector<std::string> rows = dev.text();
    // "Merging - " and the path: 210 characters, rows 0 to 2.
    EXPECT_EQ(rows[2], index.substr(150)) << ::testing::PrintToString(rows);
    EXPECT_EQ(rows[3], "Going to Check cross-references when done") << ::testing::PrintToString(rows);
    EXPECT_EQ(rows[4], "Merging batch 1: Number of entries 2") << ::testing::PrintToString(rows);
}

// The screen at the key reader's first pause once the terminal has the size given.
struct PauseAtSize {
    static inline std::vector<std::string> rows;
    static inline plat::con::Size size;
    static inline plat::con::MemoryDevice* device = nullptr;
    static void take()
    {
        if (rows.empty() && screen_cols == size.cols && screen_rows == size.rows)
            rows = device->text();
    }
};

// The merge stops for a key, after a report of entries it cannot merge, at a box about an
// entry it could not write in codes or at the question whether to abandon it, and the
// terminal is resized meanwhile: the last report is laid out again at once at the new bottom,
// whole, under the merge's lines, and the box or the question stays over them.
TEST_F(MergeReportLayoutTest, AResizeWhileTheMergeWaitsLaysTheReportOutAgain)
{
    dev.set_largest_window({200, 60});
    const ScopedValue hook{idle_autosave, &PauseAtSize::take};
    const ScopedValue interval{SAVE_INTERVAL, 1};
    PauseAtSize::device = &dev;
    const std::string heading = "A" + std::string(24, 'e');
    const std::vector<std::string> too_long = {index_line(), heading, "Entry too long if merged",
                                               "These entries have been left unmerged"};
    const std::vector<std::string> case_report = {index_line(), "Ant", "ant", case_message};
    const struct {
        const char* what;
        std::map<int, Texts> reporting;
        std::uint16_t record_length;
        std::int16_t expand_codes;
        std::vector<std::string> report;
        // What the screen shows over the lines while the merge waits, if anything.
        std::string box;
        // The user asks to abandon the merge, and answers no.
        bool asks = false;
    } waits[] = {
        {"after entries too long to merge", {{1, {heading + " 1", heading + " ^see also^ Xy"}}},
         39, 0, too_long, ""},
        {"at a box about codes",
         {{1, {"Ant, 5", "ant 7"}}, {2, {"B" + std::string(30, '\x82') + ", 5"}}},
         64, 1, case_report, "Entry would be too long if character codes"},
        {"at the question whether to abandon", {{1, {"Ant, 5", "ant 7"}}}, 64, 0, case_report,
         "Abandon merge (Y or N) ?", true},
    };
    for (const auto& wait : waits)
        for (const auto& size : resizes) {
            SCOPED_TRACE(::testing::Message() << wait.what << ", " << size.what);
            RECSIZE = wait.record_length;
            EXPAND_PRCS = wait.expand_codes;
            ASSERT_EQ(fit_console_to_terminal(size.from), 1);
            PauseAtSize::rows.clear();
            PauseAtSize::size = size.to;
            write_full_batches(wait.reporting);
            if (wait.asks)
                dev.key(plat::con::VK_F1);
            dev.idle(2000).resize(size.to.cols, size.to.rows).idle(2000);
            // The box waits for Esc.
            if (wait.asks)
                dev.type("n");
            else
                dev.key(plat::con::VK_ESCAPE);
            merge_index(index, true);
            const std::vector<std::string>& rows = PauseAtSize::rows;
            ASSERT_EQ(rows.size(), static_cast<std::size_t>(size.to.rows));
            EXPECT_EQ(std::vector<std::string>(rows.end() - 4, rows.end()), wait.report)
                << ::testing::PrintToString(rows);
            EXPECT_EQ(rows[3], "Merging batch 1: Number of entries 2")
                << ::testing::PrintToString(rows);
            if (!wait.box.empty()) {
                EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&wait](const std::string& row) {
                    return row.find(wait.box) != std::string::npos;
                })) << ::testing::PrintToString(rows);
            }
            EXPECT_FALSE(screen_shows("Abandon"));
        }
}

// The boxes that count the tags wait after the merge's closing lines, and the terminal is
// resized meanwhile: the closing lines and the last report under them are laid out again at
// once at the new size, the box over them.
TEST_F(MergeReportLayoutTest, AResizeAtABoxAfterTheClosingLinesKeepsThemWhole)
{
    dev.set_largest_window({200, 60});
    const ScopedValue hook{idle_autosave, &PauseAtSize::take};
    const ScopedValue interval{SAVE_INTERVAL, 1};
    const ScopedValue tagged{TAG_BAD_PAGE_RANGES, std::int16_t{1}};
    PauseAtSize::device = &dev;
    for (const auto& size : resizes) {
        SCOPED_TRACE(size.what);
        ASSERT_EQ(fit_console_to_terminal(size.from), 1);
        PauseAtSize::rows.clear();
        PauseAtSize::size = size.to;
        write_full_batches({{10, {"Tiger, 5", "tiger 7"}}});
        // The closing prompt's key, then the box's after the resize.
        dev.idle(1000).type("\n").idle(2000).resize(size.to.cols, size.to.rows).idle(2000).type("\n");
        EXPECT_EQ(merge_index(index, true), 0);
        const std::vector<std::string>& rows = PauseAtSize::rows;
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(size.to.rows));
        EXPECT_EQ(std::vector<std::string>(rows.end() - 4, rows.end()),
                  (std::vector<std::string>{index_line(), "Tiger", "tiger", case_message}))
            << ::testing::PrintToString(rows);
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const std::string& row) {
            return row.find(merged_prompt) != std::string::npos;
        })) << ::testing::PrintToString(rows);
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const std::string& row) {
            return row.find("0 bad page range(s) tagged.") != std::string::npos;
        })) << ::testing::PrintToString(rows);
    }
}

}  // namespace
}  // namespace veldor

// vd9print run headless on a terminal whose size changes: the output menu draws itself again
// at the new size, and View keeps the page it shows, moves its prompt to the new foot and
// fills the new height with the pages after it; the lines of its page that a shorter screen
// cuts off come next.

#include "print_program_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace veldor {
namespace {

using PrintResizeTest = testing::PrintProgramTest;
using testing::dumped_screen_row;

// The first row of a dumped screen (of at most 100 rows) that starts with `start`; -1 when
// none does.
int row_starting(const std::string& screen, const std::string& start)
{
    for (int row = 0; row < 100; ++row)
        if (dumped_screen_row(screen, row).starts_with(start))
            return row;
    return -1;
}

// Entries "c001, 1" to `count`, one a line of View.
std::vector<std::string> numbered_entries(int count)
{
    std::vector<std::string> entries;
    for (int i = 1; i <= count; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "c%03d, %d", i, i);
        entries.emplace_back(text);
    }
    return entries;
}

TEST_F(PrintResizeTest, TheOutputMenuIsDrawnAgainAtTheNewSize)
{
    make_index(7);
    ASSERT_EQ(run_on_index("size 100 30\nwait 100\nsnapshot before\nresize 120 40\n"
                           "snapshot after\nM\n"),
              0);
    EXPECT_EQ(row_starting(screen("before"), "Current Layout:"), 25) << screen("before");
    EXPECT_EQ(row_starting(screen("after"), "Current Layout:"), 35) << screen("after");
    EXPECT_EQ(dumped_screen_row(screen("after"), 29), "") << screen("after");
}

TEST_F(PrintResizeTest, ViewFollowsTheScreensHeightFromItsNextPage)
{
    make_index(7, {{3, numbered_entries(90)}});
    ASSERT_EQ(run_on_index("size 80 30\nwait 100\nV\nwait 100\nsnapshot first\n"
                           "resize 80 40\nsnapshot resized\nEnter\nwait 100\nsnapshot second\n"
                           "F1\nwait 100\nA\nM\n"),
              0);
    const std::string first = screen("first");
    EXPECT_EQ(row_starting(first, "Press <ENTER> for next page"), 29) << first;

    // The page shown stays; its prompt moves to the new foot.
    const std::string resized = screen("resized");
    EXPECT_EQ(dumped_screen_row(resized, 0), dumped_screen_row(first, 0));
    EXPECT_EQ(dumped_screen_row(resized, 27), dumped_screen_row(first, 27));
    EXPECT_EQ(dumped_screen_row(resized, 29), "") << resized;
    EXPECT_EQ(row_starting(resized, "Press <ENTER> for next page"), 39) << resized;

    // The next page fills the new height (37 entries where the first page held 27).
    const std::string second = screen("second");
    EXPECT_EQ(row_starting(second, "Press <ENTER> for next page"), 39) << second;
    EXPECT_TRUE(dumped_screen_row(second, 36).starts_with("c")) << second;
    EXPECT_EQ(dumped_screen_row(second, 38), "") << second;
}

// View's page at 132 x 43 shrunk to 80 x 25: the lines the shorter screen cuts off are shown
// after it, before the next page, so that the entries come one after another, each once.
TEST_F(PrintResizeTest, ViewShowsTheLinesAShorterScreenCutOffBeforeTheNextPage)
{
    make_index(7, {{3, numbered_entries(150)}});
    ASSERT_EQ(run_on_index("size 132 43\nwait 100\nV\nwait 100\nsnapshot first\n"
                           "resize 80 25\nsnapshot screen1\nEnter\nwait 100\nsnapshot screen2\n"
                           "Enter\nwait 100\nsnapshot screen3\nF1\nwait 100\nA\nM\n"),
                  0);
    ASSERT_EQ(row_starting(screen("first"), "Press <ENTER> for next page"), 42)
        << screen("first");
    // The entries' numbers as the screens after the shrink show them, top to bottom.
    std::vector<int> seen;
    for (const char* label : {"screen1", "screen2", "screen3"}) {
        const std::string shown = screen(label);
        EXPECT_EQ(row_starting(shown, "Press <ENTER> for next page"), 24) << shown;
        for (int row = 0; row < 24; ++row) {
            const std::string line = dumped_screen_row(shown, row);
            if (line.size() > 4 && line[0] == 'c')
                seen.push_back(std::stoi(line.substr(1, 3)));
        }
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 1);
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], seen[i - 1] + 1) << "after entry " << seen[i - 1];
}

}  // namespace
}  // namespace veldor

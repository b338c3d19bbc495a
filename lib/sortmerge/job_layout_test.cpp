// A job's lines through a change of the screen's size while the job runs: a smaller screen
// keeps the cursor inside it, on a row of older lines, when the job's row was below its new
// bottom; the job's next line goes under the last line still shown, and none is written over
// another.

#include "sortmerge/job_layout.h"

#include "console/screen_redraw.h"
#include "console_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

class JobLayoutTest : public testing::ConsoleTest {
protected:
    JobLayoutTest() : ConsoleTest({100, 40}) { dev.set_largest_window({100, 40}); }
};

TEST_F(JobLayoutTest, ASmallerScreenLeavesNoLineWrittenOverAnother)
{
    cprintf("Title\n");
    const JobScreen screen;
    // Rows 1 to 30: far below the bottom of 80 x 25.
    for (int line = 1; line <= 30; ++line)
        job_line("Line %d", line);
    ASSERT_EQ(cursor_row, 31);
    // As the terminal's resize does while the job looks at the keys.
    follow_terminal_size({80, 25});
    ASSERT_EQ(screen_rows, 25);
    job_line("Line 31");
    job_line("Line 32");
    const std::vector<std::string> rows = dev.text();
    // The lines the smaller screen kept, then the new ones under them, the lines scrolled up
    // to leave the bottom row (how to interrupt) clear.
    std::vector<std::string> expected = {"Title"};
    for (int line = 5; line <= 24; ++line)
        expected.push_back("Line " + std::to_string(line));
    expected.push_back("Line 31");
    expected.push_back("Line 32");
    expected.push_back("");
    expected.push_back(" Press F1 or ^Q to interrupt");
    EXPECT_EQ(rows, expected) << ::testing::PrintToString(rows);
}

}  // namespace
}  // namespace veldor

/*
 * Draws a bottom-line message at several rows and reads the fixture's screen back, checking that
 * it shows on that row alone.
 */
#include "indexdata/error_at_row.h"

#include "console/error_display.h"
#include "console_fixture.h"
#include "indexdata/message_codes.h"

#include <gtest/gtest.h>

namespace veldor {
namespace {

class ErrorAtRowTest : public testing::ConsoleTest {};

TEST_F(ErrorAtRowTest, TheStatusLineMessageStandsOnTheGivenRow)
{
    // Row 0 leaves a screen one row high and row 24 the full 25, so both ends are tried.
    for (const int target : {10, 0, 24}) {
        clear_screen();
        show_error_at_row(MSG_DISK_FULL, target, ERROR_BOTTOM_LINE);
        const auto rows = dev.text();
        for (int row = 0; row < static_cast<int>(rows.size()); ++row)
            EXPECT_EQ(rows[static_cast<std::size_t>(row)].find("Disk full") != std::string::npos,
                      row == target)
                << "message for row " << target << " seen on row " << row;
        EXPECT_EQ(screen_rows, 25);
    }
}

}  // namespace
}  // namespace veldor

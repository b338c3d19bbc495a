/*
 * Checks that a screen buffer reports refused changes and keeps its cursor through them, and that
 * a row comes back at full buffer width whatever part of it was written.
 */
#include "platform/screen_buffer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace veldor::plat::con {
namespace {

// The devices act on a change only when the buffer took it, so every refusal must be told.
TEST(ScreenBuffer, TellsWhichChangesItTook)
{
    ScreenBuffer screen({10, 4});
    EXPECT_TRUE(screen.set_cursor_position(9, 3));
    EXPECT_FALSE(screen.set_cursor_position(10, 0));
    EXPECT_FALSE(screen.set_cursor_position(0, -1));
    EXPECT_EQ(screen.cursor().col, 9);
    EXPECT_EQ(screen.cursor().row, 3);
    EXPECT_FALSE(screen.set_size({ScreenBuffer::max_extent + 1, 4}));
    EXPECT_TRUE(screen.set_size({ScreenBuffer::max_extent, 4}));
    // Growing the buffer left the largest window at 10 by 4, so a window 11 columns wide is
    // refused although the buffer could hold it.
    EXPECT_FALSE(screen.set_window({0, 0, 10, 3}));
}

TEST(ScreenBuffer, RowsAreWholeBufferRows)
{
    ScreenBuffer screen({4, 2});
    // Only two of the three cells fit from column 2 of 4; the third is dropped, not wrapped.
    screen.write_cells(2, 1, std::vector<Cell>{{u'x', 0x1F}, {u'y', 0x2F}, {u'z', 0x3F}});
    const std::vector<Cell> row(screen.row(1).begin(), screen.row(1).end());
    EXPECT_EQ(row, (std::vector<Cell>{{}, {}, {u'x', 0x1F}, {u'y', 0x2F}}));
    EXPECT_EQ(screen.row(0).size(), 4u);
    EXPECT_THROW(screen.row(2), std::out_of_range);
    EXPECT_THROW(screen.row(-1), std::out_of_range);
}

}  // namespace
}  // namespace veldor::plat::con

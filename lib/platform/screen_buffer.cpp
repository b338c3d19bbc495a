/*
 * Keeps a grid of cells in one flat array, row after row, beside a window and a cursor that have
 * to fit it. Changes of size, window or cursor position are checked first and refused whole with
 * false, so a refusal alters nothing. Runs of cells go through clip, which cuts them to the row
 * before they are copied, while row and cell_at throw instead. Offsets into the array depend on
 * the current width, so the array and the size have to change together.
 */
#include "platform/screen_buffer.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace veldor::plat::con {

ScreenBuffer::ScreenBuffer(Size size)
    : size_(size),
      window_{0, 0, size.cols - 1, size.rows - 1},
      largest_(size),
      cells_(static_cast<std::size_t>(size.cols) * static_cast<std::size_t>(size.rows))
{
}

// No bounds are checked here; callers pass a column and row already known to be inside. In a
// buffer 4 wide, column 2 of row 1 is 1 * 4 + 2 = 6.
std::size_t ScreenBuffer::index(int col, int row) const
{
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(size_.cols) +
           static_cast<std::size_t>(col);
}

bool ScreenBuffer::set_size(Size size)
{
    // The window must stay inside the buffer, so the buffer cannot shrink below its extent.
    if (size.cols < window_.right + 1 || size.rows < window_.bottom + 1 ||
        size.cols > max_extent || size.rows > max_extent)
        return false;
    std::vector<Cell> cells(static_cast<std::size_t>(size.cols) *
                            static_cast<std::size_t>(size.rows));
    const int keep_cols = std::min(size.cols, size_.cols);
    for (int row = 0; row < std::min(size.rows, size_.rows); ++row) {
        // index still uses the old width here, while the destination is worked out with the new
        // one, so size_ may change only after this loop.
        const auto from = cells_.begin() + static_cast<std::ptrdiff_t>(index(0, row));
        std::copy(from, from + keep_cols,
                  cells.begin() + static_cast<std::ptrdiff_t>(row) * size.cols);
    }
    cells_ = std::move(cells);
    size_ = size;
    cursor_.col = std::min(cursor_.col, size.cols - 1);
    cursor_.row = std::min(cursor_.row, size.rows - 1);
    return true;
}

bool ScreenBuffer::set_window(Rect window)
{
    if (window.left < 0 || window.top < 0 || window.width() < 1 || window.height() < 1)
        return false;
    if (window.right >= size_.cols || window.bottom >= size_.rows)
        return false;
    // set_largest_window does not look at the present window, so a smaller limit takes hold only
    // at the next call here.
    if (window.width() > largest_.cols || window.height() > largest_.rows)
        return false;
    window_ = window;
    return true;
}

// For a width of 10, five cells from column -3 give first 3 and end 5: the last two cells land in
// columns 0 and 1. A run wholly outside gives a zero count, which makes the callers' copies do
// nothing.
ScreenBuffer::Run ScreenBuffer::clip(int col, int row, std::size_t count) const
{
    if (row < 0 || row >= size_.rows)
        return {};
    // 64-bit, so that a run starting far left or right cannot overflow.
    const std::int64_t first = std::max<std::int64_t>(0, -static_cast<std::int64_t>(col));
    const std::int64_t end = std::min(static_cast<std::int64_t>(count),
                                      static_cast<std::int64_t>(size_.cols) - col);
    if (end <= first)
        return {};
    return {static_cast<std::size_t>(first), index(static_cast<int>(col + first), row),
            static_cast<std::size_t>(end - first)};
}

void ScreenBuffer::write_cells(int col, int row, std::span<const Cell> cells)
{
    const Run run = clip(col, row, cells.size());
    std::copy_n(cells.begin() + static_cast<std::ptrdiff_t>(run.first), run.count,
                cells_.begin() + static_cast<std::ptrdiff_t>(run.at));
}

void ScreenBuffer::read_cells(int col, int row, std::span<Cell> cells) const
{
    const Run run = clip(col, row, cells.size());
    std::copy_n(cells_.begin() + static_cast<std::ptrdiff_t>(run.at), run.count,
                cells.begin() + static_cast<std::ptrdiff_t>(run.first));
}

std::span<const Cell> ScreenBuffer::row(int row) const
{
    if (row < 0 || row >= size_.rows)
        throw std::out_of_range("row outside the screen buffer");
    return std::span<const Cell>(cells_).subspan(index(0, row),
                                                 static_cast<std::size_t>(size_.cols));
}

Cell ScreenBuffer::cell_at(int col, int row) const
{
    if (col < 0 || row < 0 || col >= size_.cols || row >= size_.rows)
        throw std::out_of_range("cell outside the screen buffer");
    return cells_[index(col, row)];
}

bool ScreenBuffer::set_cursor_position(int col, int row)
{
    if (col < 0 || row < 0 || col >= size_.cols || row >= size_.rows)
        return false;
    cursor_.col = col;
    cursor_.row = row;
    return true;
}

void ScreenBuffer::set_cursor_shape(int size, bool visible)
{
    cursor_.size = std::clamp(size, 1, 100);
    cursor_.visible = visible;
}

}  // namespace veldor::plat::con

#pragma once
// The screen buffer a console keeps, whatever shows it: its cells, its size, the window on it,
// the largest window allowed and the cursor, with the rules a console applies to changes of
// them. The devices hold one and add what they do on top (drawing on a terminal, snapshots).

#include "platform/console_device.h"

#include <cstddef>
#include <span>
#include <vector>

namespace veldor::plat::con {

class ScreenBuffer {
public:
    // Screen coordinates are 16-bit in the classic console, which bounds the buffer.
    static constexpr int max_extent = 32767;

    // An empty buffer, to be given its size by assignment.
    ScreenBuffer() = default;
    // The buffer and the window are `size`, which is also the largest window; blank cells.
    explicit ScreenBuffer(Size size);

    Size size() const { return size_; }
    // Refused (false) when the window would leave the buffer or a side passes max_extent.
    // Cells keep their places; the cursor is pulled inside.
    bool set_size(Size size);
    Rect window() const { return window_; }
    // Refused (false) when the window is empty, leaves the buffer or passes the largest window.
    bool set_window(Rect window);
    Size largest_window() const { return largest_; }
    void set_largest_window(Size size) { largest_ = size; }

    // A run of cells along one row; what falls outside the buffer is left out.
    void write_cells(int col, int row, std::span<const Cell> cells);
    void read_cells(int col, int row, std::span<Cell> cells) const;
    // One row's cells; throws std::out_of_range outside the buffer.
    std::span<const Cell> row(int row) const;
    // Throws std::out_of_range outside the buffer.
    Cell cell_at(int col, int row) const;

    const CursorState& cursor() const { return cursor_; }
    // A position outside the buffer is refused (false) and the cursor stays where it was.
    bool set_cursor_position(int col, int row);
    // The size is clamped to 1..100 per cent.
    void set_cursor_shape(int size, bool visible);

private:
    // The part of a run of `count` cells from (col, row) that lies inside the buffer: its
    // first cell in the run, that cell's index in the buffer, and how many follow it.
    struct Run {
        std::size_t first = 0;
        std::size_t at = 0;
        std::size_t count = 0;
    };
    Run clip(int col, int row, std::size_t count) const;
    std::size_t index(int col, int row) const;

    Size size_;
    Rect window_;
    Size largest_;
    std::vector<Cell> cells_;
    CursorState cursor_;
};

}  // namespace veldor::plat::con

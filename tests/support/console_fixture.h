#pragma once
// A console on an in-memory device, set up as a program's start-up would, with every part of
// the libraries back at its start values (and put back again after the test).

#include "console/formatted_output.h"
#include "console/screen.h"
#include "indexdata/library_state.h"
#include "platform/code_pages.h"
#include "platform/memory_device.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace veldor::testing {

class ConsoleTest : public ::testing::Test {
protected:
    explicit ConsoleTest(plat::con::Size size = {80, 25}) : dev(size)
    {
        plat::con::set_device(&dev);
        reset_library_state();
        console_init();
    }
    ~ConsoleTest() override
    {
        plat::con::set_device(nullptr);
        reset_library_state();
    }

    // The drawing of a screen that shows `text` alone and counts in `draws` how often it drew.
    static std::function<void()> counted_screen(int& draws, std::string text)
    {
        return [&draws, text = std::move(text)] {
            ++draws;
            clear_screen();
            cprintf("%s", text);
        };
    }

    // The library started again as a program starts it, on a terminal of `size` that it may
    // take whole, the screen blank.
    void start_at(plat::con::Size size)
    {
        reset_library_state();
        dev.set_largest_window(size);
        console_init();
        clear_screen();
    }

    // The terminal changes to `size`, as a resize record brings it, and the program may take
    // all of it.
    void terminal_becomes(plat::con::Size size)
    {
        dev.set_largest_window(size);
        dev.resize(size.cols, size.rows);
    }

    // Fills the screen with a pattern of letters and attributes, so that restoring it can be
    // checked cell by cell.
    void fill_screen()
    {
        for (int row = 0; row < screen_rows; ++row)
            for (int col = 0; col < screen_cols; ++col)
                put_cell(col, row, static_cast<char>('a' + (row + col) % 26),
                         (row * 7 + col) % 255 + 1);
    }

    // The characters of `count` cells from (col, row), as UTF-8.
    std::string cells(int col, int row, int count) const
    {
        std::string out;
        for (int i = 0; i < count; ++i)
            plat::cp::append_utf8(out, dev.cell_at(col + i, row).ch);
        return out;
    }

    // Whether a row of the screen contains `text`.
    bool screen_shows(std::string_view text) const
    {
        for (const std::string& row : dev.text())
            if (row.find(text) != std::string::npos)
                return true;
        return false;
    }

    plat::con::MemoryDevice dev;
};

}  // namespace veldor::testing

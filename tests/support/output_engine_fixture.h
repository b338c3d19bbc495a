#pragma once
// The output engine on a console in memory, a recording printer and the replacement-code
// table, for tests of how lines and pages are written to the printer, a word-processor file
// or the screen. Every test starts from the start values and leaves them behind.

#include "code_table_fixture.h"
#include "layout/line_output.h"
#include "layout/output_target.h"
#include "layout/page_assembly.h"
#include "layout/page_pause.h"
#include "temp_folder.h"

#include "console/screen.h"
#include "indexdata/library_state.h"
#include "platform/memory_device.h"
#include "platform/print_recording.h"

#include <string>

namespace veldor::testing {

class OutputEngineTest : public CodeTableTest {
protected:
    OutputEngineTest()
    {
        plat::con::set_device(&screen);
        reset_library_state();
        console_init();
        reset_output_target();
        reset_page_assembly();
        reset_page_pause();
        begin_line_output();
    }
    ~OutputEngineTest() override
    {
        // The printer ends its document on the recording device, which goes first.
        output_state.printer.reset();
        output_state.out_file = plat::fs::Stream();
        output_state.column_file = plat::fs::Stream();
        reset_output_target();
        reset_page_assembly();
        reset_page_pause();
        plat::con::set_device(nullptr);
        reset_library_state();
    }

    // Output to the recording printer: 80 columns of 10 to the inch, 63 lines of 6.
    void use_printer()
    {
        output_state.printer = std::make_unique<NTPrinter>(paper, make_pitch(10, 6), 8, 0);
    }
    // Output to a word-processor file in the test's folder; `wp_file()` reads it back.
    plat::fs::Stream* use_wp_file()
    {
        output_state.to_wp_file = true;
        output_state.out_file = plat::fs::fopen(folder / "out.wp", "wb");
        return &output_state.out_file;
    }
    std::string wp_file()
    {
        EXPECT_TRUE(output_state.out_file.close());
        return folder.read("out.wp");
    }
    void use_screen() { output_state.to_screen = true; }

    // Whether a row of the console shows `text`.
    bool screen_shows(std::string_view text) const
    {
        for (const std::string& row : screen.text())
            if (row.find(text) != std::string::npos)
                return true;
        return false;
    }

    // The characters printed on a row of the first page.
    std::string printed_row(int row) const { return paper.row_text(1, row); }
    // The cells of a row of the first page, in the order drawn.
    std::vector<plat::print::CellDraw> printed_cells(int row) const
    {
        std::vector<plat::print::CellDraw> cells;
        for (const plat::print::CellDraw& cell : paper.drawn())
            if (cell.row == row)
                cells.push_back(cell);
        return cells;
    }

    plat::con::MemoryDevice screen;
    plat::print::RecordingDevice paper;
    TempFolder folder;
};

}  // namespace veldor::testing

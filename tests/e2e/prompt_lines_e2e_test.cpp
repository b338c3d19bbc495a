// The prompts of the subprograms at 80 x 25, run headless as the launcher runs them: each
// line stays on its row, whole, and Enter or Esc taken at a prompt leaves no "^M" or "^[" after
// it.

#include "page_order_program_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace veldor {
namespace {

using PromptLinesTest = testing::PageOrderProgramTest;

std::string bin_program(const std::string& name)
{
    return std::string(VELDOR_BIN_DIR) + "/" + name;
}

TEST_F(PromptLinesTest, PromptsFitTheirRowsAndEchoNoEnterOrEsc)
{
    const struct {
        const char* what;
        const char* program;
        // A batch file far larger than any disk's free space (sparse, so it takes none).
        bool batch_past_free_space;
        std::string script;
        // The screen looked at: a snapshot's label, or "exit" for the one the program leaves.
        const char* screen;
        std::vector<std::pair<int, std::string>> rows;
    } cases[] = {
        {"Enter at the page order's first screen", "vd9pgno.vdc", false,
         "Enter\nwait 100\nsnapshot shown\nx\n", "shown",
         {{6, "Set options if needed.  Press <ENTER> to proceed, F1 to cancel ==>"}}},
        {"Enter keeping the pagination's answers", "vd9pagi.vdc", false,
         // A clean pass ends the program.
         "E\ntype 1\nEnter\nQ\nS\nEnter\nEnter\n", "exit",
         {{0, "Messages on printer (Y or N)? (No)"},
          {1, "Use period (.) instead of french colon (|) (Y or N)? (No)"}}},
        {"a record length the disk has no room for", "vd9util.vdc", true,
         "C\nY\nBackspace\nBackspace\nBackspace\nBackspace\n3\n0\n0\n0\nEnter\nsnapshot shown\n"
         "x\nM\n", "shown",
         {{23, "Not enough disk space to convert maximum length from 100 to 3000"},
          {24, "Press any key ==>"}}},
        {"the keys of a user translation table", "vd9print.vdc", false,
         "4\nL\n0\nsnapshot shown\nEnter\nEnter\nM\n", "shown",
         {{22, "A Add, D Delete, E Edit, N Next page, ^L Load table, <ENTER> when done ==>"},
          {23, ""}}},
        {"Esc at the merge options", "vd9main.vdc", false,
         "wait 100\nM\nwait 100\nC\nEsc\nsnapshot shown\nF1\nF1\nF1\nQ\nEnter\n", "shown",
         {{22, "Change options as needed then press <ENTER> ==>"}}},
        // Enter ends the menu as F1 does: the question after it stands under a bare prompt.
        {"Enter leaving General Options 1 for its screen-size question", "vd9main.vdc", false,
         "size 100 30\nwait 100\nO\nwait 100\nN\ntype 90\nEnter\nwait 100\nEnter\nwait 100\n"
         "snapshot shown\nn\nwait 100\nQ\nEnter\n",
         "shown", {{23, "Select feature(s) to change; press <ENTER> when done ==>"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each program starts on a fresh index, nothing of the case before left beside it.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            std::filesystem::remove_all(entry.path());
        make_page_index({{1, {"apples, 3"}}});
        if (c.batch_past_free_space)
            std::filesystem::resize_file(folder / batch_name(5), 1'000'000'000'000);
        run_in_folder(bin_program(c.program), c.script, {"-N" + index()});
        const std::string shown = testing::dumped_screen(folder.read("dump.txt"), c.screen);
        for (const auto& [row, text] : c.rows)
            EXPECT_EQ(testing::dumped_screen_row(shown, row), text) << row << "\n" << shown;
    }
}

}  // namespace
}  // namespace veldor

// vd9util's start-up, UTILITIES SUBPROGRAM menu and exits run as the launcher runs them,
// headless on key scripts over a small index: the menu screen, the ways back to the index and
// the hand-over status they leave, the single-job switches, the page-sort confirmation,
// pagination and the missing hand-over file.

#include "expected_files.h"
#include "util_program_fixture.h"
#include "text_contains.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;

using testing::contains;

class UtilStartupTest : public testing::UtilProgramTest {};

TEST_F(UtilStartupTest, TheMenuShowsTitleVersionIndexAndItsElevenLines)
{
    make_index();
    ASSERT_EQ(run_on_index("snapshot menu\nM\n"), 0);
    std::string menu = screen("menu");
    // The folder differs from run to run: its row, centred, stands apart.
    const std::string index_row = testing::dumped_screen_row(menu, 4);
    EXPECT_EQ(index_row, std::string((80 - index().size()) / 2, ' ') + index()) << menu;
    menu.replace(menu.find(index_row), index_row.size(), "<index row>");
    testing::expect_fixture(menu, "menu_screen.txt");
}

// Leaving writes nothing, except after an import that converted the other firm's codes (sort
// state 3): then the editing program is told the utility ran (status 10).
TEST_F(UtilStartupTest, EnterF1AndMGoBackToTheIndexWithStatus10OnlyAfterAConvertingImport)
{
    for (const char* keys : {"M", "m", "Enter", "F1", "Ctrl+Q"}) {
        for (const std::int16_t allow_sort : {0, 1, 2, 3}) {
            SCOPED_TRACE(std::string(keys) + " with sort state " + std::to_string(allow_sort));
            make_index(allow_sort, fixture_entries(), 7);
            const std::map<std::string, std::string> before = index_files();
            ASSERT_EQ(run_on_index(std::string(keys) + "\n"), 0);
            std::map<std::string, std::string> after = index_files();
            if (allow_sort == 3) {
                reset_library_state();
                ASSERT_EQ(read_handover_file(index()), 10);
                EXPECT_EQ(ALLOW_SORT, 3);
                reset_library_state();
                after.erase("book.tmp");
                after["book.tmp"] = before.at("book.tmp");
            }
            EXPECT_TRUE(after == before);
        }
    }
}

TEST_F(UtilStartupTest, GLeavesForThePaginationWith6)
{
    make_index();
    const std::map<std::string, std::string> before = index_files();
    EXPECT_EQ(run_on_index("G\n"), 6);
    EXPECT_TRUE(index_files() == before);
}

// A job switch runs its job instead of the menu and goes back to the index; with several the
// first of R, E, I, A. -R reaches the file selector (after the keys it queues choose the backup
// type), -I the import menu; leaving them with F1 changes nothing. -A on an index in
// alphabetical order changes nothing.
TEST_F(UtilStartupTest, AJobSwitchLeavesWith0WithoutTheMenuAndTheIndexUnchanged)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string script;
        std::string shown;
    };
    // The export's own menu is left with F1.
    const std::vector<Case> cases = {
        {{"-R", "-E"}, "wait 100\nsnapshot job\nF1\n", "Select the text file to load and correct"},
        {{"-e"}, "F1\n", ""},
        {{"-I"}, "wait 100\nsnapshot job\nF1\n", "Ready to import file"},
        {{"-A"}, "", ""},
        {{"-a", "-M40000"}, "", ""}};
    for (const Case& job : cases) {
        SCOPED_TRACE(job.arguments.front());
        make_index(1);
        const std::map<std::string, std::string> before = index_files();
        ASSERT_EQ(run_on_index(job.script, job.arguments), 0);
        EXPECT_FALSE(contains(screen("exit"), "UTILITIES SUBPROGRAM")) << screen("exit");
        if (!job.shown.empty()) {
            EXPECT_TRUE(contains(screen("job"), job.shown)) << screen("job");
        }
        EXPECT_TRUE(index_files() == before);
    }
}

TEST_F(UtilStartupTest, PShowsTheSpaceNeededUpToRecordLength3000AndYLeavesForThePageSort)
{
    record_size = 3000;
    make_index();
    // Batches of 3000 bytes a record, grown by three characters each, and the definition.
    std::int64_t batches = 0;
    for (int batch = 1; batch <= 11; ++batch)
        batches += static_cast<std::int64_t>(fs::file_size(folder / batch_name(batch)));
    const std::int64_t needed =
        (batches * 3003 / 3000 + static_cast<std::int64_t>(fs::file_size(index() + ".vd9"))) /
        1000;
    ASSERT_EQ(run_on_index("P\nsnapshot warning\nN\nsnapshot menu\nP\nY\n"), 2);
    const std::string warning = screen("warning");
    EXPECT_EQ(testing::dumped_screen_row(warning, 1), "W A R N I N G ! !") << warning;
    EXPECT_TRUE(contains(warning, "\"un-merged\"")) << warning;
    EXPECT_TRUE(contains(warning, "Minimum disk space needed = " + std::to_string(needed) +
                                      " kbytes"))
        << warning;
    EXPECT_TRUE(contains(warning, "Disk space available on drive / = ")) << warning;
    EXPECT_TRUE(contains(warning, "Continue with page sort (Y or N)?")) << warning;
    EXPECT_TRUE(contains(screen("menu"), "VELDOR UTILITIES SUBPROGRAM")) << screen("menu");
}

TEST_F(UtilStartupTest, PRefusesRecordLength3001InAWindowAndReturnsToTheMenu)
{
    record_size = 3001;
    make_index();
    ASSERT_EQ(run_on_index("P\nsnapshot refused\nx\nsnapshot menu\nM\n"), 0);
    const std::string refused = screen("refused");
    EXPECT_TRUE(contains(refused,
                         "Record length too long for page sort. Page sorting needs to increase"))
        << refused;
    EXPECT_TRUE(contains(refused, "Press any Key ==>")) << refused;
    EXPECT_FALSE(contains(refused, "W A R N I N G")) << refused;
    EXPECT_FALSE(contains(screen("menu"), "Record length too long")) << screen("menu");
}

TEST_F(UtilStartupTest, WithoutAHandoverFileTheProgramEndsWith1)
{
    make_index();
    fs::remove(index() + ".tmp");
    ASSERT_EQ(run_on_index("snapshot gone\nx\n"), 1);
    const std::string gone = screen("gone");
    EXPECT_TRUE(contains(gone, "Can't open " + index() + ".tmp: No such file or directory"))
        << gone;
    EXPECT_FALSE(contains(gone, "UTILITIES SUBPROGRAM")) << gone;
}

}  // namespace
}  // namespace veldor

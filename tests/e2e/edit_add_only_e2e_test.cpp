// vd9main's Add only screen, run headless: entries typed on a new index, the screen left with
// F1 and the index with Exit and Save. The batch files and the list file then equal checked-in
// copies byte for byte, with automatic sort on (the entries sorted into their batches) and off
// (appended in the order typed). Headless runs keep time on a fake clock in UTC, so the list
// file's times come out the same each run.

#include "edit_program_fixture.h"
#include "expected_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

bool contains(const std::string& hay, const std::string& needle)
{
    return hay.find(needle) != std::string::npos;
}

class EditAddOnlyTest : public testing::EditProgramTest {
protected:
    // Batches 1 to 11, one after another.
    std::string batches() const
    {
        std::string all;
        for (int batch = 1; batch <= 11; ++batch)
            all += folder.read("book" + std::to_string(batch) + ".IND");
        return all;
    }

    // Runs Add only on the index made before, with `script` typed on its screen, then leaves
    // with F1 and Exit and Save.
    void add_only(const std::string& script, std::vector<std::string> arguments = {})
    {
        arguments.insert(arguments.begin(), "-N" + index());
        ASSERT_EQ(run("wait 100\nA\n" + script + "snapshot added\nF1\nsnapshot menu\nQ\nEnter\n",
                      arguments),
                  1)
            << folder.read("dump.txt");
    }
};

// Four entries and a query (the query counts in no letter batch).
const std::string five_entries =
    "type banana, 5\nEnter\ntype axe, 9\nEnter\ntype ?check this, 2\nEnter\n"
    "type apple, 7\nEnter\ntype cherry, 12\nEnter\n";

TEST_F(EditAddOnlyTest, EntriesSortedInAtTheEndOfTheScreenAreSavedInOrder)
{
    make_index();
    add_only(five_entries);
    const std::string added = screen("added");
    EXPECT_TRUE(contains(added, "Enter ? for help, ?? more help.")) << added;
    EXPECT_TRUE(contains(added, "Disk space available = ")) << added;
    EXPECT_TRUE(contains(screen("menu"), "Total entries/Maximum 4/")) << screen("menu");
    testing::expect_fixture(batches(), "add_only_sorted.batches");
    testing::expect_fixture(folder.read("book.LST"), "add_only_sorted.LST");
}

TEST_F(EditAddOnlyTest, WithoutAutomaticSortEntriesAreAppendedInTheOrderTyped)
{
    make_index();
    add_only(five_entries, {"-A"});
    EXPECT_TRUE(contains(screen("added"), "Disk space available = ")) << screen("added");
    testing::expect_fixture(batches(), "add_only_appended.batches");
    testing::expect_fixture(folder.read("book.LST"), "add_only_appended.LST");
}

}  // namespace
}  // namespace veldor

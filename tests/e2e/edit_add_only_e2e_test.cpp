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

// The entry line's answers, one step after another in one session: what each step typed, and
// what the screen then shows (the status line and the entry line with its number).
TEST_F(EditAddOnlyTest, TheEntryLineChecksWhatIsTypedAndAsksOnceForAPageNumber)
{
    const struct {
        const char* label;
        const char* keys;
        std::vector<std::string> shown;
    } steps[] = {
        {"nothing-yet", "Enter\n", {"1"}},
        // A line beginning with 0 is an entry, not the number of one.
        {"zero", "type 0 apple, 5\nEnter\n", {"1 0 apple, 5", " First letter not recognized"}},
        {"mended", "Home Del Del\nEnter\n", {"2", "Disk space available = "}},
        {"no-page", "type cherry\nEnter\n", {"2 cherry", " Add page number or press <RETURN>"}},
        {"no-page-again", "Enter\n", {"3", "Disk space available = "}},
        {"keyword", "type #note\nEnter\nEnter\n", {"4", "Disk space available = "}},
        {"query", "type ?why, 3\nEnter\n", {"5", "Disk space available = "}},
    };
    std::string script;
    for (const auto& step : steps)
        script += std::string(step.keys) + "snapshot " + step.label + "\n";
    make_index();
    add_only(script);
    for (const auto& step : steps) {
        const std::string shown = screen(step.label);
        for (const std::string& text : step.shown)
            EXPECT_TRUE(contains(shown, "\n" + text)) << step.label << ": " << text << "\n" << shown;
    }
    // The query and the keyword go to the final batch, which no letter counts.
    EXPECT_TRUE(contains(screen("menu"), "Total entries/Maximum 2/")) << screen("menu");
    const std::string list = folder.read("book.LST");
    EXPECT_TRUE(contains(list, "\r\n1 apple, 5\r\n2 cherry\r\n3 #note\r\n4 ?why, 3\r\n")) << list;
    EXPECT_TRUE(contains(folder.read("book11.IND"), "#note")) << "final batch";
    EXPECT_TRUE(contains(folder.read("book11.IND"), "?why, 3")) << "final batch";
}

}  // namespace
}  // namespace veldor

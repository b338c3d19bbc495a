// vd9util's restyling run as the user runs it from the utilities menu, headless over small
// indexes: the table edited and saved as a restyle file, the batches restyled byte for byte,
// an index that would overflow left alone, the note about see references after a comma.

#include "expected_files.h"
#include "file_size_limit.h"
#include "util_program_fixture.h"

#include "batch_file_bytes.h"
#include "text_contains.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::contains;

// Keys typed while the passes read the batches are dropped: the end's key waits for them.
const std::string AFTER_THE_PASSES = "wait 100\nsnapshot done\nx\nM\n";

class UtilRestyleTest : public testing::UtilProgramTest {};

TEST_F(UtilRestyleTest, BoldHeadingsAndUnderlinedVolumesAreWrittenIntoTheBatches)
{
    make_index(1, {{3, {"cows, 12", "cows, calves, 2.14"}},
                   {11, {"? query about cows, 3"}}});
    const std::string batch11 = folder.read(batch_name(11));
    // Level 1, bold face: H; Pages, Underlined: B.
    const std::string keys = "S\nsnapshot table\nDown\nDown\nH\n";
    std::string to_pages;
    for (int column = 1; column < 21; ++column)
        to_pages += "Right\n";
    ASSERT_EQ(run_on_index(keys + to_pages + "Down\nB\nsnapshot edited\nEnter\nsnapshot choice\n" +
                           "Enter\n" + AFTER_THE_PASSES),
              0);
    const std::string table = screen("table");
    EXPECT_TRUE(contains(table, "Heading level 1  2  3")) << table;
    EXPECT_TRUE(contains(table, "CAPITALS      N  N  N")) << table;
    EXPECT_TRUE(contains(table, "Current restyle table: no restyling")) << table;
    const std::string edited = screen("edited");
    EXPECT_TRUE(contains(edited, "bold face     H  N")) << edited;
    EXPECT_TRUE(contains(edited, "Underlined    N  N")) << edited;
    EXPECT_TRUE(testing::dumped_screen_row(edited, 7).ends_with("B")) << edited;
    EXPECT_TRUE(contains(screen("choice"), "Press <ENTER> to start, E to edit the restyle table "
                                           "again or F1 to quit"))
        << screen("choice");
    EXPECT_TRUE(contains(screen("done"), "Restyling complete.")) << screen("done");
    EXPECT_FALSE(contains(screen("done"), "not merged")) << screen("done");
    EXPECT_EQ(folder.read(batch_name(3)),
              testing::batch_file_bytes({"\\cows\\, ^12^", "\\cows\\, calves, ^2^.^14^"}, 4, 100));
    EXPECT_EQ(folder.read(batch_name(11)), batch11);
}

TEST_F(UtilRestyleTest, AnIndexThatWouldOverflowIsLeftAsItWas)
{
    record_size = 20;
    make_index(1, {{3, {"cows, 12", "cattle, herds, 12345"}}});
    const std::map<std::string, std::string> before = index_files();
    ASSERT_EQ(run_on_index("S\nDown\nDown\nH\nRight\nH\nEnter\nEnter\nwait 100\nsnapshot refused\n"
                           "x\nM\n"),
              0);
    const std::string refused = screen("refused");
    EXPECT_TRUE(contains(refused, "Can't restyle.  Longest entry would be 24 characters long."))
        << refused;
    EXPECT_TRUE(contains(refused, "1 restyled entries would exceed the current record length (20)"))
        << refused;
    EXPECT_TRUE(index_files() == before);
}

TEST_F(UtilRestyleTest, ASeeReferenceAfterACommaSuggestsTheIndexWasNotMerged)
{
    make_index(1, {{8, {"pigs, ^see^ cows"}}});
    ASSERT_EQ(run_on_index("S\nH\nEnter\nEnter\n" + AFTER_THE_PASSES), 0);
    EXPECT_TRUE(contains(screen("done"),
                         "Style of \"see\" references suggests that the index was not merged"))
        << screen("done");
    EXPECT_EQ(folder.read(batch_name(8)), testing::batch_file_bytes({"PIGS, ^see^ cows"}, 2, 100));
}

// A disk that fills while batch 3 is written: the program ends, batch 1 is restyled, batch 3
// is whole and as it was, and no unfinished copy is left.
TEST_F(UtilRestyleTest, ADiskFillingMidPassLeavesEachBatchOldOrNew)
{
    std::vector<std::string> many;
    for (int i = 0; i < 30; ++i)
        many.push_back("cows, kind " + std::to_string(i) + ", 12");
    make_index(1, {{1, {"apples, 3"}}, {3, many}});
    const std::string batch3 = folder.read(batch_name(3));
    folder.write("script.txt", "");
    int status = 0;
    {
        const testing::FileSizeLimit full(1000);
        status = run_on_index("S\nH\nEnter\nEnter\nwait 100\nx\nM\n");
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(folder.read(batch_name(1)), testing::batch_file_bytes({"APPLES, 3"}, 32, 100));
    EXPECT_EQ(folder.read(batch_name(3)), batch3);
    for (const auto& [name, bytes] : index_files())
        EXPECT_EQ(name.find(".veldor-part-"), std::string::npos) << name;
}

// F1 at the first record: with marks the test pass stops and nothing is restyled; with case
// changes only there is no test pass and the note says the index is partly restyled.
TEST_F(UtilRestyleTest, F1StopsAPassWithTheNoteOfHowFarItGot)
{
    const struct {
        std::string table;
        std::string note;
    } cases[] = {
        {"Down\nDown\nH\n", "The index has not been restyled."},
        {"H\n", "Note that index has been partly restyled."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        make_index(1, {{3, {"cows, 12"}}});
        const std::map<std::string, std::string> before = index_files();
        ASSERT_EQ(run_on_index("S\n" + c.table + "Enter\nEnter\nF1\nwait 100\nsnapshot asked\nY\n" +
                               "wait 100\nsnapshot note\nx\nM\n"),
                  0);
        EXPECT_TRUE(contains(screen("asked"), "Interrupt restyling (Y or N)?")) << screen("asked");
        EXPECT_TRUE(contains(screen("note"), c.note)) << screen("note");
        EXPECT_TRUE(index_files() == before);
    }
}

TEST_F(UtilRestyleTest, TheTableIsSavedAsARestyleFileAndOfferedAtTheNextStart)
{
    make_index(1, {});
    // Level 1 bold face H, XR Underlined W; saved under the proposed name and description.
    std::string to_xr;
    for (int column = 1; column < 20; ++column)
        to_xr += "Right\n";
    ASSERT_EQ(run_on_index("S\nDown\nDown\nH\nDown\n" + to_xr + "W\nEnter\nS\nsnapshot name\n" +
                           "Enter\nsnapshot description\nEnter\nsnapshot saved\nF1\nM\n"),
              0);
    EXPECT_TRUE(contains(screen("name"), "Name the restyle file to save ==> " + index() + ".RSY"))
        << screen("name");
    EXPECT_TRUE(contains(screen("saved"), "Current restyle table: no restyling")) << screen("saved");
    testing::expect_fixture(folder.read("book.RSY"), "restyled.RSY");

    folder.write("default9.rsy", folder.read("book.RSY"));
    ASSERT_EQ(run_on_index("S\nsnapshot question\nY\nsnapshot loaded\nF1\nM\n"), 0);
    EXPECT_TRUE(contains(screen("question"), "Load existing restyle table (Y or N)?"))
        << screen("question");
    const std::string loaded = screen("loaded");
    EXPECT_TRUE(contains(loaded, "bold face     H  N")) << loaded;
    EXPECT_TRUE(contains(loaded, "Underlined    N  N  N  N  N  N  N  N  N  N  N  N  N  N  N  N  N  N  N  W  N"))
        << loaded;
}

}  // namespace
}  // namespace veldor

// vd9main's inspect screen, run headless: a new index's first query, typed through Add on Edit
// as the index is made; entries added under the list; the commands of the prompt (a heading, a
// search, an entry's number, a number off the screen, paging) with the screens they give; and
// the batches then written, compared byte for byte with checked-in copies.

#include "edit_program_fixture.h"
#include "expected_files.h"
#include "text_contains.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::contains;

class EditInspectTest : public testing::EditProgramTest {
protected:
    // Batches 1 to 11, one after another, the test folder named "<folder>".
    std::string batches() const
    {
        std::string all;
        for (int batch = 1; batch <= 11; ++batch)
            all += folder.read("book" + std::to_string(batch) + ".IND");
        return folder_named(all, 300);
    }

    // The row of `screen` that begins with `text`.
    static bool has_row(const std::string& screen, const std::string& text)
    {
        return contains("\n" + screen + "\n", "\n" + text + "\n");
    }
};

TEST_F(EditInspectTest, ANewIndexBeginsWithTheQueryThatRecordsItsCreation)
{
    make_index();
    ASSERT_EQ(run("wait 100\nI\nsnapshot listed\nF1\nQ\nEnter\n", {"-N" + index()}), 1);
    const std::string listed = screen("listed");
    EXPECT_TRUE(contains(listed, "\n1   ? New index: " + index() + ", started: ")) << listed;
    EXPECT_TRUE(has_row(listed, "End of index")) << listed;
    testing::expect_fixture(batches(), "inspect_new_index.batches");
}

// A query is kept as it was made or typed: the "_" of a folder's name, or of a typed note, is
// not a heading to fill in from the entry above.
TEST_F(EditInspectTest, QueriesKeepTheirUnderscores)
{
    const std::filesystem::path books = folder / "my_books";
    std::filesystem::create_directory(books);
    const std::string book = (books / "book").string();
    make_index_at(book);
    ASSERT_EQ(run("wait 100\nI\nF4\ntype ? check my_file here\nEnter\nEnter\nF1\nCtrl+Home\n"
                  "snapshot listed\nF1\nQ\nEnter\n",
                  {"-N" + book}),
              1);
    const std::string listed = screen("listed");
    EXPECT_TRUE(contains(listed, "\n1   ? New index: " + book + ", started: ")) << listed;
    EXPECT_TRUE(contains(listed, "\n2   ? check my_file here\nEnd of index\n")) << listed;
}

// Entries added under the list with F4 take their sorted places, the list following each; the
// prompt then goes to an entry by its heading, searches back, edits a listed entry by its number
// and refuses one off the screen. A search looks at the keyboard between entries, so the script
// pauses before the keys that follow one.
TEST_F(EditInspectTest, EntriesAddedUnderTheListAreFoundAndEdited)
{
    make_index();
    const std::string script =
        "wait 100\nI\nsnapshot first\n"
        "F4\nsnapshot adding\n"
        "type cherry, 9\nEnter\ntype apple, red, 5\nEnter\ntype banana, 7\nEnter\n"
        "type apple, green, 12\nEnter\nsnapshot added\nF1\nsnapshot back\n"
        "type ch\nEnter\nwait 100\nsnapshot heading\n"
        "type -RED\nEnter\nwait 100\nsnapshot found\n"
        "type -\nEnter\nwait 100\nsnapshot not-found\n"
        "Backspace\nCtrl+Home\nsnapshot top\n"
        "type 9\nEnter\nsnapshot unknown\nEsc\n"
        "Backspace\ntype 3\nEnter\nEnd\ntype , 8\nEnter\nsnapshot edited\n"
        "F1\nQ\nEnter\n";
    ASSERT_EQ(run(script, {"-N" + index()}), 1) << folder.read("dump.txt");

    const std::string first = screen("first");
    EXPECT_TRUE(contains(first, "Press <PgUp> or <PgDn>, <CTRL>U Menu, F4 Add Entries, Enter ?? or "
                                "??? for help"))
        << first;
    EXPECT_TRUE(contains(first, ": Ignore case/no wild")) << first;
    EXPECT_TRUE(contains(first, ": Group (inactive)")) << first;
    EXPECT_TRUE(has_row(first, "Ready ==>")) << first;
    EXPECT_TRUE(contains(screen("adding"), "Type entries; F1 when done. Enter ? for help, ?? for "
                                           "more help"))
        << screen("adding");

    const std::string added = screen("added");
    for (const char* row : {"1   apple, green, 12", "2      red, 5", "3   banana, 7",
                            "4   cherry, 9"})
        EXPECT_TRUE(has_row(added, row)) << row << "\n" << added;

    const std::string heading = screen("heading");
    EXPECT_TRUE(contains(heading, "\n4   cherry, 9\n5   ? New index: ")) << heading;
    // A heading shared with the entry above the first row is shown whole, after "ctd".
    EXPECT_TRUE(has_row(screen("found"), "ctd apple, red, 5")) << screen("found");
    const std::string not_found = screen("not-found");
    // The hint runs on over the screen's edge.
    EXPECT_TRUE(contains(not_found, "\n-" + std::string(59, ' ') +
                                        ".. not foundTo searc\nh for - use \\-\n"))
        << not_found;
    EXPECT_TRUE(has_row(not_found, "Ready ==> -")) << not_found;
    EXPECT_TRUE(has_row(screen("top"), "1   apple, green, 12")) << screen("top");
    EXPECT_TRUE(contains(screen("unknown"), "Unrecognized command.")) << screen("unknown");
    EXPECT_TRUE(has_row(screen("edited"), "3   banana, 7, 8")) << screen("edited");

    testing::expect_fixture(batches(), "inspect_added.batches");
}

// An entry added under a list that begins part way through a heading, with queries after it: the
// list drawn after the Enter names each entry by its own text, the queries moved on by one.
TEST_F(EditInspectTest, TheListAfterAnAddedEntryShowsEachEntryOnce)
{
    make_index();
    const std::string script =
        "wait 100\nI\nF4\ntype roses, 3\nEnter\ntype roses, black spot, 5\nEnter\n"
        "type roses, climbing, 7\nEnter\ntype roses, pruning, 9\nEnter\n"
        "type ? check spelling of Villandry with author\nEnter\nEnter\nF1\n"
        "type roses\nEnter\nwait 100\nF4\ntype roses, diseases of, rust, 53\nEnter\n"
        "snapshot stored\nF1\nQ\nEnter\n";
    ASSERT_EQ(run(script, {"-N" + index()}), 1) << folder.read("dump.txt");
    const std::string stored = screen("stored");
    const std::string expected_rows[] = {
        "ctd roses, climbing, 7",
        "4      diseases of, rust, 53",
        "5      pruning, 9",
        "6   ? New index: " + index() + ", started: ",
        "7   ? check spelling of Villandry with author",
        "End of index",
    };
    std::istringstream rows(stored);
    std::string row;
    while (std::getline(rows, row) && !row.starts_with("\u2191\u2500"))
        ;
    for (const std::string& expected : expected_rows) {
        ASSERT_TRUE(std::getline(rows, row)) << stored;
        EXPECT_TRUE(row.starts_with(expected)) << expected << "\n" << stored;
    }
}

// Without automatic sort each entry goes to the end of its batch at once, and with tracking on
// the list moves to where it went.
TEST_F(EditInspectTest, WithoutAutomaticSortAddOnEditAppendsAndTracks)
{
    make_index();
    ASSERT_EQ(run("wait 100\nE\ntype banana, 7\nEnter\ntype apple, 5\nEnter\nsnapshot added\n"
                  "F1\nF1\nQ\nEnter\n",
                  {"-N" + index(), "-A"}),
              1);
    const std::string added = screen("added");
    EXPECT_TRUE(has_row(added, "1   apple, 5")) << added;
    EXPECT_TRUE(has_row(added, "2   banana, 7")) << added;
    testing::expect_fixture(batches(), "inspect_appended.batches");
}

// Ctrl-A: the find and replace texts in their prompts, the direction, then the first match
// asked about and A replacing it and all the others; "##" stands for the text found, in the case
// the entry wrote it. The batches are then as the replacements left them.
TEST_F(EditInspectTest, ReplaceAllKeepsTheCaseOfWhatItFound)
{
    make_index();
    const std::string script =
        "wait 100\nI\nF4\ntype Cat, 1\nEnter\ntype dog, cat food, 2\nEnter\n"
        "type eel, 3\nEnter\nF1\nCtrl+Home\n"
        "Ctrl+A\nsnapshot find\ntype cat\nEnter\nsnapshot replace\ntype ##s\nEnter\n"
        "snapshot direction\n+\nwait 100\nsnapshot asked\nA\nwait 100\nsnapshot done\n"
        "Backspace*4\nCtrl+Home\nsnapshot listed\nF1\nQ\nEnter\n";
    ASSERT_EQ(run(script, {"-N" + index()}), 1) << folder.read("dump.txt");
    EXPECT_TRUE(contains(screen("find"), "Enter the text/wildcard to find")) << screen("find");
    EXPECT_TRUE(contains(screen("find"), "If you need longer search/replace text see General "
                                         "Options 3"))
        << screen("find");
    EXPECT_TRUE(contains(screen("replace"), "Enter the text to find replace it with"))
        << screen("replace");
    EXPECT_TRUE(contains(screen("direction"),
                         "Press + (forward search) or - (backward search) ==>"))
        << screen("direction");
    const std::string asked = screen("asked");
    EXPECT_TRUE(has_row(asked, "1 Cat, 1")) << asked;
    EXPECT_TRUE(has_row(asked, "R - Replace this one, A - replace All, S - Skip, F1 - Stop ==>"))
        << asked;
    EXPECT_TRUE(contains(screen("done"), ".. not found")) << screen("done");
    const std::string listed = screen("listed");
    for (const char* row : {"1   Cats, 1", "2   dog, cats food, 2", "3   eel, 3"})
        EXPECT_TRUE(has_row(listed, row)) << row << "\n" << listed;
    testing::expect_fixture(batches(), "inspect_replaced.batches");
}

// Groups: Ctrl-H with a text lists only the entries holding it (a listing under a group looks
// at the keyboard between entries, so the script pauses after one); the group menu's AND of two
// texts, and a page group for page 12, which takes a range around it but not one after it.
TEST_F(EditInspectTest, GroupsListOnlyTheirMembers)
{
    make_index();
    const std::string script =
        "wait 100\nI\nF4\ntype apple, red, 12\nEnter\ntype apple, green, 3\nEnter\n"
        "type banana, 10-15\nEnter\ntype cherry, red, 13-20\nEnter\nF1\nCtrl+Home\n"
        "Ctrl+H\nwait 100\ntype red\nEnter\nwait 100\nsnapshot text\n"
        "Ctrl+Shift+H\nsnapshot menu\nb\ntype apple\nEnter\nsnapshot operators\nEnter\n"
        "type red\nEnter\nwait 100\nsnapshot and\n"
        "Ctrl+Shift+H\np\nBackspace\ntype 12\nEnter\nwait 100\nsnapshot page\n"
        "Ctrl+H\nwait 100\nF1\nQ\nEnter\n";
    ASSERT_EQ(run(script, {"-N" + index()}), 1) << folder.read("dump.txt");
    const std::string text = screen("text");
    EXPECT_TRUE(contains(text, ": Group RED")) << text;
    EXPECT_TRUE(contains(text, "\n2   apple, red, 12\n4   cherry, red, 13-20\nEnd of index\n"))
        << text;
    const std::string menu = screen("menu");
    for (const char* item : {"boolean combination", "page number", "page range",
                             "number of page references", "Volume number options",
                             "Page search not restricted to a particular volume"})
        EXPECT_TRUE(contains(menu, item)) << item << "\n" << menu;
    EXPECT_TRUE(contains(screen("operators"), "NOT AND NOT")) << screen("operators");
    const std::string both = screen("and");
    EXPECT_TRUE(contains(both, "\n2   apple, red, 12\nEnd of index\n")) << both;
    EXPECT_TRUE(has_row(both, "Boolean ==>")) << both;
    const std::string page = screen("page");
    EXPECT_TRUE(contains(page, ": Group P 12")) << page;
    EXPECT_TRUE(contains(page, "\n2   apple, red, 12\n3   banana, 10-15\nEnd of index\n"))
        << page;
}

// The group menu's OR with an empty second text (the first offered from the history is rubbed
// out) is an OR, not the Number item; a restriction
// to a volume holds on the next visit of the menu, whose note says so.
TEST_F(EditInspectTest, GroupMenuChoicesHoldAsMade)
{
    make_index();
    // Volumes 0 to 9 are acceptable in this index.
    std::string definition = folder.read("book.vd9");
    const std::string row = "HIGHEST_ACCEPTABLE_VOLUME           0 ";
    ASSERT_NE(definition.find(row), std::string::npos);
    definition.replace(definition.find(row), row.size(), "HIGHEST_ACCEPTABLE_VOLUME           9 ");
    folder.write("book.vd9", definition);
    const std::string script =
        "wait 100\nI\nF4\ntype apple, green, 3\nEnter\ntype banana, 1.12\nEnter\n"
        "type cherry, 2.12\nEnter\nF1\nCtrl+Home\n"
        "Ctrl+Shift+H\nb\ntype green\nEnter\nO\ntype x\nBackspace\nEnter\nwait 100\nsnapshot or\n"
        "Ctrl+Shift+H\nV\nR\nBackspace\ntype 2\nEnter\np\nBackspace\ntype 12\nEnter\n"
        "wait 100\nsnapshot restricted\n"
        "Ctrl+Shift+H\nsnapshot again\np\nBackspace\ntype 12\nEnter\nwait 100\n"
        "snapshot still\nCtrl+H\nwait 100\nF1\nQ\nEnter\n";
    ASSERT_EQ(run(script, {"-N" + index()}), 1) << folder.read("dump.txt");
    const std::string either = screen("or");
    EXPECT_TRUE(contains(either, ": Group GREEN")) << either;
    EXPECT_TRUE(contains(either, "\n1   apple, green, 3\nEnd of index\n")) << either;
    EXPECT_TRUE(contains(screen("again"), "Page search restricted to volume number 2"))
        << screen("again");
    for (const char* label : {"restricted", "still"}) {
        const std::string listed = screen(label);
        EXPECT_TRUE(contains(listed, ": Group V 2 P 12")) << label << "\n" << listed;
        EXPECT_TRUE(contains(listed, "\n3   cherry, 2.12\nEnd of index\n"))
            << label << "\n" << listed;
    }
}

// An edited heading asks, near the edit, whether the other entries under it change too; with
// "Change all" the subheading's entry takes the new heading and the longer heading that only
// begins the same stays.
TEST_F(EditInspectTest, AChangedHeadingIsCarriedToTheEntriesThatShareIt)
{
    make_index();
    const std::string script =
        "wait 100\nI\nF4\ntype apple, red, 5\nEnter\ntype apple, red, sweet, 7\nEnter\n"
        "type apple, reddish, 9\nEnter\nF1\nCtrl+Home\n"
        "type 1\nEnter\nCtrl+Y\ntype apple, green, 5\nEnter\nsnapshot kind\nEnter\n"
        "snapshot how\nC\nCtrl+Home\nsnapshot listed\nF1\nQ\nEnter\n";
    ASSERT_EQ(run(script, {"-N" + index()}), 1) << folder.read("dump.txt");
    for (const char* item : {"Change identical headings only",
                             "Change and keep original (duplicate)", "Cancel"})
        EXPECT_TRUE(contains(screen("kind"), item)) << item << "\n" << screen("kind");
    for (const char* item :
         {"Change all headings identical to this one", "Automatic backup then change all",
          "Ask for each heading", "Do not change additional headings"})
        EXPECT_TRUE(contains(screen("how"), item)) << item << "\n" << screen("how");
    const std::string listed = screen("listed");
    for (const char* row : {"1   apple, green, 5", "2         sweet, 7", "3      reddish, 9"})
        EXPECT_TRUE(has_row(listed, row)) << row << "\n" << listed;
    testing::expect_fixture(batches(), "inspect_identical_headings.batches");
}

// Duplicating keeps the entries as they were beside the changed ones.
TEST_F(EditInspectTest, DuplicatedHeadingsKeepTheirOldTexts)
{
    make_index();
    const std::string script =
        "wait 100\nI\nF4\ntype apple, red, 5\nEnter\ntype apple, red, sweet, 7\nEnter\n"
        "F1\nCtrl+Home\ntype 1\nEnter\nCtrl+Y\ntype apple, green, 5\nEnter\nD\n"
        "snapshot how\nD\nCtrl+Home\nsnapshot listed\nF1\nQ\nEnter\n";
    ASSERT_EQ(run(script, {"-N" + index()}), 1) << folder.read("dump.txt");
    EXPECT_TRUE(contains(screen("how"), "Duplicate all headings identical to this one"))
        << screen("how");
    const std::string listed = screen("listed");
    for (const char* row : {"1   apple, green, 5", "2         sweet, 7", "3      red, 5",
                            "4         sweet, 7"})
        EXPECT_TRUE(has_row(listed, row)) << row << "\n" << listed;
    testing::expect_fixture(batches(), "inspect_duplicated_headings.batches");
}

}  // namespace
}  // namespace veldor

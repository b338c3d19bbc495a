// vd9main's start-up run as the launcher runs it, headless on key scripts: a new index's
// questions, the record length a backup file needs, choosing an index on the sign-on screen,
// resuming after a subprogram, and a memory budget too small for the pool. Each session leaves
// with Exit and Save, so what start-up did is read from the screens and the files written.

#include "console/file_selector.h"
#include "indexdata/handover_file.h"
#include "indexdata/library_state.h"

#include "edit_program_fixture.h"
#include "text_contains.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::contains;

class EditStartupTest : public testing::EditProgramTest {
protected:
    void set_definition_row(const std::string& key, const std::string& value)
    {
        std::istringstream lines(folder.read("book.vd9"));
        std::string out;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind(key + " ", 0) == 0)
                line = key + " " + value + " 0 1 ;changed by the test\r";
            out += line + "\n";
        }
        folder.write("book.vd9", out);
    }
};

TEST_F(EditStartupTest, ANewIndexAsksAgainForARecordLengthBelow30)
{
    const int status = run("snapshot description\n"
                           "type  for my book\nEnter\n"
                           "snapshot length\n"
                           "Backspace*3\ntype 29\nEnter\n"
                           "snapshot again\n"
                           "Backspace*3\ntype 30\nEnter\n"
                           "Q\n",
                           {"-N" + index()});
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(contains(screen("description"),
                         "Edit this description of the index if required, then press <ENTER>"));
    EXPECT_TRUE(contains(screen("description"), "==> Created ")) << screen("description");
    const std::string again = screen("again");
    EXPECT_TRUE(contains(again, "Enter the maximum length of entries (30-3003) ==>  300")) << again;
    EXPECT_EQ(definition_row("RECSIZE"), "30");
    const std::string definition = folder.read("book.vd9");
    EXPECT_EQ(definition.rfind("; Created ", 0), 0u) << definition.substr(0, 80);
    EXPECT_TRUE(contains(definition.substr(0, definition.find('\n')), " for my book"));
    for (const char* batch : {"book1.IND", "book11.IND"})
        EXPECT_TRUE(std::filesystem::exists(folder / batch)) << batch;
}

TEST_F(EditStartupTest, ABackupFileSetsTheRecordLengthFromItsLongestLine)
{
    struct Case {
        std::size_t longest;
        const char* record_length;
        const char* script;  // a record length too long for the screen is reported
    };
    const Case cases[] = {{100, "300", "Enter\n"}, {2600, "3003", "Enter\nsnapshot box\nEnter\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longest);
        // A new index each time: batches without a definition would be an index to repair.
        std::filesystem::remove(folder / "book.vd9");
        for (int batch = 1; batch <= 11; ++batch)
            std::filesystem::remove(folder / ("book" + std::to_string(batch) + ".IND"));
        folder.write("in.vbk", "short, 1\r\n" + std::string(c.longest, 'x') + "\r\nend, 2\r\n");
        // The queued keys choose Input, Read backup: the utility program reads it.
        EXPECT_EQ(run(c.script, {"-N" + index(), "-K" + (folder / "in.vbk")}), 13);
        EXPECT_TRUE(std::filesystem::exists(index() + ".tmp"));
        std::filesystem::remove(index() + ".tmp");
        EXPECT_EQ(definition_row("RECSIZE"), c.record_length);
    }
    EXPECT_TRUE(contains(screen("box"), "The current record length (3003) may be too long to"));
    EXPECT_TRUE(contains(screen("box"), "(height = 25, width = 80)."));
}

TEST_F(EditStartupTest, ABackupFileThatCannotBeReadLeavesTheNewIndexUnwritten)
{
    EXPECT_EQ(run("Enter\nsnapshot error\nEsc\nA\ntype EXIT\nEnter\nEnter\n",
                  {"-N" + index(), "-K" + (folder / "none.vbk")}),
              3);
    EXPECT_TRUE(contains(screen("error"), "Can't find file")) << screen("error");
    // Nothing is written for an index that was never opened.
    for (const char* file : {"book.vd9", "book1.IND", "book.kwd", "book.strings"})
        EXPECT_FALSE(std::filesystem::exists(folder / file)) << file;
}

TEST_F(EditStartupTest, AnIndexPathThatCannotBeUsedEndsTheProgram)
{
    const std::string path = folder / "no folder/book";
    EXPECT_EQ(run("snapshot refused\nx\n", {"-N" + path}), 1);
    const std::string refused = screen("refused");
    EXPECT_TRUE(contains(refused, "Can't use this file name")) << refused;
    EXPECT_TRUE(contains(refused, path.substr(0, 40))) << refused;
    EXPECT_FALSE(std::filesystem::exists(folder / "no folder"));
}

TEST_F(EditStartupTest, WithoutAnIndexNamedTheSelectorOffersTheFoldersIndexes)
{
    make_index();
    // A name ending in a digit is refused and the selector runs again; F1 there ends the run.
    EXPECT_EQ(run("type book9\nEnter\nsnapshot refused\nEsc\nsnapshot again\nF1\n", {}), 1);
    EXPECT_TRUE(contains(screen("refused"), "Don't use digits for the last character"));
    const std::string again = screen("again");
    EXPECT_TRUE(contains(again, "Select the index to open ==>")) << again;
    EXPECT_TRUE(contains(again, "book.vd9")) << again;
    EXPECT_TRUE(contains(again, std::string(SEARCH_PATH_LABEL) + " " + folder.path().string() +
                                    "/*.vd9"))
        << again;
    // The index chosen is opened, not created.
    set_definition_row("INSTASORT", "0");
    EXPECT_EQ(run("type book\nEnter\nQ\n", {}), 1);
    EXPECT_EQ(definition_row("INSTASORT"), "1");
    EXPECT_TRUE(contains(screen("exit"), "Saving index!")) << screen("exit");
}

TEST_F(EditStartupTest, AReturningSubprogramsSessionIsResumedAndItsFileDeleted)
{
    make_index();
    // A resumed session keeps automatic sort as the index has it and the first menu reports
    // what the printing program did; a fresh one turns automatic sort on and reports nothing.
    struct Case {
        bool handover;
        const char* automatic_sort;
    };
    for (const Case c : {Case{true, "0"}, Case{false, "1"}}) {
        SCOPED_TRACE(c.handover);
        set_definition_row("INSTASORT", "0");
        if (c.handover) {
            reset_library_state();
            ASSERT_EQ(write_handover_file(index(), 7), 0);
        }
        EXPECT_EQ(run("snapshot menu\nQ\nEnter\n", {"-N" + index()}), 1);
        EXPECT_FALSE(std::filesystem::exists(index() + ".tmp"));
        EXPECT_EQ(definition_row("INSTASORT"), c.automatic_sort);
        const std::string menu = screen("menu");
        EXPECT_TRUE(contains(menu, "M A I N    M E N U")) << menu;
        // The dump trims the message's trailing blank.
        EXPECT_EQ(contains(menu, "Printing completed"), c.handover) << menu;
    }
}

TEST_F(EditStartupTest, AMemoryBudgetBelow150KilobytesEndsWithInsufficientMemory)
{
    make_index();
    EXPECT_EQ(run("snapshot memory\nEsc\nEsc\n", {"-N" + index(), "-M100"}), 1);
    EXPECT_TRUE(contains(screen("memory"), "Insufficient memory to run VELDOR")) << screen("memory");
    // 200 kilobytes leave a pool that the index fits in.
    EXPECT_EQ(run("Q\n", {"-N" + index(), "-M200"}), 1);
    EXPECT_FALSE(contains(screen("exit"), "Insufficient memory")) << screen("exit");
}

}  // namespace
}  // namespace veldor

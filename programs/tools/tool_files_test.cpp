/*
 * Drives the file questions with queued keys and checks the answers, messages, beeps and files
 * that result. Keys are queued before the question is called, in the order its loop will read
 * them, so each test spells out a whole dialogue in advance. The output tests also look at the
 * folder before and after closing, to show that an old file survives until the new one is
 * complete.
 */
#include "tool_files.h"

#include "console/program_exit.h"
#include "keys_fixture.h"
#include "platform/key_layout.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace veldor {
namespace {

using plat::con::VK_BACK;
using plat::con::VK_F1;

// Adds a temporary folder and a way of typing names to the key fixture. Each name is queued as
// text, so a wrong count of keys shifts every later answer.
class ToolFilesTest : public testing::KeysTest {
protected:
    // Types a name and Enter, after rubbing out what the prompt shows.
    void answer(const std::string& name, std::size_t rub_out = 0)
    {
        // The prompt starts with the previous name after a failed try, so that many characters
        // must go before a new name is typed.
        for (std::size_t i = 0; i < rub_out; ++i)
            dev.key(VK_BACK);
        dev.type(name + "\n");
    }
    // Counts every entry, so a temporary output left behind would show up as one too many.
    std::size_t files_in_folder() const
    {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
            ++n;
        return n;
    }

    testing::TempFolder folder;
};

TEST_F(ToolFilesTest, AMissingInputIsAskedForAgain)
{
    folder.write("in.vbk", "cows, 12\r\n");
    answer(folder / "missing.vbk");
    const std::string in = folder / "in.vbk";
    // The first answer is still in the field, hence the rub-out of its full length.
    answer(in, (folder / "missing.vbk").size());
    std::string name;
    plat::fs::Stream input;
    ASSERT_TRUE(ask_input_file("Enter the name of the VBK file to be read ==> ", 255, 12, name,
                               input));
    EXPECT_EQ(name, in);
    EXPECT_TRUE(input.is_open());
    // Three spaces meet here: the message ends with one and the text added to it begins with two.
    EXPECT_TRUE(screen_shows("Can't find file.   Edit and try again or F1 to quit"));
    EXPECT_EQ(dev.beeps(), 1);
}

TEST_F(ToolFilesTest, F1LeavesEitherQuestion)
{
    // One key for each question. Neither gets as far as opening a file, so the folder stays empty.
    dev.key(VK_F1).key(VK_F1);
    std::string name;
    plat::fs::Stream stream;
    EXPECT_FALSE(ask_input_file("in ==> ", 255, 12, name, stream));
    EXPECT_FALSE(ask_output_file("out ==> ", 255, 14, name, folder / "in.vbk", stream));
    EXPECT_EQ(files_in_folder(), 0u);
}

// The output never replaces the file being read, whatever name leads to it.
TEST_F(ToolFilesTest, TheInputIsNeverTheOutput)
{
    folder.write("in.vbk", "cows, 12\r\n");
    // A symbolic and a hard link give the same file two more names, which comparing the texts of
    // the names would not catch.
    ASSERT_EQ(::symlink((folder / "in.vbk").c_str(), (folder / "soft.vbk").c_str()), 0);
    ASSERT_EQ(::link((folder / "in.vbk").c_str(), (folder / "hard.vbk").c_str()), 0);
    // The upper-case spelling is refused too, since it leads to the same file here.
    const std::string refused[] = {folder / "in.vbk", folder / "IN.VBK", folder / "soft.vbk",
                                   folder / "hard.vbk"};
    // Length of the name now in the field: 0 for the first answer, then that of the name just
    // refused.
    std::size_t shown = 0;
    for (const std::string& name : refused) {
        answer(name, shown);
        shown = name.size();
    }
    answer(folder / "out.vbk", shown);
    std::string name;
    plat::fs::Stream output;
    ASSERT_TRUE(ask_output_file("Enter a name for the output file ==> ", 256, 14, name,
                                folder / "in.vbk", output));
    EXPECT_EQ(name, folder / "out.vbk");
    // One beep for each of the four refused names; the accepted fifth adds none.
    EXPECT_EQ(dev.beeps(), 4);
    write_output_line(output, "cows, 12", name, 0);
    close_output(output, name, 0);
    EXPECT_EQ(folder.read("out.vbk"), "cows, 12\r\n");
    // The input still has its line, so none of the refusals opened it for writing.
    EXPECT_EQ(folder.read("in.vbk"), "cows, 12\r\n");
}

// Follows an existing output through N, then Enter as Y, and then up to the close that replaces
// it.
TEST_F(ToolFilesTest, AnExistingOutputIsReplacedOnlyAfterYesAndAWholeRun)
{
    folder.write("in.vbk", "a\r\n");
    folder.write("out.vbk", "old\r\n");
    const std::string out = folder / "out.vbk";
    // The keys run: name and Enter, N to the overwrite question, Enter to keep the same name,
    // Enter again to accept overwriting.
    answer(out);
    dev.type("n");
    answer("");  // the name stays; Enter asks again
    dev.type("\n");  // Enter counts as Y
    std::string name;
    plat::fs::Stream output;
    ASSERT_TRUE(ask_output_file("out ==> ", 256, 14, name, folder / "in.vbk", output));
    EXPECT_TRUE(keys().empty());  // N asked for the name again, which took every key
    write_output_line(output, "new", name, 0);
    EXPECT_EQ(folder.read("out.vbk"), "old\r\n");  // until the output is closed
    close_output(output, name, 0);
    EXPECT_EQ(folder.read("out.vbk"), "new\r\n");
    // Only the input and the output remain, so closing left no temporary file.
    EXPECT_EQ(files_in_folder(), 2u);
}

// Drops an open output without close_output, as happens when an exception ends a tool halfway.
TEST_F(ToolFilesTest, AnUnfinishedRunLeavesTheOldFile)
{
    folder.write("out.vbk", "old\r\n");
    answer(folder / "out.vbk");
    dev.type("y");
    {
        // The stream belongs to this block, so its destructor has run before the folder is checked
        // below.
        std::string name;
        plat::fs::Stream output;
        ASSERT_TRUE(ask_output_file("out ==> ", 256, 14, name, folder / "in.vbk", output));
        write_output_line(output, "half", name, 0);
    }
    EXPECT_EQ(folder.read("out.vbk"), "old\r\n");
    // The half-written file is gone as well; only the old output is there.
    EXPECT_EQ(files_in_folder(), 1u);
}

TEST_F(ToolFilesTest, AnOutputThatCannotBeCreatedIsAskedForAgain)
{
    // The parent folder does not exist, so creation fails and the name is asked for again; the F1
    // queued next ends the loop.
    answer(folder / "no-such-folder/out.vbk");
    dev.key(VK_F1);
    std::string name;
    plat::fs::Stream output;
    EXPECT_FALSE(ask_output_file("out ==> ", 256, 14, name, folder / "in.vbk", output));
    EXPECT_TRUE(screen_shows("Can't open file.  Edit and try again or F1 to quit"));
}

TEST_F(ToolFilesTest, CopyingCountsTheLinesAndWritesThoseKept)
{
    // The literal is split after \x1a because the f of "four" is a hexadecimal digit and would
    // join the escape.
    folder.write("in.vbk", "one\r\n\r\ntwo\r\nthree\x1a" "four\r\n");
    plat::fs::Stream input = plat::fs::fopen(folder / "in.vbk", "rt");
    plat::fs::Stream output = plat::fs::fopen_replacing(folder / "out.vbk", true);
    const CopyCounts counts = copy_lines(input, output, "out.vbk", [](std::string& line) {
        // The line is changed before the decision, so the test shows that the edited text is
        // written and that a rejected line leaves no trace.
        line += "!";
        return line != "two!";
    });
    // "one", "two" and "three" are counted: the blank line is skipped, and reading stops at the
    // 0x1A character, so "four" is not seen. Dropping "two!" leaves 2 written.
    EXPECT_EQ(counts.read, 3);
    EXPECT_EQ(counts.written, 2);
    EXPECT_EQ(folder.read("out.vbk"), "one!\r\nthree!\r\n");
}

TEST_F(ToolFilesTest, AFailedCloseEndsTheToolWithTheCodeGiven)
{
    // vdselect, vdheads and vdstrip end with 0 (1 is their completed run); tomefix with 1.
    for (const int code : {0, 1}) {
        // The pass before removed the folder, so it has to be made again for the second code.
        std::filesystem::create_directories(folder.path());
        plat::fs::Stream output = plat::fs::fopen_replacing(folder / "out.vbk", true);
        ASSERT_TRUE(output.is_open());
        std::filesystem::remove_all(folder.path());  // the new file can no longer take its place
        write_output_line(output, "line", "out.vbk", code);
        // Reaching the line after the call would mean that no exception came, so it is reported as
        // a failure instead of passing silently.
        try {
            close_output(output, "out.vbk", code);
            ADD_FAILURE() << "the close did not fail";
        } catch (const ProgramExit& e) {
            EXPECT_EQ(e.code, code);
        }
        EXPECT_TRUE(screen_shows("Can't close out.vbk disk is probably full"));
    }
}

}  // namespace
}  // namespace veldor

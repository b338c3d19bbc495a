/*
 * Exercises the shared subprogram routines against real temporary folders and a scripted console.
 * File tests create the taken names or markers first and then compare the result with what is on
 * disk. Prompt tests queue the keys and clicks on the memory device before calling, because the
 * prompt reads until it has a choice, and then inspect the echoed cells and the cursor. Tests that
 * change default_dir or the environment put them back at the end, since these outlive a single
 * test.
 */
#include "indexdata/subprogram_routines.h"

#include "console/program_exit.h"
#include "console/screen.h"
#include "console_fixture.h"
#include "help_system_fake.h"
#include "indexdata/folders.h"
#include "indexdata/handover_file.h"
#include "platform/key_layout.h"
#include "platform/process.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace veldor {
namespace {

using plat::con::MemoryDevice;

// The three-digit number of `n`, spelled out independently of the code under test.
std::string digits(int n)
{
    // The place values are 1296 (36 * 36), 36 and 1, so 36 gives "010" and 10 gives "00a". `n`
    // must stay below 46656, or the first index runs past the digits.
    constexpr std::string_view d = "0123456789abcdefghijklmnopqrstuvwxyz";
    return {d[static_cast<std::size_t>(n / 1296)], d[static_cast<std::size_t>(n / 36 % 36)],
            d[static_cast<std::size_t>(n % 36)]};
}

class UniqueFileNameTest : public ::testing::Test {
protected:
    // Creates <base><digits>.<extension> for the numbers 0 to count - 1.
    void take(const std::string& base, int count, const std::string& extension)
    {
        // Empty files are enough, since the routine only asks whether a name exists.
        for (int n = 0; n < count; ++n)
            folder.write(base + digits(n) + "." + extension, "");
    }
    testing::TempFolder folder;
};

TEST_F(UniqueFileNameTest, TheFirstFreeNumberFollowsTheSeparator)
{
    struct Case {
        std::string name;
        char separator;
        std::string extension;
        std::string taken_base;  // numbered files already there: taken_base + digits
        int taken;
        std::string expected;
    };
    // The dot in this folder's name checks that a separator before the last slash is not taken for
    // the one in the file name.
    std::filesystem::create_directory(folder.path() / "my.folder");
    // The cases share one folder and files stay from case to case, so the counts for "smith." must
    // not shrink: 1, 10 and 36 files leave 001, 00a and 010 as the first free numbers. In the last
    // case the taken names use '.', so they do not block "jones_000".
    const std::vector<Case> cases = {
        {"smith", '.', "vpt", "", 0, "smith.000.vpt"},
        {"smith", '.', "vpt", "smith.", 1, "smith.001.vpt"},
        {"smith", '.', "vpt", "smith.", 10, "smith.00a.vpt"},
        {"smith", '.', "vpt", "smith.", 36, "smith.010.vpt"},
        {"my.folder/smith", '.', "vpt", "", 0, "my.folder/smith.000.vpt"},
        {"smith_old", '_', "vd9", "", 0, "smith_000.vd9"},
        {"smith_old", '_', "vd9", "smith_", 2, "smith_002.vd9"},
        {"jones", '_', "vbk", "jones.", 3, "jones_000.vbk"},
    };
    for (const Case& c : cases) {
        take(c.taken_base, c.taken, c.extension);
        EXPECT_EQ(make_unique_file_name(folder / c.name, c.extension, c.separator),
                  folder / c.expected)
            << c.name << " with " << c.taken << " taken";
    }
}

TEST_F(UniqueFileNameTest, NothingWhenEveryNumberIsTaken)
{
    // Takes 46655 names, 000 to zzy, which leaves zzz as the single free one.
    take("full.", 36 * 36 * 36 - 1, "vpt");
    EXPECT_EQ(make_unique_file_name(folder / "full", "vpt", '.'), folder / "full.zzz.vpt");
    folder.write("full.zzz.vpt", "");
    EXPECT_EQ(make_unique_file_name(folder / "full", "vpt", '.'), std::nullopt);
}

TEST_F(UniqueFileNameTest, NothingWhenTheNumberedNameIsTooLong)
{
    // The name, its separator and three digits may take up to 251 characters.
    const std::string start = folder / "";
    // The 4 is the separator and three digits: 247 characters plus 4 make exactly 251, which still
    // passes, and one more 'n' makes 252. The folder's path must be shorter than 247 characters,
    // or the subtraction wraps around.
    const std::string longest = start + std::string(UNIQUE_NAME_LIMIT - 4 - start.size(), 'n');
    EXPECT_EQ(make_unique_file_name(longest, "vpt", '.'), longest + ".000.vpt");
    EXPECT_EQ(make_unique_file_name(longest + "n", "vpt", '.'), std::nullopt);
}

TEST(RunOnceNoticeTest, TheNoticeShowsUntilItSucceedsThenNeverAgain)
{
    testing::TempFolder folder;
    default_dir = folder.path().string();
    folder.write("notes.chk", "x");
    // The call counter picks the result, so the first call declines and the second succeeds; the
    // third run must not reach the notice, which the count of 2 confirms.
    std::vector<int> results = {1, 0};
    int calls = 0;
    const auto notice = [&] { return results[static_cast<std::size_t>(calls++)]; };

    EXPECT_EQ(run_once_notice("notes.chk", notice), 0);  // declined: the marker stays
    EXPECT_TRUE(std::filesystem::exists(folder / "notes.chk"));
    EXPECT_EQ(run_once_notice("notes.chk", notice), 0);  // shown: the marker goes
    EXPECT_FALSE(std::filesystem::exists(folder / "notes.chk"));
    EXPECT_EQ(run_once_notice("notes.chk", notice), 1);
    EXPECT_EQ(calls, 2);

    // A marker that cannot be deleted (here a folder with a file in it) reports 1.
    std::filesystem::create_directories(folder.path() / "stuck.chk/inside");
    EXPECT_EQ(run_once_notice("stuck.chk", [] { return 0; }), 1);
    // default_dir is shared by the whole program and still names this test's temporary folder.
    reset_folders();
}

class PromptChoiceTest : public testing::ConsoleTest {
protected:
    int prompt(std::string_view choices, int default_choice)
    {
        // The echo is expected at column 30, row 5, while the choice text is taken to start at
        // column 10. The two are independent, and the text itself is never drawn.
        set_cursor(30, 5);
        return read_prompt_choice(choices, default_choice, 10, "main_help.htm");
    }
};

TEST_F(PromptChoiceTest, KeysAndClicksChooseAndTheChoiceIsEchoed)
{
    using Script = std::function<void(MemoryDevice&)>;
    struct Case {
        const char* what;
        std::string choices;
        int default_choice;
        Script keys;
        int expected;
        std::string echo;
    };
    // The trailing '\r' makes Enter acceptable and gives it a clickable place: column 12 minus 10
    // is index 2.
    const std::string yes_no = "YN\r";
    const auto enter = [](MemoryDevice& d) { d.key(plat::con::VK_RETURN); };
    // Columns 9 and 13 lie just outside the three characters at 10 to 12, so those clicks are
    // skipped and the typed key decides. Where a script holds an ignored key, a valid one must
    // follow it, or the prompt would go on reading.
    const std::vector<Case> cases = {
        {"Enter", yes_no, 'Y', enter, 'Y', "Y"},
        {"lower case", yes_no, 'Y', [](MemoryDevice& d) { d.type("n"); }, 'N', "N"},
        {"arrow and stranger ignored", yes_no, 'Y',
         [](MemoryDevice& d) { d.key(plat::con::VK_LEFT).type("x").type("y"); }, 'Y', "Y"},
        {"click on the text, any row", yes_no, 'Y', [](MemoryDevice& d) { d.click(11, 20); },
         'N', "N"},
        {"click on Enter's place", yes_no, 'N', [](MemoryDevice& d) { d.click(12, 0); }, 'N',
         "N"},
        {"clicks before and after the text", yes_no, 'Y',
         [](MemoryDevice& d) { d.click(9, 5).click(13, 5).type("n"); }, 'N', "N"},
        {"control character", "PQ\r\x11", 17, enter, 17, "^Q"},
        {"Enter not among the choices", "PQ\x11", 17,
         [](MemoryDevice& d) { d.key(plat::con::VK_RETURN).type("p"); }, 'P', "P"},
        {"'#' files under '['", "A[", 'A', [](MemoryDevice& d) { d.type("#"); }, '[', "["},
    };
    for (const Case& c : cases) {
        c.keys(dev);
        EXPECT_EQ(prompt(c.choices, c.default_choice), c.expected) << c.what;
        EXPECT_EQ(cells(30, 5, static_cast<int>(c.echo.size())), c.echo) << c.what;
        // Size 100 is the block cursor, which the prompt must put back after its insert cursor.
        EXPECT_EQ(dev.cursor().size, 100) << c.what;
    }
}

TEST_F(PromptChoiceTest, HelpKeysAndAClickOnTheQuestionMarkOpenTheHelpPage)
{
    testing::HelpSystemFake system;
    // Three ways to ask for help: the typed '?', the help key, and a click at column 12, which is
    // index 2 of "YN?". The final 'y' is what ends the prompt.
    dev.type("?")
        .key(plat::con::VK_F1, plat::con::STATE_LEFT_ALT | plat::con::STATE_LEFT_CTRL)
        .click(12, 3)
        .type("y");
    EXPECT_EQ(prompt("YN?", 'Y'), 'Y');
    // One spawn for each help request shows that the prompt kept reading after each of them.
    ASSERT_EQ(system.spawned.size(), 3u);
    for (const auto& args : system.spawned)
        EXPECT_TRUE(args.back().ends_with("/help/main_help.htm")) << args.back();
}

class HandoverStartTest : public testing::ConsoleTest {
protected:
    testing::TempFolder folder;
    // Built from `folder`, so it has to be declared after it.
    std::string index = folder / "BOOK";
};

TEST_F(HandoverStartTest, TheCommandCodeComesBackSignExtended)
{
    // A negative code is needed, as a small positive one would read back the same without sign
    // extension. The assertion stops here if writing fails, because reading a missing file throws
    // ProgramExit.
    ASSERT_EQ(write_handover_file(index, -112), 0);
    const int code = read_handover_file(index);
    EXPECT_EQ(code, -112);
}

TEST_F(HandoverStartTest, AMissingFileEndsTheProgramWithCodeOne)
{
    dev.type("x");
    try {
        read_handover_file(index);
        FAIL() << "the program went on";
    } catch (const ProgramExit& end) {
        EXPECT_EQ(end.code, 1);
    }
    // The message must still be on the screen after the exception has unwound the call; strerror
    // supplies the system's own wording for the comparison.
    EXPECT_TRUE(screen_shows("Can't open " + index + ".tmp: " + std::strerror(ENOENT)));
}

TEST(DefaultPrinterNameTest, NotKnownWithoutAScheduler)
{
    plat::proc::SavedEnvironment env;
    // Naming a socket that does not exist keeps the result independent of the printers set up on
    // the machine.
    env.set("CUPS_SERVER", "/nonexistent/cups.sock");
    EXPECT_EQ(default_printer_name(), "Not known");
    env.restore();
}

TEST(FileNamePartTest, TheTextAfterTheLastSlash)
{
    // A colon does not separate, so "c:idx" stays whole, and a path ending in a slash has an empty
    // file-name part.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/idx/smith.vd9", "smith.vd9"}, {"smith", "smith"}, {"c:idx", "c:idx"},
        {"/my.folder/", ""},             {"/a/b/c", "c"},
    };
    for (const auto& [path, part] : cases)
        EXPECT_EQ(file_name_part(path), part) << path;
}

}  // namespace
}  // namespace veldor

// vd9print's start-up and OUTPUT SUBPROGRAM menu run as the launcher runs them, headless on key
// scripts over the shared fixture index: the menu screen, the entry buffer's size, the ways
// back to the index with the hand-over file written back, the missing hand-over file, the
// notice for users of the previous version and the help page.

#include "expected_files.h"
#include "print_program_fixture.h"
#include "text_contains.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;

using testing::contains;

constexpr const char* MARKER = "output_notes_4_v7_users.chk";

class PrintStartupTest : public testing::PrintProgramTest {
protected:
    void SetUp() override
    {
        PrintProgramTest::SetUp();
        // Help pages open, with no display, in a text browser found on the path: a stand-in
        // that logs the page it was given.
        fs::create_directory(folder / "tools");
        folder.write("tools/w3m", "#!/bin/sh\nprintf '%s\\n' \"$*\" >> \"" + folder / "help.log" +
                                      "\"\n");
        fs::permissions(folder / "tools/w3m", fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        saved_path_ = path ? path : "/usr/bin:/bin";
        setenv("PATH", (folder / "tools" + ":" + saved_path_).c_str(), 1);
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "BROWSER"}) {
            if (const char* value = std::getenv(name))
                saved_display_.emplace_back(name, value);
            unsetenv(name);
        }
    }
    void TearDown() override
    {
        setenv("PATH", saved_path_.c_str(), 1);
        for (const auto& [name, value] : saved_display_)
            setenv(name.c_str(), value.c_str(), 1);
        PrintProgramTest::TearDown();
    }

    std::string help_log() const { return folder.read("help.log"); }

private:
    std::string saved_path_;
    std::vector<std::pair<std::string, std::string>> saved_display_;
};

TEST_F(PrintStartupTest, TheMenuShowsItsSixteenLinesAndTheStatusOfTheRun)
{
    make_index(7);
    ASSERT_EQ(run_on_index("snapshot menu\nM\n"), 0);
    testing::expect_fixture(screen("menu"), "menu_screen.txt");
}

TEST_F(PrintStartupTest, MemoryAvailableIsTheEntryBufferAllocated)
{
    struct Case {
        std::optional<std::string> argument;
        const char* line;
    };
    const Case cases[] = {{std::nullopt, "Memory available 300000 bytes"},
                          {"-M0", "Memory available 300000 bytes"},
                          {"-Mjunk", "Memory available 300000 bytes"},
                          {"-M50", "Memory available 50000 bytes"},
                          {"-m1", "Memory available 50000 bytes"}};
    make_index(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument.value_or("no -M"));
        std::vector<std::string> arguments;
        if (c.argument)
            arguments.push_back(*c.argument);
        ASSERT_EQ(run_on_index("snapshot menu\nM\n", arguments), 0);
        EXPECT_EQ(testing::dumped_screen_row(screen("menu"), 23), c.line) << screen("menu");
    }
}

TEST_F(PrintStartupTest, OnAScreenOf50RowsTheStatusLinesBeginAtRow45)
{
    make_index(7);
    ASSERT_EQ(run_on_index("size 80 50\nsnapshot menu\nM\n"), 0);
    const std::string menu = screen("menu");
    EXPECT_EQ(testing::dumped_screen_row(menu, 45).rfind("Current Layout: ", 0), 0u) << menu;
    EXPECT_EQ(testing::dumped_screen_row(menu, 46), "Current printer options: default") << menu;
    EXPECT_EQ(testing::dumped_screen_row(menu, 47), "Current word processor: unknown") << menu;
    EXPECT_EQ(testing::dumped_screen_row(menu, 48), "Memory available 300000 bytes") << menu;
}

// The file is written back whole with the settings read and the status read: a file cut short
// comes back as the library writes it from the same settings, and the country of -c5 gives way
// to the file's.
TEST_F(PrintStartupTest, EachWayBackWritesTheHandoverFileWithTheStatusRead)
{
    struct Case {
        const char* keys;
        std::int16_t status;
    };
    const Case cases[] = {{"M", 7}, {"m", 14}, {"F1", 7}, {"Ctrl+Q", 7}, {"Enter", 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const std::string written = make_index(c.status);
        folder.write("book.tmp", written.substr(0, written.size() - 12));
        ASSERT_EQ(run_on_index(std::string(c.keys) + "\n", {"-c5"}), 0);
        EXPECT_TRUE(handover() == written) << handover().size() << " bytes, " << written.size()
                                           << " expected";
    }
}

TEST_F(PrintStartupTest, WithoutAHandoverFileTheProgramEndsWith1)
{
    ASSERT_EQ(run_on_index("snapshot gone\nx\n"), 1);
    const std::string gone = screen("gone");
    EXPECT_TRUE(contains(gone, "Can't open " + index() + ".tmp: No such file or directory"))
        << gone;
    EXPECT_TRUE(contains(gone, "VELDOR finished")) << gone;
    EXPECT_FALSE(contains(gone, "O U T P U T")) << gone;
    EXPECT_FALSE(fs::exists(index() + ".tmp"));
}

TEST_F(PrintStartupTest, TheNoticeForPreviousUsersShowsUntilTheUserHasHadEnough)
{
    make_index(7);
    std::filesystem::create_directories(folder / "prog/help");
    folder.write("prog/help/output_notes_for_v7_users.htm", "<p>help</p>");
    folder.write(MARKER, "");
    // Help for previous users, then "show this screen again".
    ASSERT_EQ(run_on_index("snapshot notice\nh\nsnapshot help\na\nsnapshot menu\nM\n",
                           {"-P" + folder / "prog"}),
              0);
    const std::string notice = screen("notice");
    for (const char* line :
         {" VELDOR-8 OUTPUT MENU FOR PREVIOUS VELDOR USERS",
          " Please read this screen carefully even if you you have used VELDOR-8 before",
          " Special care is needed to use layout and wordprocessor definition files",
          " from previous versions of VELDOR",
          "Select \"See help for previous users\" below for more information ==>",
          "See help for previous users", "Continue, show this screen again",
          "Continue, don't show this screen again"})
        EXPECT_TRUE(contains(notice, line)) << line << "\n" << notice;
    EXPECT_TRUE(contains(screen("help"), "Please note that the help file may")) << screen("help");
    EXPECT_TRUE(contains(help_log(), folder / "prog/help/output_notes_for_v7_users.htm"))
        << help_log();
    EXPECT_TRUE(contains(screen("menu"), "O U T P U T")) << screen("menu");
    EXPECT_TRUE(fs::exists(folder / MARKER));

    // Shown again, and this time not to be shown again.
    ASSERT_EQ(run_on_index("snapshot notice\nd\nM\n"), 0);
    EXPECT_TRUE(contains(screen("notice"), "FOR PREVIOUS VELDOR USERS")) << screen("notice");
    EXPECT_FALSE(fs::exists(folder / MARKER));
    ASSERT_EQ(run_on_index("snapshot menu\nM\n"), 0);
    EXPECT_TRUE(contains(screen("menu"), "O U T P U T")) << screen("menu");
}

TEST_F(PrintStartupTest, TheMenuOpensItsHelpPageAndAsksBeforeResettingTheLayout)
{
    make_index(7);
    std::filesystem::create_directories(folder / "prog/help");
    folder.write("prog/help/output_help.htm", "<p>help</p>");
    ASSERT_EQ(run_on_index("?\nR\nsnapshot question\nEnter\nsnapshot back\nM\n",
                           {"-P" + folder / "prog"}),
              0);
    EXPECT_TRUE(contains(help_log(), folder / "prog/help/output_help.htm")) << help_log();
    EXPECT_TRUE(contains(screen("question"),
                         "Do you want to reset the whole layout to the defaults?"))
        << screen("question");
    EXPECT_TRUE(contains(screen("back"), "R - Reset Layout")) << screen("back");
}

}  // namespace
}  // namespace veldor

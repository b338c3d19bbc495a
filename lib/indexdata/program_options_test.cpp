/*
 * Checks the start values of the program options, the exact text a save writes, what a load
 * changes, and the order in which folders are searched. The tests share global state, namely the
 * option variables, default_dir, index_path and the environment, and use real files in a temporary
 * folder; messages are read from the scripted console's screen.
 */
#include "indexdata/program_options.h"

#include "platform/key_layout.h"

#include "console_fixture.h"
#include "indexdata/folders.h"
#include "indexdata/index_definition.h"
#include "temp_folder.h"
#include "option_key_line.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace veldor {
namespace {

using testing::option_key_line;

class ProgramOptionsTest : public testing::ConsoleTest {
protected:
    // The environment belongs to the whole process, so what a test sets is removed here, after a
    // failed assertion too, before a later test can see it.
    ~ProgramOptionsTest() override { unsetenv("VELDOR9"); unsetenv("veldor9"); }
    testing::TempFolder folder;
};

TEST_F(ProgramOptionsTest, StartValuesAreTheRowDefaultsWithTheirExceptions)
{
    EXPECT_EQ(MEGA_DEF, "7.00 option definition no macros");
    EXPECT_EQ(MEGA_DESCRIPTION, "default");
    for (const OptionDef& row : mega_options().subspan(2)) {
        if (row.type > 0)
            continue;
        const std::string key = row.mnemonic;
        const bool changed_at_start =
            key == "QUERY_DELETE" || key == "BEEP_ON" || key == "CHECK_PAGE_RANGES" ||
            key == "CUMULATIVE_BACKUP" || key == "USE_END_TO_SELECT" ||
            key == "WARN_FOR_GREEK_CHARS" || key == "WARN_FOR_NUMLOCK" || key == "LONG_REPLACE";
        // This works both ways: a listed key must differ from its row default and an unlisted one
        // must equal it. QUERY_DELETE starts at 0, so its row default has to be something else.
        EXPECT_EQ(option_number(row) != row.default_value, changed_at_start) << key;
    }
    EXPECT_EQ(HELP_BROWSER, "explorer.exe");
    EXPECT_EQ(FLAG_TEXT, "##");
}

TEST_F(ProgramOptionsTest, SavedFileHoldsEveryRowInOrder)
{
    ASSERT_EQ(save_program_options(folder / "default9.op9"), 0);
    const std::string text = folder.read("default9.op9");
    EXPECT_TRUE(text.starts_with("; default\r\n"));
    // Cutting at the first row leaves out the description line, so the newline count below is the
    // count of rows.
    const std::string body = text.substr(text.find("MEGA_DEF "));
    const std::string expected_start =
        option_key_line("MEGA_DEF", "\"7.00 option definition no macros\"", 0, 0,
                        "9.00 Option Definition") +
        option_key_line("MEGA_DESCRIPTION", "\"default\"", 0, 0,
                        "VELDOR Version 9 Default Options") +
        option_key_line("INSERT_FLAG", "1", 0, 1, "If 1 text inserted when typing") +
        option_key_line("FLIP_CAP", "0", 0, 1, "If 1 capitalise flips") +
        option_key_line("QUERY_DELETE", "0", 0, 1, "If 1 Qery when deleting entry");
    EXPECT_EQ(body.substr(0, expected_start.size()), expected_start);
    const std::string expected_end =
        option_key_line("SAVE_INTERVAL", "0", 0, 2147483647, "Interval between auto saves") +
        option_key_line("KEEP_SCROLL_BUFFER", "1", 0, 1, "If 1 Keep the scroll buffer");
    EXPECT_NE(body.find(expected_end), std::string::npos);
    EXPECT_TRUE(body.ends_with(option_key_line("CHECK_MATCHED_BRACKETS", "1", 0, 1,
                                        "Checks for mismatched (<[\xAE")));
    EXPECT_NE(body.find(option_key_line("HELP_BROWSER", "\"explorer.exe\"", 0, 0,
                                 "Name of browser for help files")),
              std::string::npos);
    std::size_t lines = 0;
    for (const char c : body)
        lines += c == '\n';
    EXPECT_EQ(lines, 39u);
}

TEST_F(ProgramOptionsTest, LoadingChangesOnlyTheNamedKeyAndTheDescription)
{
    // BEEP_ON starts at 1, so the 0 found afterwards comes from the file; the first line, without
    // its semicolon, becomes the description.
    folder.write("mine.op9", "; My options\r\nBEEP_ON 0\r\n");
    auto stream = plat::fs::fopen(folder / "mine.op9", "rb");
    EXPECT_EQ(load_program_options(stream), 0);
    EXPECT_EQ(BEEP_ON, 0);
    EXPECT_EQ(MEGA_DESCRIPTION, "My options");
    BEEP_ON = 1;
    MEGA_DESCRIPTION = "default";
    ASSERT_EQ(save_program_options(folder / "again.op9"), 0);
    folder.write("start.op9", folder.read("again.op9"));
    // The file was saved while QUERY_DELETE was 0; changing it first shows that the load writes
    // the saved value back.
    QUERY_DELETE = 1;
    stream = plat::fs::fopen(folder / "start.op9", "rb");
    load_program_options(stream);
    EXPECT_EQ(QUERY_DELETE, 0);
}

TEST_F(ProgramOptionsTest, ConfigFilesAreLookedForInTheIndexFolderFirst)
{
    std::filesystem::create_directories(folder.path() / "books");
    std::filesystem::create_directories(folder.path() / "data");
    default_dir = folder / "data";
    folder.write("data/default9.op9", "default folder");
    index_path = folder / "books/MYINDEX";
    // The first character tells the files apart: 'd' for the default folder, 'i' for the index
    // folder. The index folder has no such file yet, so the search goes on.
    EXPECT_EQ(open_config_text("default9.op9").get(), 'd');
    folder.write("books/default9.op9", "index folder");
    EXPECT_EQ(open_config_binary("default9.op9").get(), 'i');
    index_path.clear();
    EXPECT_EQ(open_config_binary("default9.op9").get(), 'd');
    // A path without a separator names no folder, so it falls back just as the empty path does.
    index_path = "MYINDEX";
    EXPECT_EQ(open_config_text("default9.op9").get(), 'd');
    EXPECT_FALSE(open_config_text("default9.co9"));
}

TEST_F(ProgramOptionsTest, DefaultFolderForFilePrompts)
{
    std::string found = "unchanged";
    for (const int mode : {0, 3, 4})
        EXPECT_EQ(env_default_folder(mode, found), -1);
    EXPECT_FALSE(screen_shows("environment variable"));

    // The message box waits for a key; the test reads the screen while it waits.
    EXPECT_THROW(env_default_folder(1, found), plat::con::ScriptExhausted);
    EXPECT_TRUE(screen_shows("\"VELDOR\" environment variable not defined or"));
    // Queued before the next call so that its message box finds a key and the function can return
    // -1 instead of running out of script.
    dev.key(plat::con::VK_ESCAPE);
    console_init();
    setenv("veldor9", "data", 1);  // not absolute
    EXPECT_EQ(env_default_folder(1, found), -1);
    EXPECT_TRUE(screen_shows("\"VELDOR\" environment variable not defined or"));
    EXPECT_EQ(found, "unchanged");

    std::filesystem::create_directories(folder.path() / "Mixed");
    // The lower-case variable still holds its relative path, so finding Mixed shows that the
    // upper-case name is tried first.
    setenv("VELDOR9", (folder / "Mixed").c_str(), 1);
    EXPECT_EQ(env_default_folder(2, found), 1);
    EXPECT_EQ(found, folder / "Mixed");

    // Both variables are still set; default_dir goes before them.
    default_dir = folder.path().string();
    EXPECT_EQ(env_default_folder(1, found), 1);
    EXPECT_EQ(found, default_dir);
}

}  // namespace
}  // namespace veldor

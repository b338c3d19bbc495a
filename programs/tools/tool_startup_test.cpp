/*
 * Checks what a tool finds after start_tool: its colours, its build variant and the option file it
 * chose. Every test runs in a fresh current folder, so option files exist there only when the test
 * writes them. The lookup test also puts a file beside the test program, because that is the
 * second place searched.
 */
#include "tool_startup.h"

#include "binary_bytes.h"
#include "console/screen.h"
#include "console_fixture.h"
#include "indexdata/colours.h"
#include "indexdata/index_definition.h"
#include "indexdata/library_variant.h"
#include "platform/process.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

namespace veldor {
namespace {

// A console, and the current folder moved to a fresh folder for the test.
class ToolStartupTest : public testing::ConsoleTest {
protected:
    // The old folder is stored while the members are initialised, before the body moves away from
    // it.
    ToolStartupTest() : previous_(plat::fs::current_folder())
    {
        plat::fs::change_folder(folder.path().string());
    }
    // Runs before the members are destroyed, so the process has left the temporary folder by then.
    ~ToolStartupTest() override { plat::fs::change_folder(previous_); }

    // Reads at most 64 bytes, enough for the short texts here; a failed read gives an empty
    // string.
    std::string read_all(plat::fs::File& file)
    {
        std::string text(64, '\0');
        const long n = file.read(text.data(), text.size());
        text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return text;
    }

    testing::TempFolder folder;

private:
    std::string previous_;
};

// The fresta folder holds neither file, so start_tool falls back to set_default_colours and each
// role must have its default value.
TEST_F(ToolStartupTest, WithoutAnOptionFileTheToolsOwnColoursAreUsed)
{
    start_tool({"default7.opt", "default8.opt"});
    EXPECT_FALSE(screen_shows("Loading defaults"));
    EXPECT_EQ(library_variant, LibraryVariant::tools);
    EXPECT_EQ(dev.input_mode(), 26u);  // quick-edit left as the console has it
    struct Role {
        std::uint16_t value;
        std::uint16_t expected;
    };
    const Role roles[] = {{colour_menu_inverted, 62}, {colour_information, 2},
                          {colour_background, 7},     {colour_error, 106},
                          {colour_question, 12},      {colour_edit_prompt, 12},
                          {colour_two_column_menu, 2}, {colour_option_setting, 14},
                          {colour_popup, 31},         {colour_edit_text, 6}};
    for (const Role& r : roles)
        EXPECT_EQ(r.value, r.expected);
}

TEST_F(ToolStartupTest, TheFirstOptionFileFoundIsRead)
{
    // A version 7 option file up to the page increment: seven switches and words, the first
    // three colour roles (the third is the title's), 16 more words, the increment.
    testing::BinaryBytes options;
    // The header text and then the program name, followed by 16-bit numbers in the order the
    // loader reads them.
    options.text("7.00 option definition no macros").text("Tools");
    options.i16(1).i16(0).i16(0).i16(0).i16(0).i16(0).i16(1);
    // The title's 0x1F differs both from the 7 around it and from the default 62, so a role read
    // from the wrong place or not at all would show.
    options.i16(7).i16(7).i16(0x1F);
    for (int i = 0; i < 16; ++i)
        options.i16(7);
    // A value other than 0, so the last check can tell that the increment was left alone.
    options.i16(5);
    folder.write("default7.opt", options.str());
    start_tool({"default7.opt", "default8.opt"});
    EXPECT_TRUE(screen_shows("Loading defaults"));
    EXPECT_EQ(colour_menu_inverted, 0x1F);
    EXPECT_EQ(PAGE_INCREMENT, 0);  // the tools do not take it
}

// The file is present but not in the list given to start_tool, so the default colour 62 has to
// remain.
TEST_F(ToolStartupTest, AToolThatReadsOnlyTheVersion8FileIgnoresTheOther)
{
    folder.write("default7.opt", "7.00 option definition no macros");
    start_tool({"default8.opt"});
    EXPECT_FALSE(screen_shows("Loading defaults"));
    EXPECT_EQ(colour_menu_inverted, 62);
}

TEST_F(ToolStartupTest, OptionFilesAreLookedForHereThenBesideTheProgram)
{
    const std::string program = plat::proc::module_path();
    // The process number keeps test runs at the same time from sharing one file beside the
    // program.
    const std::string name = "tool-startup-test-" + std::to_string(plat::proc::process_id());
    const std::string beside = program.substr(0, program.rfind('/') + 1) + name;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // file is opened.
    std::ofstream(beside) << "beside";
    {
        plat::fs::File file = open_in_program_dir(name);
        ASSERT_TRUE(file);
        EXPECT_EQ(read_all(file), "beside");
        // Opened with others kept out.
        errno = 0;
        // `file` is still open and denies sharing, so a second open must fail. The end of the
        // block releases it.
        EXPECT_FALSE(plat::fs::open(beside, plat::fs::OpenFlags{}));
        EXPECT_EQ(errno, EACCES);
    }
    // The same name now exists in both places, and the one in the current folder has to win.
    folder.write(name, "here");
    {
        plat::fs::File file = open_in_program_dir(name);
        ASSERT_TRUE(file);
        EXPECT_EQ(read_all(file), "here");
    }
    // This file lies outside the temporary folder, so the test has to remove it itself.
    std::filesystem::remove(beside);
    EXPECT_FALSE(open_in_program_dir(name + "-missing"));
}

}  // namespace
}  // namespace veldor

/*
 * Checks what saving the markup and macros files has in common: the message on the screen, the
 * result of a failed save and the replacing of an old file. The savers sit in one table, and each
 * saving test runs through both. The last test checks that the reset brings the start texts back.
 */
#include "files/settings_files.h"

#include "console/keyboard_macros.h"
#include "files/macros_file.h"
#include "files/markup_file.h"
#include "files/settings_files_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace veldor {
namespace {

struct Saver {
    const char* name;
    std::function<int(std::string_view)> save;
};

// Both functions have the same signature, so another saver of this kind needs only a line here,
// plus a new count in the replacing test.
const std::vector<Saver> savers = {
    {"markup.htx", save_markup_file},
    {"keys.macros", save_macros_file},
};

using SettingsFilesTest = testing::SettingsFilesTest;

TEST_F(SettingsFilesTest, SavingNamesTheFileOnRow21)
{
    for (const Saver& s : savers) {
        const std::string path = folder / s.name;
        ASSERT_EQ(s.save(path), 0);
        EXPECT_TRUE(dev.row_text(21).starts_with("Saving to file " + path + " ...")) << s.name;
        EXPECT_TRUE(plat::fs::exists(path));
    }
}

TEST_F(SettingsFilesTest, AFileThatCannotBeCreatedSaysSoAndGivesTheKey)
{
    for (const Saver& s : savers) {
        // The key is queued before the save, because the failure message waits for one.
        dev.type("x");
        // The folder "missing" is not created, so the new file cannot be opened and the result is
        // the key 'x' instead of 0.
        EXPECT_EQ(s.save(folder / ("missing/" + std::string(s.name))), 'x') << s.name;
        EXPECT_TRUE(screen_shows("Can't save")) << s.name;
    }
}

// Saving over a file replaces it whole, leaving nothing else in the folder.
TEST_F(SettingsFilesTest, SavingOverAFileReplacesIt)
{
    for (const Saver& s : savers) {
        folder.write(s.name, "old contents");
        ASSERT_EQ(s.save(folder / s.name), 0);
        EXPECT_NE(folder.read(s.name), "old contents");
    }
    // One file for each of the two savers; a temporary file left behind would raise the count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              2);
}

TEST_F(SettingsFilesTest, ResetPutsTheFilesSettingsBack)
{
    markup_description = "x";
    xref_target_before = "x";
    macros_description = "x";
    reset_settings_files();
    EXPECT_EQ(markup_description, "Default HTML");
    EXPECT_EQ(xref_target_before, "{<a NAME=\"#");
    EXPECT_EQ(xref_target_after, "\"></a>}");
    EXPECT_EQ(macros_description, "Default macros");
}

}  // namespace
}  // namespace veldor

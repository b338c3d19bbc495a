#include "indexdata/default_folder_hold.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace veldor {
namespace {

class DefaultFolderHoldTest : public ::testing::Test {
protected:
    ~DefaultFolderHoldTest() override { reset_default_folder_hold(); }

    bool exists(const char* name) const
    {
        return std::filesystem::exists(folder.path() / name);
    }

    testing::TempFolder folder;
};

// A killed session leaves unfinished copies of the shared files; the next session to find the
// folder free removes them, and nothing else.
TEST_F(DefaultFolderHoldTest, TheFirstSessionRemovesTheUnfinishedCopiesOfTheSharedFiles)
{
    struct Case {
        const char* name;
        bool removed;
    };
    const Case cases[] = {
        {"unicode.ini.veldor-part-Ab12Cd", true},
        {"veldor.ini.veldor-part-Ab12Cd", true},
        {"default9.lay.veldor-part-Ab12Cd", true},
        {"default9.op9.veldor-part-zz0099", true},
        {"unicode.ini", false},
        {"unicode.ini.backup", false},
        {"default9.vd9.before", false},
        {"book1.IND.veldor-part-Ab12Cd", false},
        {"mine.lay.veldor-part-Ab12Cd", false},
    };
    for (const Case& c : cases)
        folder.write(c.name, "bytes");

    // Another session holds the folder: its copies may be under way.
    plat::fs::File other = plat::fs::lock_folder(folder.path().string(), plat::fs::Share::deny_none);
    ASSERT_TRUE(other);
    hold_default_folder(folder.path().string());
    EXPECT_TRUE(default_folder_hold);
    for (const Case& c : cases)
        EXPECT_TRUE(exists(c.name)) << c.name;

    reset_default_folder_hold();
    other.close();
    hold_default_folder(folder.path().string());
    for (const Case& c : cases)
        EXPECT_EQ(exists(c.name), !c.removed) << c.name;
    // The session holds the folder from then on: a later one finds it taken.
    EXPECT_TRUE(default_folder_hold);
    EXPECT_FALSE(plat::fs::lock_folder(folder.path().string(), plat::fs::Share::deny_all));
}

}  // namespace
}  // namespace veldor

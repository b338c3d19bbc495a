/*
 * Runs scan_directory and folder_exists on real files in a temporary folder. Each test builds a
 * small tree, scans it with a pattern made from dir, and checks both the returned count and the
 * names the scan put into the list. The two differ in a tree search, where the count covers the
 * top level alone. The fixture supplies a new list and folder for each test.
 */
#include "console/directory_scan.h"

#include "console/file_list_sort.h"
#include "console_fixture.h"
#include "platform/key_layout.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;

class DirectoryScanTest : public testing::ConsoleTest {
protected:
    std::vector<std::string> names(const FileList& list) const
    {
        std::vector<std::string> out;
        for (const auto& r : list.files)
            out.push_back(r.find.name);
        return out;
    }
    std::unique_ptr<FileList> list = file_list_create(0);
    testing::TempFolder dir;
};

TEST_F(DirectoryScanTest, ListsParentFoldersAndMatchingVisibleFiles)
{
    dir.write("book.vd9", "x");
    dir.write("BIG.VD9", "x");
    dir.write("notes.txt", "x");
    dir.write(".secret.vd9", "x");
    fs::create_directory(dir.path() / "sub");
    fs::create_directory(dir.path() / ".config");

    // Five records: two files and three folders. The pattern matches BIG.VD9 regardless of case
    // and is not applied to folders, or "sub" would be missing; notes.txt fails it and .secret.vd9
    // is hidden.
    EXPECT_EQ(scan_directory(dir / "*.vd9", *list, SORT_BY_NAME, 1, 0), 5);
    // Ascending with folder order 0: files first, then the folders (dot-folders are folders).
    EXPECT_EQ(names(*list),
              (std::vector<std::string>{"BIG.VD9", "book.vd9", "..", ".config", "sub"}));
    EXPECT_EQ(list->files[0].folder, dir.path().string());
}

TEST_F(DirectoryScanTest, WithoutFoldersOnlyFilesAreListed)
{
    dir.write("a.vd9", "x");
    fs::create_directory(dir.path() / "sub");
    EXPECT_EQ(scan_directory(dir / "*", *list, 0, 0, 0), 1);
    EXPECT_EQ(names(*list), std::vector<std::string>{"a.vd9"});
}

TEST_F(DirectoryScanTest, TreeSearchDescendsButNotThroughLinks)
{
    fs::create_directories(dir.path() / "a" / "b");
    dir.write("top.vd9", "x");
    dir.write("a/mid.vd9", "x");
    dir.write("a/b/deep.vd9", "x");
    // A loop: a/b/up leads back to the top.
    fs::create_directory_symlink(dir.path(), dir.path() / "a" / "b" / "up");

    list = file_list_create(1);
    // Only top.vd9 lies at the starting level, so the result is 1 although three names are listed.
    // Following the link "up" would list them again.
    EXPECT_EQ(scan_directory(dir / "*.vd9", *list, SORT_BY_NAME, 1, 1), 1);
    EXPECT_EQ(names(*list), (std::vector<std::string>{"deep.vd9", "mid.vd9", "top.vd9"}));
    EXPECT_EQ(list->files[0].folder, (dir.path() / "a" / "b").string());
}

TEST_F(DirectoryScanTest, TooLongPathsAreLeftOut)
{
    // Two such names make over 400 characters, past SCAN_PATH_MAX (255), so the folder holding
    // far.vd9 is skipped without an error.
    const std::string long_name(200, 'n');
    fs::create_directories(dir.path() / long_name / long_name);
    dir.write(long_name + "/" + long_name + "/far.vd9", "x");
    dir.write("near.vd9", "x");
    EXPECT_EQ(scan_directory(dir / "*.vd9", *list, 0, 1, 1), 1);
    EXPECT_EQ(names(*list), std::vector<std::string>{"near.vd9"});
}

TEST_F(DirectoryScanTest, NamesTheCodePageCannotShowAreLeftOut)
{
    dir.write("caf\xc3\xa9.vd9", "x");
    dir.write("\xe6\x97\xa5\xe6\x9c\xac.vd9", "x");
    // The two UTF-8 bytes of the accented letter become the single byte 0x82; the second name has
    // no such form and is not counted.
    EXPECT_EQ(scan_directory(dir / "*.vd9", *list, 0, 0, 0), 1);
    EXPECT_EQ(names(*list), std::vector<std::string>{"caf\x82.vd9"});
}

TEST_F(DirectoryScanTest, AMissingFolderIsReportedAndFails)
{
    // Queued beforehand, because the error report waits for a key.
    dev.key(plat::con::VK_RETURN);
    EXPECT_EQ(scan_directory(dir / "missing/*.vd9", *list, 0, 1, 0), -1);
    EXPECT_TRUE(screen_shows("Error number 3"));
}

TEST_F(DirectoryScanTest, FolderExistsAppendsASeparator)
{
    fs::create_directory(dir.path() / "empty");
    dir.write("file", "x");
    struct Case {
        std::string folder;
        int want;
    };
    const Case cases[] = {
        {dir / "empty", 1}, {dir / "empty/", 1}, {dir / "missing", 0}, {dir / "file", 0},
        {"/", 1},
    };
    // Taken by value, since folder_exists changes its argument. The separator is expected even
    // where the result is 0.
    for (auto c : cases) {
        const std::string given = c.folder;
        EXPECT_EQ(folder_exists(c.folder), c.want) << given;
        EXPECT_EQ(c.folder.back(), '/') << given;
    }
}

}  // namespace
}  // namespace veldor

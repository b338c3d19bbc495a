/*
 * Pins down the naming rules that decide which files go along with an index, using the index name
 * "smith" throughout. The name checks run on plain strings, while the folder listing and the write
 * check create real files in a temporary folder.
 */
#include "index_files/index_family.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace veldor {
namespace {

TEST(IndexFamilyTest, TheCompanionsARenameTakesAlongAreTheIndexsOwn)
{
    struct Case {
        const char* name;
        bool renamed;
    };
    // The refusals each probe one rule: "OP8" is not in the rename table, which has "OP9"; "0001"
    // and "01" are not three characters; "LAY" has no numbered form; and "Smith" differs in case.
    const Case cases[] = {
        {"smith.vd9", true},       {"smith.VD9", true},      {"smith.LAY", true},
        {"smith.lay", true},       {"smith.op9", true},      {"smith.OP8", false},
        {"smith.vbk", true},       {"smith.macros", true},   {"smith.005.rtf", true},
        {"smith.abc.TXT", true},   {"smith.001.vbk", true},  {"smith.0001.rtf", false},
        {"smith.01.rtf", false},   {"smith.old.vd9", false}, {"smith.005.LAY", false},
        {"smithson.vd9", false},   {"smith1.IND", false},    {"smith.tmp", false},
        {"Smith.vd9", false},      {"smith.", false},        {"smith", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_renamed_companion(c.name, "smith"), c.renamed) << c.name;
}

TEST(IndexFamilyTest, CompanionExtensionsAreTheRenameTable)
{
    EXPECT_EQ(is_companion_extension("smith.Strings"), 1);
    EXPECT_EQ(is_companion_extension("a.b.ign"), 1);
    // This is the form is_renamed_companion passes: the rest of the name with its dot.
    EXPECT_EQ(is_companion_extension(".vd9"), 1);
    EXPECT_EQ(is_companion_extension("smith.vd8"), 0);
    EXPECT_EQ(is_companion_extension("vd9"), 0);
}

TEST(IndexFamilyTest, NumberedOutputFilesHaveThreeCharactersBetweenNameAndExtension)
{
    EXPECT_TRUE(is_numbered_output("smith.000.rtf", "smith", "rtf"));
    EXPECT_TRUE(is_numbered_output("smith.a_b.RTF", "smith", "rtf"));
    EXPECT_FALSE(is_numbered_output("smith.000.rtf", "smith", "txt"));
    // The tail "vbk" has 3 characters where a numbered file needs 7.
    EXPECT_FALSE(is_numbered_output("smith.vbk", "smith", "vbk"));
    EXPECT_FALSE(is_numbered_output("smithson.000.rtf", "smith", "rtf"));
    EXPECT_FALSE(is_numbered_output("smith.000.rtf.bak", "smith", "rtf"));
}

TEST(IndexFamilyTest, TheFilesOfAFolderThatBeginWithAName)
{
    testing::TempFolder folder;
    for (const char* name : {"smith.vd9", "smith1.IND", "SMITH.LAY", "smithson.vd9", "jones.vd9",
                             ".smith.swp"})
        folder.write(name, "");
    std::filesystem::create_directory(folder.path() / "smith.d");
    // "SMITH.LAY" fails on case and "smith.d" is a folder. The order is by character code: '.'
    // before '1' before 's'.
    EXPECT_EQ(files_beginning_with(folder.path().string() + "/", "smith"),
              (std::vector<std::string>{"smith.vd9", "smith1.IND", "smithson.vd9"}));
}

TEST(IndexFamilyTest, AFileMarkedReadOnlyCannotBeWritten)
{
    testing::TempFolder folder;
    folder.write("smith1.IND", "");
    EXPECT_TRUE(can_write_file(folder / "smith1.IND"));
    // This replaces all the permission bits. Under an account that may write regardless, opening
    // would still succeed, so the read-only mark has to decide.
    std::filesystem::permissions(folder / "smith1.IND", std::filesystem::perms::owner_read);
    EXPECT_FALSE(can_write_file(folder / "smith1.IND"));
    EXPECT_FALSE(can_write_file(folder / "smith2.IND"));
}

TEST(IndexFamilyTest, AnIndexPathSplitsIntoFolderAndName)
{
    const IndexPathParts parts = split_index_path("/books/my index/smith");
    EXPECT_EQ(parts.folder, "/books/my index/");
    EXPECT_EQ(parts.name, "smith");
}

}  // namespace
}  // namespace veldor

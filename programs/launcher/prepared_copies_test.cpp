/*
 * Checks the start-up copy on real folders: inside a temporary folder, "prog" plays the program
 * folder and "data" the default folder. Each test writes its files, runs the copy once, and
 * compares the names and bytes then found in "data".
 */
#include "prepared_copies.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace veldor {
namespace {

// Sorted because directory_iterator gives entries in no fixed order. Expected lists are therefore
// in byte order, with capitals before small letters.
std::vector<std::string> names_in(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class PreparedCopiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directory(folder.path() / "prog");
        std::filesystem::create_directory(folder.path() / "data");
    }
    void copy() { copy_missing_prepared_files(folder / "prog", folder / "data"); }

    testing::TempFolder folder;
};

TEST_F(PreparedCopiesTest, AFreshDefaultFolderGetsTheProgramFoldersFilesByteForByte)
{
    // The length 6 keeps the NUL that a plain literal would end at. The NUL, the CR LF pair and
    // the 0xff byte would expose a copy made as text.
    const std::string rtf = std::string("RTF\0\r\n", 6) + "\xff definition";
    folder.write("prog/RTFDEFAULT.VWP", rtf);
    folder.write("prog/TXTDEFAULT.VWP", "txt");
    folder.write("prog/RTFDEFAULT.QSU", "rtf setup");
    folder.write("prog/TXTDEFAULT.QSU", "txt setup");
    folder.write("prog/rtfv9init.txt", "{\\rtf1}");
    // Not a prepared name, so it must not turn up in "data".
    folder.write("prog/vd9main.vdc", "program");
    copy();
    EXPECT_EQ(names_in(folder.path() / "data"),
              (std::vector<std::string>{"RTFDEFAULT.QSU", "RTFDEFAULT.VWP", "TXTDEFAULT.QSU",
                                        "TXTDEFAULT.VWP", "rtfv9init.txt"}));
    EXPECT_EQ(folder.read("data/RTFDEFAULT.VWP"), rtf);
    EXPECT_EQ(folder.read("data/rtfv9init.txt"), "{\\rtf1}");
}

TEST_F(PreparedCopiesTest, AUsersCopyInAnyCaseStaysAndAFileTheProgramFolderLacksIsNotMade)
{
    folder.write("prog/RTFDEFAULT.VWP", "prepared");
    folder.write("prog/TXTDEFAULT.VWP", "prepared");
    // Differs from the program folder's file only in case. A case-sensitive existence test would
    // add RTFDEFAULT.VWP beside it, and the list below would have three names.
    folder.write("data/rtfdefault.vwp", "mine");
    copy();
    EXPECT_EQ(names_in(folder.path() / "data"),
              (std::vector<std::string>{"TXTDEFAULT.VWP", "rtfdefault.vwp"}));
    EXPECT_EQ(folder.read("data/rtfdefault.vwp"), "mine");
    EXPECT_EQ(folder.read("data/TXTDEFAULT.VWP"), "prepared");
}

}  // namespace
}  // namespace veldor

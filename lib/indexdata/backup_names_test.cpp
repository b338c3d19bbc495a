/*
 * Checks the numbered backup names as plain text and the rotation on real files in a temporary
 * folder. The rotation tests share a fixture whose make and at write and read a backup by its
 * number, so each test states which text should end under which number.
 */
#include "indexdata/backup_names.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace veldor {
namespace {

TEST(BackupNamesTest, TheNumberStandsBeforeTheExtensionInThreeBase36Digits)
{
    struct Case {
        std::string name;
        int number;
        std::string expected;
    };
    // The cases cover the last single digit (35 is z), the carry into the second place (36 is
    // 010), the highest number (46655 is zzz), and a folder with a dot before a name without one.
    const Case cases[] = {
        {"/books/BOOK.VBK", 0, "/books/BOOK.000.vbk"},
        {"/books/BOOK", 35, "/books/BOOK.00z.vbk"},
        {"/books.old/BOOK", 36, "/books.old/BOOK.010.vbk"},
        {"/books/BOOK.VBK", 46655, "/books/BOOK.zzz.vbk"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numbered_backup_name(c.name, c.number, ".vbk"), c.expected) << c.name;
    EXPECT_EQ(with_extension("/a.b/BOOK", "BAK"), "/a.b/BOOK.BAK");
    EXPECT_EQ(with_extension("/a/BOOK.VBK", "$$$"), "/a/BOOK.$$$");
}

TEST(BackupNamesTest, ANumberedNameIsTheChosenNameWithThreeDigitsAndTheExtension)
{
    struct Case {
        const char* file_name;
        bool numbered;
    };
    // Each false case breaks one part of the pattern or more: too few or too many digits, a
    // capital among them, another case or text in the extension, or extra characters before or
    // after the name.
    const Case cases[] = {
        {"book.000.vbk", true},   {"book.0az.vbk", true},    {"book.vbk", false},
        {"book.00.vbk", false},   {"book.0000.vbk", false},  {"book.0A0.vbk", false},
        {"book.000.VBK", false},  {"book.000.pno", false},   {"books.000.vbk", false},
        {"book.000.vbk.x", false}, {"book.vd9.before", false}, {"abook.000.vbk", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_numbered_backup_name(c.file_name, "/a.b/book", ".vbk"), c.numbered)
            << c.file_name;
    EXPECT_TRUE(is_numbered_backup_name("book.001.pno", "/a/book.PNO", ".pno"));
}

class BackupRotationTest : public ::testing::Test {
protected:
    // The full path is built by the code under test and then cut to its last component, because
    // the folder object is given names relative to itself.
    void make(int number, const std::string& text)
    {
        folder.write(std::filesystem::path(numbered_backup_name(name, number, ".vbk"))
                         .filename()
                         .string(),
                     text);
    }
    std::string at(int number)
    {
        const std::string path = numbered_backup_name(name, number, ".vbk");
        return std::filesystem::exists(path)
                   ? folder.read(std::filesystem::path(path).filename().string())
                   : "<none>";
    }
    testing::TempFolder folder;
    // Initialised from folder, so it must stay declared after it.
    std::string name = folder / "BOOK.VBK";
};

TEST_F(BackupRotationTest, TheOldestIsDroppedOnlyAfterTheNewBackupIsWritten)
{
    for (int i = 0; i < 5; ++i)
        make(i, "old " + std::to_string(i));
    // A copy is passed because unique_backup_name changes its argument, while the rotation below
    // needs the name as chosen.
    std::string numbered = name;
    const int number = unique_backup_name(numbered, ".vbk");
    ASSERT_EQ(number, 5);
    EXPECT_EQ(numbered, folder / "BOOK.005.vbk");
    // Finding the name moves nothing.
    EXPECT_EQ(at(0), "old 0");
    make(5, "new");
    // Number 5 has reached the limit of 5: "old 0" is deleted, the other four old ones move to 000
    // to 003, and the new one ends as 004.
    EXPECT_EQ(rotate_cumulative_backups(name, number, ".vbk", 5), folder / "BOOK.004.vbk");
    EXPECT_EQ(at(0), "old 1");
    EXPECT_EQ(at(3), "old 4");
    EXPECT_EQ(at(4), "new");
    EXPECT_EQ(at(5), "<none>");
}

TEST_F(BackupRotationTest, FewerBackupsThanKeptAreLeftAlone)
{
    make(0, "old 0");
    EXPECT_EQ(rotate_cumulative_backups(name, 1, ".vbk", 5), folder / "BOOK.001.vbk");
    EXPECT_EQ(at(0), "old 0");
}

TEST_F(BackupRotationTest, KeepingNoneOrFewerCountsAsKeepingOne)
{
    // Both values are raised to 1, so number 1 is over the limit and 001 takes the place of 000.
    for (const int kept : {0, -3}) {
        make(0, "old");
        make(1, "new");
        EXPECT_EQ(rotate_cumulative_backups(name, 1, ".vbk", kept), folder / "BOOK.000.vbk");
        EXPECT_EQ(at(0), "new");
        EXPECT_EQ(at(1), "<none>");
    }
}

}  // namespace
}  // namespace veldor

/*
 * Checks mask matching on plain strings, then runs real searches over files, folders and links
 * created in a temporary folder. The search tests mostly go through one helper that drains a
 * search and keeps its final error, so they can compare both the entries and the reason the search
 * ended. The error test drives the finder directly, since there the first call itself must fail.
 */
#include "platform/file_finder.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace veldor::plat::fs {
namespace {

// The pairs cover case folding, "?" standing for exactly one character, and ".*" accepting a
// missing extension without accepting a longer stem ("books"). "index11.ind" is the case that
// forces the matcher to go back to its star.
TEST(MaskTest, MatchesLikeTheFileSelectorExpects)
{
    struct Case {
        const char* mask;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"*.vd9", "book.vd9", true},   {"*.vd9", "BOOK.VD9", true},
        {"*.vd9", "book.vd8", false},  {"*.*", "README", true},
        {"*.*", "a.b.c", true},        {"*", ".hidden", true},
        {"book?.ind", "book1.IND", true}, {"book?.ind", "book12.ind", false},
        {"book.*", "book", true},      {"book.*", "books", false},
        {"*1.IND", "index1.ind", true}, {"*1.IND", "index11.ind", true},
        {"*1.IND", "index12.ind", false}, {"a*b*c", "aXbYbZc", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mask_matches(c.mask, c.name), c.matches) << c.mask << " " << c.name;
}

class FinderTest : public ::testing::Test {
protected:
    // The loop ends only when a call returns false, so the error read afterwards explains that
    // last call: FIND_NO_MORE_FILES once matches have run out, or the cause when first() found
    // nothing.
    std::vector<FoundFile> find_all(const std::string& pattern)
    {
        std::vector<FoundFile> found;
        Finder finder;
        FoundFile f;
        for (bool ok = finder.first(pattern, f); ok; ok = finder.next(f))
            found.push_back(f);
        last_error = finder.error();
        return found;
    }
    testing::TempFolder folder;
    int last_error = 0;
};

TEST_F(FinderTest, ListsMatchesWithAttributes)
{
    folder.write("book.vd9", "12345");
    folder.write("Other.VD9", "");
    folder.write("notes.txt", "n");
    folder.write(".hidden.vd9", "");
    std::filesystem::create_directory(folder.path() / "chapters.vd9");
    ::chmod((folder / "Other.VD9").c_str(), 0444);

    // The expected positions rely on sorting without regard to case; by byte value "Other.VD9"
    // would come before "book.vd9". The mask drops "notes.txt", leaving four entries.
    const auto found = find_all(folder / "*.vd9");
    EXPECT_EQ(last_error, FIND_NO_MORE_FILES);
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].name, ".hidden.vd9");
    EXPECT_EQ(found[0].attributes, ATTR_ARCHIVE | ATTR_HIDDEN);
    EXPECT_EQ(found[1].name, "book.vd9");
    EXPECT_EQ(found[1].attributes, ATTR_ARCHIVE);
    EXPECT_EQ(found[1].size, 5);
    EXPECT_GT(found[1].write_time, 0);
    EXPECT_EQ(found[2].name, "chapters.vd9");
    EXPECT_EQ(found[2].attributes, ATTR_DIRECTORY);
    EXPECT_EQ(found[3].name, "Other.VD9");
    EXPECT_EQ(found[3].attributes, ATTR_ARCHIVE | ATTR_READ_ONLY);
}

// In an ordinary folder "." and ".." sort to the front here, and ".." carries the directory bit
// without the hidden one despite its leading dot.
TEST_F(FinderTest, DotEntriesAppearExceptAtTheRoot)
{
    const auto here = find_all(folder / "*.*");
    ASSERT_GE(here.size(), 2u);
    EXPECT_EQ(here[0].name, ".");
    EXPECT_EQ(here[1].name, "..");
    EXPECT_EQ(here[1].attributes, ATTR_DIRECTORY);
    for (const auto& f : find_all("/*"))
        EXPECT_TRUE(f.name != "." && f.name != "..");
}

// Each pattern fails at a different stage: the folder is read but nothing matches, the folder
// cannot be found, or the folder part turns out to be a plain file.
TEST_F(FinderTest, ErrorNumbers)
{
    folder.write("plain.txt", "x");
    struct Case {
        std::string pattern;
        int error;
    };
    const Case cases[] = {
        {folder / "*.vd9", FIND_FILE_NOT_FOUND},
        {folder / "missing/*.vd9", FIND_PATH_NOT_FOUND},
        {folder / "plain.txt/*.*", FIND_DIRECTORY_INVALID},
    };
    for (const auto& c : cases) {
        Finder finder;
        FoundFile f;
        EXPECT_FALSE(finder.first(c.pattern, f)) << c.pattern;
        EXPECT_EQ(finder.error(), c.error) << c.pattern;
    }
}

TEST_F(FinderTest, LinksAreMarkedAndDescribeTheirTargets)
{
    folder.write("target.txt", "abc");
    std::filesystem::create_directory(folder.path() / "sub");
    // Relative link targets are resolved from the folder holding the link, so these names reach
    // the entries created just above.
    std::filesystem::create_symlink("target.txt", folder.path() / "to_file");
    std::filesystem::create_directory_symlink("sub", folder.path() / "to_sub");
    std::filesystem::create_symlink("missing", folder.path() / "dangling");
    const auto found = find_all(folder / "*");
    std::map<std::string, FoundFile> by_name;
    for (const auto& f : found)
        by_name[f.name] = f;
    // Looking up a name the search did not return yields a default entry with attributes 0, so a
    // missing link fails these checks too.
    EXPECT_EQ(by_name["to_file"].attributes, ATTR_ARCHIVE | ATTR_LINK);
    EXPECT_EQ(by_name["to_file"].size, 3);
    EXPECT_EQ(by_name["to_sub"].attributes, ATTR_DIRECTORY | ATTR_LINK);
    // With no target to describe, the link is reported from its own status, which is not a
    // directory and so counts as an archive entry.
    EXPECT_EQ(by_name["dangling"].attributes, ATTR_ARCHIVE | ATTR_LINK);
    EXPECT_EQ(by_name["sub"].attributes, ATTR_DIRECTORY);
}

TEST_F(FinderTest, NamesOutsideTheCodePageAreLeftOut)
{
    folder.write("caf\xc3\xa9.txt", "");         // representable in 850
    folder.write("\xe6\x97\xa5\xe6\x9c\xac.txt", "");  // not representable
    // The accented name goes in as the two UTF-8 bytes C3 A9 and comes back as the single byte 82,
    // so this checks the conversion as well as the omission.
    const auto found = find_all(folder / "*.txt");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "caf\x82.txt");
}

}  // namespace
}  // namespace veldor::plat::fs

/*
 * Checks the journal functions in two ways: journal_lines and journal_text on strings in memory,
 * and the file functions on real files in a temporary folder. The file tests plant a "0" copy
 * first, then look at what is left under both names.
 */
#include "platform/journal_file.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace veldor::plat {
namespace {

// An empty vector means a whole journal without lines; nullopt means a refused text.
struct JournalLinesCase {
    std::string_view text;
    std::optional<std::vector<std::string_view>> lines;
};

TEST(JournalLines, ReadsOnlyAWholeJournalWithinItsLimit)
{
    using Lines = std::vector<std::string_view>;
    // All cases run with heading "kind" and limit 20. The longest accepted one is 5 + 11 + 4 = 20
    // bytes, line ends included. The CRLF case fails because its first line reads "kind\r".
    const JournalLinesCase cases[] = {
        {"kind\na\nb\nend\n", Lines{"a", "b"}},
        {"kind\nend\n", Lines{}},
        {"kind\n\nend\n", Lines{""}},
        {"kind\na\nend", std::nullopt},      // cut before its last line end
        {"kind\na\n", std::nullopt},         // no end line
        {"other\na\nend\n", std::nullopt},   // another kind's heading
        {"kind\r\na\r\nend\r\n", std::nullopt},
        {"end\n", std::nullopt},
        {"", std::nullopt},
        {"kind\n0123456789\nend\n", Lines{"0123456789"}},  // as long as it may be
        {"kind\n01234567890\nend\n", std::nullopt},     // one byte longer
    };
    for (const JournalLinesCase& c : cases)
        EXPECT_EQ(journal_lines(c.text, "kind", 20), c.lines) << c.text;
}

TEST(JournalLines, ReadsBackTheTextItsLinesMake)
{
    // The empty middle line must survive as a line of its own.
    const std::string text = journal_text("kind", {"one", "", "two words"});
    EXPECT_EQ(text, "kind\none\n\ntwo words\nend\n");
    // The limit is inclusive: a text of exactly that size passes.
    EXPECT_EQ(journal_lines(text, "kind", text.size()),
              (std::vector<std::string_view>{"one", "", "two words"}));
}

TEST(JournalFile, IsWrittenWholeInPlaceOfAnUnfinishedCopy)
{
    const testing::TempFolder folder;
    const std::string path = folder / "book.jnl";
    folder.write("book.jnl0", "cut short by a kill");
    ASSERT_TRUE(write_journal_file(path, "kind\nend\n"));
    EXPECT_EQ(folder.read("book.jnl"), "kind\nend\n");
    EXPECT_FALSE(std::filesystem::exists(path + "0"));
    // With limit 4, five of the nine bytes come back.
    EXPECT_EQ(read_journal_file(path, 4), "kind\n");  // limit + 1 bytes: too long for one
    EXPECT_EQ(read_journal_file(folder / "none.jnl", 100), std::nullopt);
}

TEST(JournalFile, RemovesTheUnfinishedCopyAKillLeft)
{
    const testing::TempFolder folder;
    folder.write("book.jnl0", "kind\n");
    remove_unfinished_journal(folder / "book.jnl");
    EXPECT_FALSE(std::filesystem::exists(folder / "book.jnl0"));
}

}  // namespace
}  // namespace veldor::plat

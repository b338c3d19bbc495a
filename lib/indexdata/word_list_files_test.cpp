/*
 * Saves the keyword, ignored-word and code-pair lists to a temporary folder, loads them again, and
 * compares the bytes on disk and the lists in memory with what is expected. A list is stored as a
 * description line starting with "; ", a line with the count, then one entry a line, a pair
 * divided by a TAB and lines ended by CR LF. Save and load answer 0 or -1, and a load that meets a
 * bad line still leaves the entries before it in the list. The lists and descriptions are globals,
 * so several tests load into a fresh local list to see what really came from the file.
 */
#include "indexdata/word_list_files.h"

#include "console/screen.h"
#include "indexdata/keyboard_chars.h"
#include "library_fixture.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

class WordListFilesTest : public testing::LibraryTest {
protected:
    WordListFilesTest() { set_codepage_tables(850); }
    // The code page is a global that a test may change, as the one for 437 does, so 850 is put
    // back for whatever runs next.
    ~WordListFilesTest() override { code_page = 850; }

    std::vector<std::string> keys(const KeywordList& list) const { return list.keys.items; }

    testing::TempFolder folder;
};

TEST_F(WordListFilesTest, AKeywordFileIsWrittenInTheWindowsCodePage)
{
    keyword_list_add(keyword_table, "ibid", "ibidem");
    keyword_list_add(keyword_table, "\x91", "ligature \x92");  // ae and AE in code page 850
    ASSERT_EQ(keyword_list_save(keyword_table, folder / "book.kwd"), 0);
    // Byte 0x91 of code page 850 leaves as 0xE6 and 0x92 as 0xC6, the same letters in Windows
    // 1252. The 2 on the second line is the number of pairs.
    EXPECT_EQ(folder.read("book.kwd"),
              "; default\r\n2\r\nibid\tibidem\r\n\xe6\tligature \xc6\r\n");
}

// Under code page 437 the file holds 437's characters as 1252 has them (they were read as 850's:
// the yen sign became an O with a stroke), pi, which 1252 lacks, as its code; and they come back
// as the page's own, the O with a stroke that 437 lacks as its code.
TEST_F(WordListFilesTest, UnderCodePage437AKeywordFileHoldsThatPagesCharacters)
{
    code_page = 437;
    keyword_list_add(keyword_table, "pi", "\xe3 constant");
    keyword_list_add(keyword_table, "yen", "\x9d sign O{[/]}");
    ASSERT_EQ(keyword_list_save(keyword_table, folder / "book.kwd"), 0);
    EXPECT_EQ(folder.read("book.kwd"),
              "; default\r\n2\r\npi\t[pi] constant\r\nyen\t\xa5 sign \xd8\r\n");
    // Loading into an empty list shows the trip is not exact for pi: it leaves as the one byte
    // 0xE3, is written as [pi], and comes back as those four characters, whereas the yen sign
    // returns as its own byte 0x9D.
    KeywordList back;
    ASSERT_EQ(keyword_list_load(back, folder / "book.kwd"), 0);
    EXPECT_EQ(back.expansions.items,
              (std::vector<std::string>{"[pi] constant", "\x9d sign O{[/]}"}));
}

TEST_F(WordListFilesTest, EachKindWritesItsOwnDescription)
{
    // Slot 1 of the descriptions belongs to the changed words and slot 0 to the keywords; saving
    // puts the "; " in front.
    keyword_list_description[1] = "sort replacements";  // as read back: without "; "
    keyword_list_add(changed_words, "St ", "Saint ");
    ASSERT_EQ(keyword_list_save(changed_words, folder / "book.rpl"), 0);
    // The trailing blanks of "St " and "Saint " are part of the pair, so neither side may be
    // trimmed on the way to the file.
    EXPECT_EQ(folder.read("book.rpl"), "; sort replacements\r\n1\r\nSt \tSaint \r\n");
}

TEST_F(WordListFilesTest, AnIgnoredWordFileHoldsOneWordALine)
{
    ignored_words_add(ignored_words, " the ");
    ignored_words_add(ignored_words, " \x82t\x82 ");  // e acute in code page 850
    ASSERT_EQ(ignored_words_save(ignored_words, folder / "book.ign"), 0);
    // The blanks around a word are stored too, since they are part of what is ignored; 0x82
    // becomes 0xE9 as in a keyword file.
    EXPECT_EQ(folder.read("book.ign"), "; Default\r\n2\r\n the \r\n \xe9t\xe9 \r\n");
}

TEST_F(WordListFilesTest, ACodePairFileKeepsTheConsoleCodePage)
{
    code_pairs_add(pair_table, "<b>", "</b>");
    code_pairs_add(pair_table, "\x91", "\x92");
    ASSERT_EQ(code_pairs_save(pair_table, folder / "book.pairs"), 0);
    // Bytes 0x91 and 0x92 stay as they are here, while a keyword file would turn them into 0xE6
    // and 0xC6.
    EXPECT_EQ(folder.read("book.pairs"), "; default\r\n2\r\n<b>\t</b>\r\n\x91\t\x92\r\n");
}

TEST_F(WordListFilesTest, EveryListComesBackAsItWasSaved)
{
    keyword_list_add(keyword_table, "\x91sop", "fables {of} \\\x92sop\\");
    // The line reads tab, TAB, a, TAB, b: the key ends at the first TAB and the second one stays
    // inside the expansion.
    keyword_list_add(keyword_table, "tab", "a\tb");  // the first TAB divides the pair
    keyword_list_description[0] = "my keywords";
    ASSERT_EQ(keyword_list_save(keyword_table, folder / "a.kwd"), 0);
    KeywordList keywords_back;
    // The description is changed in memory after the save, so the check below can only pass if the
    // load took it from the file.
    keyword_list_description[0] = "";
    ASSERT_EQ(keyword_list_load(keywords_back, folder / "a.kwd"), 0);
    EXPECT_EQ(keywords_back.keys.items, keyword_table.keys.items);
    EXPECT_EQ(keywords_back.expansions.items, keyword_table.expansions.items);
    EXPECT_EQ(keyword_list_description[0], "my keywords");

    ignored_words_add(ignored_words, " of ");
    ignored_words_add(ignored_words, " \x82t\x82 ");
    ASSERT_EQ(ignored_words_save(ignored_words, folder / "a.ign"), 0);
    IgnoredWordList words_back;
    ASSERT_EQ(ignored_words_load(words_back, folder / "a.ign"), 0);
    EXPECT_EQ(words_back.words.items, ignored_words.words.items);
    EXPECT_EQ(ignored_words_description, "Default");

    // With 48 and 39 characters and the TAB between them, this line is 88 characters long before
    // its line end.
    code_pairs_add(pair_table, std::string(48, 's'), std::string(39, 'e'));  // the longest
    code_pairs_add(pair_table, "<i>", "</i>");
    ASSERT_EQ(code_pairs_save(pair_table, folder / "a.pairs"), 0);
    CodePairList pairs_back;
    ASSERT_EQ(code_pairs_load(pairs_back, folder / "a.pairs"), 0);
    EXPECT_EQ(pairs_back.starts.items, pair_table.starts.items);
    EXPECT_EQ(pairs_back.ends.items, pair_table.ends.items);
}

TEST_F(WordListFilesTest, AKeywordPairAsLongAsTwoEntriesComesBack)
{
    // The line is 3004 + 1 + 3004 = 6009 characters, so a reader with room for just one side would
    // cut the pair.
    keyword_list_add(keyword_table, std::string(3004, 'k'), std::string(3004, 'x'));
    ASSERT_EQ(keyword_list_save(keyword_table, folder / "long.kwd"), 0);
    KeywordList back;
    ASSERT_EQ(keyword_list_load(back, folder / "long.kwd"), 0);
    EXPECT_EQ(back.keys.items, keyword_table.keys.items);
    EXPECT_EQ(back.expansions.items, keyword_table.expansions.items);
}

TEST_F(WordListFilesTest, ReadingStopsAtTheFirstBadLineAndKeepsWhatCameBefore)
{
    // One file and what loading it must give: the result, the keys left in the list, and the
    // keyword description afterwards.
    struct Case {
        std::string_view name;
        std::string_view file;
        int result;
        std::vector<std::string> keys;
        std::string description;
    };
    // A count that is too high fails with -1 but keeps the three pairs found, and after a line
    // without a TAB the good pair "c" is not read. A repeated key is no failure: two lines are
    // read, one key is stored, and the result is 0. After Ctrl-Z only one of the two promised
    // pairs is left, hence -1. That literal is split after \x1a because the b following it would
    // otherwise be read as another hex digit.
    const Case cases[] = {
        {"whole", "; mine\r\n2\r\na\tA\r\nb\tB\r\n", 0, {"a", "b"}, "mine"},
        {"count says 5, three pairs", "; d\r\n5\r\na\tA\r\nb\tB\r\nc\tC\r\n", -1,
         {"a", "b", "c"}, "d"},
        {"a line without a TAB", "; d\r\n3\r\na\tA\r\nbB\r\nc\tC\r\n", -1, {"a"}, "d"},
        {"no count", "; d\r\nmany\r\na\tA\r\n", -1, {}, "d"},
        {"empty", "", -1, {}, "default"},
        {"a description without its prefix is kept whole", "words\r\n1\r\na\tA\r\n", 0, {"a"},
         "words"},
        {"a repeated key keeps the first", "; d\r\n2\r\na\tA\r\na\tB\r\n", 0, {"a"}, "d"},
        {"Ctrl-Z ends the text", "; d\r\n2\r\na\tA\r\n\x1a" "b\tB\r\n", -1, {"a"}, "d"},
    };
    for (const Case& c : cases) {
        // The description outlives each load, and the empty file must leave it alone, so every
        // case starts from the same text.
        keyword_list_description[0] = "default";
        folder.write("case.kwd", c.file);
        KeywordList list;
        EXPECT_EQ(keyword_list_load(list, folder / "case.kwd"), c.result) << c.name;
        EXPECT_EQ(keys(list), c.keys) << c.name;
        EXPECT_EQ(keyword_list_description[0], c.description) << c.name;
    }
}

TEST_F(WordListFilesTest, ADescriptionWithoutItsPrefixIsWrittenBackWithIt)
{
    // The first line lacks the "; ", so it is taken as the description as it stands; saving the
    // same list then adds the prefix.
    folder.write("d.ign", "Short words\r\n1\r\n of \r\n");
    ASSERT_EQ(ignored_words_load(ignored_words, folder / "d.ign"), 0);
    ASSERT_EQ(ignored_words_save(ignored_words, folder / "d.ign"), 0);
    EXPECT_EQ(folder.read("d.ign"), "; Short words\r\n1\r\n of \r\n");
}

TEST_F(WordListFilesTest, ReadingAFileTwiceAddsNothingTheSecondTime)
{
    folder.write("twice.kwd", "; d\r\n2\r\na\tA\r\nb\tB\r\n");
    folder.write("twice.pairs", "; d\r\n1\r\n<b>\t</b>\r\n");
    folder.write("twice.ign", "; d\r\n1\r\n the \r\n");
    // In the second round each entry is already in its list. It is skipped and the result is still
    // 0, so the counts stay at 2, 1 and 1.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(keyword_list_load(keyword_table, folder / "twice.kwd"), 0);
        EXPECT_EQ(code_pairs_load(pair_table, folder / "twice.pairs"), 0);
        EXPECT_EQ(ignored_words_load(ignored_words, folder / "twice.ign"), 0);
    }
    EXPECT_EQ(keyword_list_count(keyword_table), 2);
    EXPECT_EQ(code_pairs_count(pair_table), 1);
    EXPECT_EQ(ignored_words_count(ignored_words), 1);
}

TEST_F(WordListFilesTest, LongLinesArePassedOverWhole)
{
    // A word longer than an ignored word's line is cut, and its rest is not the next word.
    folder.write("long.ign", "; d\r\n2\r\n" + std::string(100, 'w') + "\r\n of \r\n");
    ASSERT_EQ(ignored_words_load(ignored_words, folder / "long.ign"), 0);
    // Of the 100 letters 79 are kept and 21 dropped. Were those 21 taken as a word, they would use
    // up the count of 2 and " of " would be lost.
    EXPECT_EQ(ignored_words.words.items,
              (std::vector<std::string>{std::string(79, 'w'), " of "}));
}

TEST_F(WordListFilesTest, ACodePairLineLongerThanTheLongestPairIsNotTakenAsTheNextPair)
{
    folder.write("long.pairs",
                 "; d\r\n2\r\n" + std::string(48, 's') + "\t" + std::string(60, 'e') +
                     "\r\n<b>\t</b>\r\n");
    ASSERT_EQ(code_pairs_load(pair_table, folder / "long.pairs"), 0);
    // The end code is cut from 60 to 39 characters; the other 21 must be skipped up to the line
    // end so that the second pair is read from its own line.
    EXPECT_EQ(pair_table.ends.items, (std::vector<std::string>{std::string(39, 'e'), "</b>"}));
}

TEST_F(WordListFilesTest, AMissingFileIsNoFailureButAnUnreadableOneIs)
{
    keyword_list_add(keyword_table, "a", "A");
    // A list that was never saved has no file, so this counts as success and the pair already in
    // memory stays.
    EXPECT_EQ(keyword_list_load(keyword_table, folder / "none.kwd"), 0);
    EXPECT_EQ(keyword_list_count(keyword_table), 1);
    EXPECT_EQ(code_pairs_load(pair_table, folder / "none.pairs"), 0);
    EXPECT_EQ(ignored_words_load(ignored_words, folder / "none.ign"), 0);
    // A folder cannot be read as a list.
    EXPECT_EQ(keyword_list_load(keyword_table, folder.path().string()), -1);
}

TEST_F(WordListFilesTest, AFailedSaveKeepsTheOldFile)
{
    folder.write("keep.kwd", "; old\r\n0\r\n");
    // A text longer than an entry has no file form.
    keyword_list_add(keyword_table, "x", std::string(ENTRY_BUFFER_SIZE + 10, 'a'));
    // The expansion is 10 characters over the entry buffer size, so the save is refused, and the
    // earlier file must still hold its old bytes.
    EXPECT_EQ(keyword_list_save(keyword_table, folder / "keep.kwd"), -1);
    EXPECT_EQ(folder.read("keep.kwd"), "; old\r\n0\r\n");
    EXPECT_EQ(keyword_list_save(keyword_table, folder / "missing/keep.kwd"), -1);
}

}  // namespace
}  // namespace veldor

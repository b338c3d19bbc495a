/*
 * Checks that sort definitions survive a save and a load, and that old binary files fill the same
 * settings. The tests write a file into a temporary folder, load it through the fixture's helpers
 * and then look at the global settings. Because those settings are shared, a test that saves and
 * loads in one go resets the library in between. Binary files are built with V8File, whose calls
 * must follow the field order of the format.
 */
#include "sortmerge/sort_definition.h"

#include "console/screen.h"
#include "indexdata/file_primitives.h"
#include "indexdata/index_definition.h"
#include "indexdata/word_lists.h"
#include "sortmerge/collation_tables.h"
#include "sortmerge/sort_settings.h"
#include "library_fixture.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

// Both helpers check the result and that the loader closed the stream, so the tests need look only
// at the settings. A failed ASSERT in a helper leaves the helper, not the test that called it.
class SortDefinitionTest : public testing::LibraryTest {
protected:
    void load(const std::string& name)
    {
        plat::fs::Stream stream = plat::fs::fopen(folder / name, "rb");
        ASSERT_TRUE(stream);
        EXPECT_EQ(load_sort_definition(stream), 0);
        EXPECT_FALSE(stream.is_open());
    }
    void load_v8(std::string_view bytes)
    {
        folder.write("OLD.SRT", bytes);
        plat::fs::Stream stream = plat::fs::fopen(folder / "OLD.SRT", "rb");
        ASSERT_TRUE(stream);
        EXPECT_EQ(load_v8_sort_definition(stream), 0);
        EXPECT_FALSE(stream.is_open());
    }

    testing::TempFolder folder;
};

TEST_F(SortDefinitionTest, RowsAreTheFileOrder)
{
    const std::vector<std::string> keys = {
        "SORT_DEF", "SORT_DESCRIPTION", "SEE_POS", "FIRST", "LAST", "DRIVE", "CHAIN_FLAG",
        "PREP_FLAG", "WIGGLY_MOVE", "SORT_FLAG", "SORT_NUMBERS", "NUM_LENGTH", "RE_SORT",
        "SORT_ROMAN", "SORT_CODE_PAGE", "REPLACE_SOFT_COMMAS", "SOFT_COMMA_REPLACEMENT_TEXT",
        "SEE_ALSO_REPLACEMENT_TEXT", "HYPHEN_FIX", "WBW_TABLE", "LBL_TABLE",
        "FIRST_LETTER_TABLE"};
    // Must hold before the loop, which would otherwise index past the end of a shorter table.
    ASSERT_EQ(sort_options().size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(sort_options()[i].mnemonic, keys[i]);
}

// What was saved loads back to the same settings, and saving them again gives the same bytes.
TEST_F(SortDefinitionTest, SavedFileLoadsBackAndSavesToTheSameBytes)
{
    // The quotes show that a text with quotes inside it comes back whole.
    SORT_DESCRIPTION = "Chicago \"house\" style";
    FIRST = 'D';
    LAST = 'M';
    DRIVE = 'E';
    SEE_POS = 0;
    CHAIN_FLAG = 1;
    SORT_FLAG = 1;
    NUM_LENGTH = 4;
    RE_SORT = 0;
    SORT_CODE_PAGE = 437;
    SOFT_COMMA_REPLACEMENT_TEXT = "#";
    // Blanks at both ends and a byte above 127 must survive the text file.
    SEE_ALSO_REPLACEMENT_TEXT = " \x81zz ";
    HYPHEN_FIX = 1;
    WBW_TABLE[200] = 77;
    LBL_TABLE[31] = '#';
    FIRST_LETTER_TABLE[0xE9] = 'E';
    ASSERT_EQ(save_sort_definition(folder / "a.sr9"), 0);
    // Copies, because the reset below overwrites the tables themselves.
    const ByteTable wbw = WBW_TABLE;
    const ByteTable lbl = LBL_TABLE;
    const ByteTable first = FIRST_LETTER_TABLE;

    // Without this the settings would still hold the saved values, and the load would prove
    // nothing.
    reset_library_state();
    // The page the tables were saved under: they are loaded as they stand.
    code_page = 437;
    load("a.sr9");
    EXPECT_EQ(SORT_DESCRIPTION, "Chicago \"house\" style");
    EXPECT_EQ(FIRST, 'D');
    EXPECT_EQ(LAST, 'M');
    EXPECT_EQ(DRIVE, 'E');
    EXPECT_EQ(SEE_POS, 0);
    EXPECT_EQ(CHAIN_FLAG, 1);
    EXPECT_EQ(SORT_FLAG, 1);
    EXPECT_EQ(NUM_LENGTH, 4);
    EXPECT_EQ(RE_SORT, 0);
    EXPECT_EQ(SORT_CODE_PAGE, 437);
    EXPECT_EQ(SOFT_COMMA_REPLACEMENT_TEXT, "#");
    EXPECT_EQ(SEE_ALSO_REPLACEMENT_TEXT, " \x81zz ");
    EXPECT_EQ(HYPHEN_FIX, 1);
    EXPECT_EQ(WBW_TABLE, wbw);
    EXPECT_EQ(LBL_TABLE, lbl);
    EXPECT_EQ(FIRST_LETTER_TABLE, first);

    ASSERT_EQ(save_sort_definition(folder / "b.sr9"), 0);
    EXPECT_EQ(folder.read("b.sr9"), folder.read("a.sr9"));
    const std::string bytes = folder.read("a.sr9");
    EXPECT_TRUE(bytes.starts_with("; Chicago \"house\" style\r\n"));
    // Letters are stored as decimal numbers: 'D' is 68.
    EXPECT_NE(bytes.find("\r\nFIRST                               68 "), std::string::npos);
    EXPECT_NE(bytes.find(";Saves the tranlsation table wbw\r\n"), std::string::npos);
    EXPECT_NE(bytes.find(";Text to replace \"See also\"\r\n"), std::string::npos);
}

TEST_F(SortDefinitionTest, NumbersOutsideTheirLimitsTakeTheDefault)
{
    struct Case {
        std::string line;
        std::int16_t* variable;
        int expected;
    };
    // The limits themselves are allowed, so NUM_LENGTH 2 stands. A rejected number takes the row's
    // default, not the start value: NUM_LENGTH 12 gives 6 although the setting starts at 10, and
    // RE_SORT 2 gives 0 although it starts at 1.
    const Case cases[] = {
        {"FIRST 66", &FIRST, 'B'},
        {"LAST 88", &LAST, 'X'},
        {"FIRST 12", &FIRST, 'A'},
        {"LAST 91", &LAST, 'Z'},
        {"NUM_LENGTH 12", &NUM_LENGTH, 6},
        {"NUM_LENGTH 2", &NUM_LENGTH, 2},
        {"SORT_CODE_PAGE 2001", &SORT_CODE_PAGE, 850},
        {"RE_SORT 2", &RE_SORT, 0},
    };
    for (const Case& c : cases) {
        reset_library_state();
        folder.write("c.sr9", "; case\r\n" + c.line + "\r\n");
        load("c.sr9");
        EXPECT_EQ(*c.variable, c.expected) << c.line;
        // The file has no SORT_DESCRIPTION row, so the text can come only from the first line.
        EXPECT_EQ(SORT_DESCRIPTION, "case");
    }
    // 65 is below the row's lower limit of 67, so the default 67, 'C', is taken.
    folder.write("d.sr9", "; drive\r\nDRIVE 65\r\n");
    load("d.sr9");
    EXPECT_EQ(DRIVE, 'C');
}

// A table whose entry 0 is not 0 would let key comparisons run past the key.
TEST_F(SortDefinitionTest, LoadedTablesEndEveryKey)
{
    WBW_TABLE[0] = 5;
    ASSERT_EQ(save_sort_definition(folder / "bad.sr9"), 0);
    // Puts a good table back, so the load has to bring in the 5 and correct it.
    reset_library_state();
    load("bad.sr9");
    EXPECT_EQ(WBW_TABLE[0], 0);
}

// The old binary form, built field by field.
class V8File {
public:
    // Two bytes, low byte first. A negative value keeps its bit pattern, so -1 can be written as a
    // count.
    V8File& i16(int value)
    {
        char b[2];
        store_le(b, static_cast<std::int16_t>(value));
        bytes.append(b, 2);
        return *this;
    }
    V8File& u8(int value)
    {
        bytes += static_cast<char>(value);
        return *this;
    }
    // A 16-bit length and then the bytes, with no terminator.
    V8File& text(std::string_view t)
    {
        i16(static_cast<int>(t.size()));
        bytes += t;
        return *this;
    }
    // Different fills tell the tables apart after a load. Tests look at entry 1, since entry 0 is
    // not the fill.
    V8File& table(std::uint8_t fill)
    {
        bytes.append(256, static_cast<char>(fill));
        // After the append, size() - 256 is the first byte of the new table: its entry 0, which
        // ends keys.
        bytes[bytes.size() - 256] = 0;
        return *this;
    }
    std::string bytes;
};

// Fields 3 to 20 of both layouts.
V8File& common_fields(V8File& f)
{
    // In order: SEE_POS, LAST, DRIVE, CHAIN_FLAG, PREP_FLAG, WIGGLY_MOVE, SORT_FLAG, SORT_NUMBERS,
    // NUM_LENGTH, RE_SORT.
    f.i16(0).i16('T').u8('C').i16(1).i16(0).i16(1).i16(1).i16(0).i16(8).i16(0);
    f.table(40).table(41);
    f.i16(1).i16(4);  // two ignored words, five changed-word strings
    // Words and replacements alternate, so the odd fifth string is a word with no replacement.
    f.text("Mc").text("Mac").text("Dr ").text("Doctor ").text("dangling");
    f.text(" upon ").text(" via ");
    // FIRST and SORT_ROMAN come after the lists, far from LAST.
    return f.i16('C').i16(1);
}

TEST_F(SortDefinitionTest, FullV8FileSetsEverySetting)
{
    keyword_list_create(changed_words, KEYWORD_LIST_CHANGED_WORDS);
    // Clashes with the file's "Mc" to "Mac", to show that loading adds to the list and an entry
    // already there wins.
    keyword_list_add(changed_words, "Mc", "Mack");
    ignored_words_create(ignored_words);
    V8File f;
    // The version text in front marks the newer layout, where the description comes next.
    f.text("5.00 sort definition").text("old house style");
    common_fields(f).table(42).i16(437).i16(1).text("=").text(" AAA ").i16(1);
    load_v8(f.bytes);

    EXPECT_EQ(SORT_DESCRIPTION, "old house style");
    EXPECT_EQ(SEE_POS, 0);
    EXPECT_EQ(LAST, 'T');
    EXPECT_EQ(CHAIN_FLAG, 1);
    EXPECT_EQ(PREP_FLAG, 0);
    EXPECT_EQ(WIGGLY_MOVE, 1);
    EXPECT_EQ(SORT_FLAG, 1);
    EXPECT_EQ(SORT_NUMBERS, 0);
    EXPECT_EQ(NUM_LENGTH, 8);
    EXPECT_EQ(RE_SORT, 0);
    EXPECT_EQ(WBW_TABLE[1], 40);
    EXPECT_EQ(LBL_TABLE[1], 41);
    EXPECT_EQ(FIRST_LETTER_TABLE[1], 42);
    EXPECT_EQ(FIRST, 'C');
    EXPECT_EQ(SORT_ROMAN, 1);
    EXPECT_EQ(SORT_CODE_PAGE, 437);
    EXPECT_EQ(REPLACE_SOFT_COMMAS, 1);
    EXPECT_EQ(SOFT_COMMA_REPLACEMENT_TEXT, "=");
    EXPECT_EQ(SEE_ALSO_REPLACEMENT_TEXT, " AAA ");
    EXPECT_EQ(HYPHEN_FIX, 1);
    // "Mc" was there already; the word without a replacement is dropped.
    ASSERT_EQ(keyword_list_count(changed_words), 2);
    EXPECT_EQ(*keyword_list_expansion(changed_words, 1), "Mack");
    EXPECT_EQ(*keyword_list_key(changed_words, 2), "Dr ");
    EXPECT_EQ(*keyword_list_expansion(changed_words, 2), "Doctor ");
    ASSERT_EQ(ignored_words_count(ignored_words), 2);
    EXPECT_EQ(ignored_words_get(ignored_words, 2), " via ");
}

TEST_F(SortDefinitionTest, OlderV8LayoutHasItsDescriptionLater)
{
    V8File f;
    // With no version text the file starts with SEE_POS, and the description follows SORT_ROMAN.
    common_fields(f).text("older style").table(43);
    load_v8(f.bytes);
    EXPECT_EQ(SORT_DESCRIPTION, "older style");
    EXPECT_EQ(LAST, 'T');
    EXPECT_EQ(FIRST, 'C');
    EXPECT_EQ(FIRST_LETTER_TABLE[1], 43);
    // The file ended before these: they keep their values.
    EXPECT_EQ(SORT_CODE_PAGE, 850);
    EXPECT_EQ(SEE_ALSO_REPLACEMENT_TEXT, " ZZZ ");
    EXPECT_EQ(HYPHEN_FIX, 0);
}

TEST_F(SortDefinitionTest, V8FileEndingEarlyLeavesTheRest)
{
    V8File f;
    f.text("5.00 sort definition").text("short").i16(0).i16('M').u8('C');
    // The low byte alone would read as 1, so the 0 expected below shows that half a number is not
    // used.
    f.bytes += '\x01';  // half of CHAIN_FLAG
    code_page = 437;  // the page of the tables the library starts with
    load_v8(f.bytes);
    EXPECT_EQ(SORT_DESCRIPTION, "short");
    EXPECT_EQ(LAST, 'M');
    EXPECT_EQ(CHAIN_FLAG, 0);
    EXPECT_EQ(NUM_LENGTH, 10);
    EXPECT_EQ(WBW_TABLE, initial_wbw_table());
}

// Texts are cut to their settings' sizes; numbers outside the menus' limits take the default.
TEST_F(SortDefinitionTest, V8TextsAreCutAndNumbersKeptInRange)
{
    V8File f;
    // 400 characters are cut to 254, the buffer size of 255 less its terminator. The rest must
    // still be skipped, or the numbers after it would be read out of the text.
    f.text("5.00 sort definition").text(std::string(400, 'd'));
    // SEE_POS 7, LAST 200 and NUM_LENGTH 40 are all outside their limits.
    f.i16(7).i16(200).u8('C').i16(0).i16(0).i16(0).i16(0).i16(0).i16(40).i16(0);
    // Counts are stored less one, so -1 twice means two empty lists and FIRST, here 3, follows at
    // once.
    f.table(40).table(41).i16(-1).i16(-1).i16(3).i16(0).table(42).i16(850).i16(0);
    f.text(std::string(100, 's')).text(std::string(3003, 'a')).i16(0);
    load_v8(f.bytes);
    EXPECT_EQ(SORT_DESCRIPTION, std::string(254, 'd'));
    EXPECT_EQ(SEE_POS, 0);
    EXPECT_EQ(LAST, 'Z');
    EXPECT_EQ(NUM_LENGTH, 6);
    EXPECT_EQ(FIRST, 'A');
    EXPECT_EQ(SOFT_COMMA_REPLACEMENT_TEXT, std::string(79, 's'));
    EXPECT_EQ(SEE_ALSO_REPLACEMENT_TEXT, std::string(79, 'a'));
}

TEST_F(SortDefinitionTest, UnusableV8DriveBecomesTheIndexDrive)
{
    index_path = "/books/Index";
    V8File f;
    // 'D' counts as unusable here, so the first character of index_path takes its place, even
    // though the file ends right after this byte.
    f.text("5.00 sort definition").text("x").i16(1).i16('Z').u8('D');
    load_v8(f.bytes);
    EXPECT_EQ(DRIVE, '/');
}

}  // namespace
}  // namespace veldor

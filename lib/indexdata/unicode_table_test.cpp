/*
 * Tests the replacement-code table: building it from an array, adding a code, saving and loading
 * its text file, listing it as HTML and choosing a table at start-up. Nearly all of it works on
 * the program-wide unicode_table and its description, so the fixture resets that state around each
 * test. Files go into a temporary folder. Results are checked both as rows of the table and
 * through the conversions between codes and Unicode, which shows whether a table is really in use.
 */
#include "indexdata/unicode_table.h"

#include "console/screen.h"
#include "indexdata/library_variant.h"
#include "temp_folder.h"
#include "unicode_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

using namespace std::string_literals;
using testing::Row;
using testing::rows_of;

// The table, its description and the choice of codes are globals, so they are reset both before
// and after a test. Without that, a table loaded by one test would change the conversions of the
// next.
class UnicodeTableTest : public ::testing::Test {
protected:
    UnicodeTableTest()
    {
        reset_unicode_codes();
        library_variant = LibraryVariant::standard;
        code_page = 850;
    }
    ~UnicodeTableTest() override { reset_unicode_codes(); }

    // Loads `bytes` as a table file into unicode_table.
    std::vector<Row> load(const std::string& bytes)
    {
        // A second load in the same test overwrites this file, so the rows returned belong to the
        // latest bytes.
        folder.write("table.uni", bytes);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns rows.
        EXPECT_EQ(load_unicode_table_file(folder / "table.uni"), 0);
        return rows_of(unicode_table.records);
    }

    testing::TempFolder folder;
};

TEST_F(UnicodeTableTest, BuildCopiesThroughTheEndRecord)
{
    // The row behind "end" must not be copied. The count of 3 includes the end record itself.
    const UnicodeCode codes[] = {{"a{[q]}", 0x100}, {"b{[q]}", 0x101}, {"end", 0}, {"c{[q]}", 2}};
    EXPECT_EQ(unicode_table_build(unicode_table, codes), 0);
    EXPECT_EQ(unicode_table.count(), 3);
    EXPECT_EQ(rows_of(unicode_table.records),
              (std::vector<Row>{{"a{[q]}", 0x100}, {"b{[q]}", 0x101}, {"end", 0}}));
    // The table owns its texts.
    EXPECT_NE(unicode_table.records[0].code, codes[0].code);

    // Rebuilt from its own records.
    unicode_table_build(unicode_table, unicode_table.records);
    // Here the source was the table's own storage, so a build must not release the old records
    // before it has copied them.
    EXPECT_EQ(rows_of(unicode_table.records),
              (std::vector<Row>{{"a{[q]}", 0x100}, {"b{[q]}", 0x101}, {"end", 0}}));

    // An array without an end record gets one added, so a built table is always closed by a zero
    // value.
    const UnicodeCode unended[] = {{"x{[q]}", 0x200}};
    unicode_table_build(unicode_table, unended);
    EXPECT_EQ(rows_of(unicode_table.records), (std::vector<Row>{{"x{[q]}", 0x200}, {"end", 0}}));
}

TEST_F(UnicodeTableTest, AddInsertsBeforeTheEndRecord)
{
    unicode_table_build(unicode_table, standard_unicode_codes);
    // Until this call the conversions use the built-in codes, and the code added below would not
    // reach them.
    use_unicode_table_codes();
    const auto records = unicode_table_add(unicode_table, "Z{[4e00]}", 0x4E00);
    // The standard codes already close with an end record, so adding one code gives exactly one
    // more row. This must hold before last(2) is taken, which needs at least two records.
    ASSERT_EQ(records.size(), standard_unicode_codes.size() + 1);
    EXPECT_EQ(rows_of(records.last(2)), (std::vector<Row>{{"Z{[4e00]}", 0x4E00}, {"end", 0}}));
    EXPECT_EQ(unicode_table_has_code(unicode_table, "Z{[4e00]}"), 1);
    // The end record is found like any other code.
    EXPECT_EQ(unicode_table_has_code(unicode_table, "end"), 1);
    EXPECT_EQ(unicode_table_has_code(unicode_table, "Z{[4e01]}"), 0);
    // The conversions see the new code at once.
    EXPECT_EQ(codes_to_unicode("Z{[4e00]}", 850), u"\u4e00");
    std::string out;
    unicode_to_codes(u"\u4e00", out, nullptr, 100, nullptr);
    EXPECT_EQ(out, "Z{[4e00]}");

    // Adding to a table that was never built must create the end record too, which gives two rows
    // from one call.
    UnicodeTable empty;
    unicode_table_add(empty, "q{[q]}", 0x300);
    EXPECT_EQ(rows_of(empty.records), (std::vector<Row>{{"q{[q]}", 0x300}, {"end", 0}}));
}

TEST_F(UnicodeTableTest, SaveWritesTheTableFileAndLoadReadsItBack)
{
    const UnicodeCode codes[] = {{"s{[v]}", 0x161}, {"{[x]}", 0x4E00}, {"end", 0}};
    unicode_table_build(unicode_table, codes);
    unicode_table_description = "My codes";
    ASSERT_EQ(unicode_table_save(unicode_table, folder / "mine.uni"), 0);
    // Values are written as lower-case hex without padding, then two tabs and the code. The end
    // record is written as a line of its own, 0x0.
    EXPECT_EQ(folder.read("mine.uni"),
              "; My codes\r\n0x161\t\ts{[v]}\r\n0x4e00\t\t{[x]}\r\n0x0\t\tend\r\n");

    // Clears the table and its description, so that what is checked next can only have come from
    // the file.
    reset_unicode_codes();
    EXPECT_EQ(unicode_table_description, "Default Unicode Table");
    ASSERT_EQ(load_unicode_table_file(folder / "mine.uni"), 0);
    EXPECT_EQ(unicode_table_description, "My codes");
    EXPECT_EQ(rows_of(unicode_table.records),
              (std::vector<Row>{{"s{[v]}", 0x161}, {"{[x]}", 0x4E00}, {"end", 0}}));
    // Loading a file switches the conversions to the table by itself; use_unicode_table_codes is
    // not called here.
    EXPECT_TRUE(unicode_codes_in_table);
    EXPECT_EQ(codes_to_unicode("{[x]}", 850), u"\u4e00");
}

// Loading strips one leading "; " and saving puts one on only where the description does not start
// with it. So "; ; Twice" is held as "; Twice" and saved unchanged, while "Plain title" gains the
// prefix. A description is cut to 255 characters, not counting the prefix.
TEST_F(UnicodeTableTest, DescriptionKeepsOneLeadingSemicolon)
{
    struct Case {
        std::string first_line;
        std::string description;
        std::string saved_line;
    };
    const std::vector<Case> cases = {
        {"; Greek extras", "Greek extras", "; Greek extras"},
        {"Plain title", "Plain title", "; Plain title"},
        {"; ; Twice", "; Twice", "; Twice"},
        {"; " + std::string(300, 'd'), std::string(255, 'd'), "; " + std::string(255, 'd')},
    };
    for (const Case& c : cases) {
        // The end record keeps the table from being empty, which the save below would refuse.
        load(c.first_line + "\r\n0x0\t\tend\r\n");
        EXPECT_EQ(unicode_table_description, c.description);
        ASSERT_EQ(unicode_table_save(unicode_table, folder / "out.uni"), 0);
        EXPECT_EQ(folder.read("out.uni"), c.saved_line + "\r\n0x0\t\tend\r\n");
    }
}

// A value of zero ends the reading and its record keeps its own text, as "fin" shows; a file
// without one gets "end". Lines that give no usable record are passed over and reading goes on
// after them.
TEST_F(UnicodeTableTest, LoadReadsRecordsUntilTheValueZero)
{
    struct Case {
        const char* what;
        std::string file;
        std::vector<Row> rows;
    };
    // In the first case "  17e z{[v]} " shows that leading blanks and a missing 0x are accepted,
    // while the blank behind the code stays part of it. 0x10000 is one above the largest 16-bit
    // value, so its line is dropped. In the NUL case even the 0x0 line is dropped and does not end
    // the table, so the 0x10d line behind it is still read. That literal needs its s suffix, or
    // the string would stop at the first NUL.
    const std::vector<Case> cases = {
        {"comments and number forms",
         "; d\r\n; a comment\r\n0x161\t\ts{[v]}\r\n  17e z{[v]} \r\n0X10D\tc{[v]}\r\n0x0\t\tend\r\n",
         {{"s{[v]}", 0x161}, {"z{[v]} ", 0x17E}, {"c{[v]}", 0x10D}, {"end", 0}}},
        {"no end record", "; d\r\n0x161\t\ts{[v]}\r\n", {{"s{[v]}", 0x161}, {"end", 0}}},
        {"last line cut short", "; d\r\n0x161\t\ts{[v]}\r\n0x17e\t\tz{[v]}",
         {{"s{[v]}", 0x161}, {"z{[v]}", 0x17E}, {"end", 0}}},
        {"lines after the end", "; d\r\n0x0\t\tfin\r\n0x161\t\ts{[v]}\r\n", {{"fin", 0}}},
        {"lines without a number, a code or room in 16 bits",
         "; d\r\n\r\nnone here\r\n0x161\r\n0x10000\t\tbig\r\n0x17e\t\tz{[v]}\r\n",
         {{"z{[v]}", 0x17E}, {"end", 0}}},
        {"codes holding NUL",
         "; d\r\n0x161\t\ts\0{[v]}\r\n0x17e\t\t\0\r\n0x0\t\te\0nd\r\n0x10d\t\tc{[v]}\r\n"s,
         {{"c{[v]}", 0x10D}, {"end", 0}}},
        {"description only", "; d", {{"end", 0}}},
        {"empty file", "", {{"end", 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(load(c.file), c.rows) << c.what;
}

TEST_F(UnicodeTableTest, LoadPassesOverTheRestOfAnOverlongLine)
{
    const std::string long_code(4000, 'q');
    const auto rows = load("; d\r\n0x161\t\t" + long_code + "\r\n0x17e\t\tz{[v]}\r\n");
    // Three rows are the cut code, the next line's code and the end record. If the rest of the
    // long line were read as a new line, it could upset the rows behind it.
    ASSERT_EQ(rows.size(), 3u);
    // The 7 is the length of "0x161\t\t", which takes its share of the line before the code
    // begins.
    EXPECT_EQ(rows[0].code, std::string(UNICODE_LINE_LIMIT - 1 - 7, 'q'));
    EXPECT_EQ(rows[1], (Row{"z{[v]}", 0x17E}));
}

TEST_F(UnicodeTableTest, ALongCodeIsCutToWhatItsSavedLineCanCarry)
{
    // Written shorter than the table writes it, the line would hold more of the code than a
    // saved line can.
    const auto rows = load("; d\r\n161 " + std::string(4000, 'q') + "\r\nfffe " +
                           std::string(4000, 'r') + "\r\n");
    // "161 " takes 4 characters where the saved form takes 7, so the line read has room for three
    // more letters than a saved line. The code is cut by the longer form.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].code, std::string(UNICODE_LINE_LIMIT - 1 - 7, 'q'));  // "0x161\t\t"
    EXPECT_EQ(rows[1].code, std::string(UNICODE_LINE_LIMIT - 1 - 8, 'r'));  // "0xfffe\t\t"
    ASSERT_EQ(unicode_table_save(unicode_table, folder / "out.uni"), 0);
    // Saving and loading again must give the same rows, so nothing more may be cut on the second
    // pass.
    EXPECT_EQ(load(folder.read("out.uni")), rows);
}

TEST_F(UnicodeTableTest, SaveRefusesAnEmptyTableOrAnUnwritablePath)
{
    // The fixture leaves the table without records. The save must fail before it creates the file,
    // or an empty one would be left behind.
    EXPECT_EQ(unicode_table_save(unicode_table, folder / "empty.uni"), -1);
    EXPECT_FALSE(plat::fs::exists(folder / "empty.uni"));
    unicode_table_build(unicode_table, standard_unicode_codes);
    // The folder "missing" was never made, so this save fails on the path and not on the table.
    EXPECT_EQ(unicode_table_save(unicode_table, folder / "missing/x.uni"), -1);
}

// The character is given in decimal and the value in four hex digits: 0x161 is 353. The code
// column is filled with tabs by length, two behind the 6 characters of "s{[v]}" and one behind the
// 12 of "[epsilonton]". The end record shows the digit 0, character 48, in place of a NUL.
TEST_F(UnicodeTableTest, HtmlListShowsEveryRecordWithItsName)
{
    const UnicodeCode codes[] = {{"s{[v]}", 0x161}, {"[epsilonton]", 0x3AD}, {"end", 0}};
    unicode_table_build(unicode_table, codes);
    ASSERT_EQ(unicode_table_html(unicode_table, folder / "list.htm"), 0);
    const std::string html = folder.read("list.htm");
    EXPECT_TRUE(html.starts_with("<html><head>\r\n"));
    EXPECT_NE(html.find("<title>Unicode replacemnt text</title>\r\n"), std::string::npos);
    EXPECT_NE(html.find("Text\t\tCharacter\tValue (hex)\tDescription\r\n"
                        "s{[v]}\t\t&#353;\t\t0x0161\t\tLATIN SMALL LETTER S WITH CARON\r\n"
                        "[epsilonton]\t&#941;\t\t0x03ad\t\tGREEK SMALL LETTER EPSILON WITH TONOS\r\n"
                        "end\t\t&#48;\t\t0x0000\t\t0 = End\r\n"
                        "</font></pre></body></html>\r\n"),
              std::string::npos);
}

TEST_F(UnicodeTableTest, StartUpLoadsTheDefaultTableOrTheSharedOne)
{
    // Each file defines just one of the two words, so converting "onetwo" shows which table is in
    // use: the word that stays as text belongs to the other file.
    folder.write("default9.uni", "; mine\r\n0x4e00\t\tone\r\n0x0\t\tend\r\n");
    folder.write("unicode.ini", "; shared\r\n0x4e01\t\ttwo\r\n0x0\t\tend\r\n");
    const std::string dir = folder.path().string();

    // The editing program reads "default9.uni", never "unicode.ini".
    start_unicode_table(dir);
    EXPECT_EQ(unicode_table_description, "mine");
    EXPECT_EQ(codes_to_unicode("onetwo", 850), u"\u4e00two");

    // The other programs read "unicode.ini".
    reset_unicode_codes();
    start_shared_unicode_table(dir);
    EXPECT_EQ(unicode_table_description, "shared");
    EXPECT_EQ(codes_to_unicode("onetwo", 850), u"one\u4e01");

    // Leaving the index hands the editing program's table over.
    reset_unicode_codes();
    start_unicode_table(dir);
    // This replaces the "shared" table written above, so after the reset the other programs
    // convert "one" and no longer "two".
    ASSERT_EQ(save_shared_unicode_table(dir), 0);
    reset_unicode_codes();
    start_shared_unicode_table(dir);
    EXPECT_EQ(codes_to_unicode("onetwo", 850), u"\u4e00two");
}

// The two start-ups fall back differently. The editing program copies the built-in codes into the
// table, where they can be changed; the shared one leaves the table empty and the conversions use
// the built-in codes directly.
TEST_F(UnicodeTableTest, StartUpWithoutFilesUsesTheBuiltInCodes)
{
    const std::string dir = folder.path().string();
    start_unicode_table(dir);
    EXPECT_TRUE(unicode_codes_in_table);
    EXPECT_EQ(unicode_table.count(), static_cast<int>(standard_unicode_codes.size()));
    EXPECT_EQ(codes_to_unicode("s{[v]}", 850), u"\u0161");

    reset_unicode_codes();
    start_shared_unicode_table(dir);
    EXPECT_FALSE(unicode_codes_in_table);
    EXPECT_EQ(unicode_table.count(), 0);
    EXPECT_EQ(codes_to_unicode("s{[v]}", 850), u"\u0161");
}

TEST_F(UnicodeTableTest, ATableWithoutRecordsConvertsNothing)
{
    // Once the table is in use there is no falling back to the built-in codes: with no records,
    // text passes through unchanged and a lookup gives nullptr.
    use_unicode_table_codes();
    EXPECT_EQ(codes_to_unicode("s{[v]}", 850), u"s{[v]}");
    EXPECT_EQ(unicode_code_text(-0x161), nullptr);
}

}  // namespace
}  // namespace veldor

/*
 * Tests that turn the layout options into quick setup text and back. They set options directly or
 * load a small file, then compare lines of the text or the whole set of options as layout_values
 * gives it, so that a change to an option the line did not name shows up too. The options and
 * qsu_description are globals shared by the tests, which is why the fixture resets the options
 * before and after each one. parse_number is tested by itself, without a file.
 */
#include "options/quick_setup_file.h"

#include "options/layout_options.h"

#include "indexdata/index_definition.h"
#include "layout_values.h"
#include "library_fixture.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::change_every_option;
using testing::layout_values;

class QuickSetupFileTest : public testing::LibraryTest {
protected:
    QuickSetupFileTest() { reset_layout_options(); }
    ~QuickSetupFileTest() override
    {
        reset_layout_options();
        qsu_description = "unknown description";
    }

    // Passes `text` through a real file, opened in binary so that CR LF reaches the loader as
    // written. A failed open ends this helper but not the test that called it.
    void load(std::string_view text)
    {
        folder_.write("in.qsu", text);
        plat::fs::Stream stream = plat::fs::fopen(folder_ / "in.qsu", "rb");
        ASSERT_TRUE(stream);
        load_qsu_file(stream);
    }

    testing::TempFolder folder_;
};

// getline drops the LF and also returns a last line that has none: "a\nb" and "a\nb\n" both give
// two lines.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Compares whole lines, so the padding at a line's end counts.
bool has_line(const std::string& text, const std::string& line)
{
    const auto lines = lines_of(text);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(QuickSetupFileTest, WrittenLinesKeepTheirColumns)
{
    qsu_description = "Plain text";
    CUSTOM[3][150] = "iii";
    // The count is one past the highest row used, just as loading row 150 leaves it at 151.
    custom_counts[3] = 151;
    MAPPING[1].count = 1;
    MAPPING[1].numbers[0] = 123456789;
    MAPPING[1].texts[0] = "x";
    const std::string text = quick_setup_text();
    const auto lines = lines_of(text);
    // Ends the test before the fixed indexes below could run past a text that is too short.
    ASSERT_GT(lines.size(), 16u);
    EXPECT_EQ(lines[0], "; Plain text");
    EXPECT_EQ(lines[9], "; in strings should be entered as \\034 or \\\"");
    EXPECT_EQ(lines[14], ";");
    // These lines may stand anywhere in the text, but their spacing must match. Escapes are three
    // decimal digits: \013\010 is CR LF, 13 and 10.
    for (const std::string& line : {
             std::string("LAY_DESC             \"Default\"             ;Description of contents of QSU file"),
             std::string("RUNSEP               \"; \"                  ;Separator for run-on subheadings"),
             std::string("LNFD                 \"\\013\\010\"            ;line feed characters for printer"),
             std::string("PAGE_LENGTH          66                    ;Number of lines per page"),
             std::string("FILLER               32                    ;character value to fill right justification"),
             std::string("BETWEEN_HEADER_LETTERS_TEXT \"\"                    ;Text between duplicate header letters "),
             std::string("IND_TABLE            ;Table of indentations"),
             std::string("IND_TABLE      1  \" - \"                "),
             std::string("SPLIT_TABLE    17 \"\"                   "),
             std::string("; 0-8 for the text before each split"),
             std::string("ENTRY_PAGE_TABLE 39 \"\"                   "),
             std::string("INS_HEAD_PUNCT 19 \", \"                 "),
             std::string("CUSTOM         3  150 \"iii\"                "),
             std::string("MAPPING        1  0  123456789   \"x\"                  "),
             std::string("SPLIT_SIZE     8  0  "),
             std::string("TRAN_SPLIT     0  9  "),
         })
        EXPECT_TRUE(has_line(text, line)) << line;
    // Equal counts mean the last line ends in LF too; without it there would be one line more than
    // there are LFs.
    EXPECT_EQ(lines_of(text).size(),
              static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
}

TEST_F(QuickSetupFileTest, SavedFileHasCrLfLinesAndLoadsBackEveryOption)
{
    change_every_option();
    PRINT_GROUP = 1;
    // The quote and the control character have to survive being written inside a quoted string.
    SELECT_PATTERN = "pat\"tern\x01";
    qsu_description = "everything";
    const auto saved = layout_values();
    const std::string text = quick_setup_text();
    ASSERT_EQ(save_qsu_file(folder_ / "all.qsu"), 0);
    // Binary, since text mode on Windows would turn CR LF back into LF and hide what was written.
    std::ifstream in(folder_ / "all.qsu", std::ios::binary);
    const std::string on_disk((std::istreambuf_iterator<char>(in)), {});
    std::string crlf;
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(on_disk, crlf);

    // Moves the options off the saved values, so that the match below has to come from the file.
    reset_layout_options();
    SELECT_PATTERN = "";
    qsu_description = "";
    plat::fs::Stream stream = plat::fs::fopen(folder_ / "all.qsu", "rb");
    ASSERT_TRUE(stream);
    load_qsu_file(stream);
    EXPECT_EQ(layout_values(), saved);
    EXPECT_EQ(qsu_description, "everything");
    EXPECT_EQ(quick_setup_text(), text);
}

// Each case loads one line over fresh options and compares all of them: the row of `mnemonic` must
// hold `expected`, and the other rows must be as they were.
TEST_F(QuickSetupFileTest, EachLineChangesOnlyWhatItNames)
{
    struct Case {
        std::string line;
        std::string_view mnemonic;
        std::vector<std::string> expected;  // the row's values afterwards; empty: unchanged
    };
    // Builds a table's values with one row set: with(9, 3, "7", "0") is nine rows of "0" but for
    // "7" in row 3.
    auto with = [](std::size_t size, std::size_t at, std::string value, std::string fill) {
        std::vector<std::string> rows(size, fill);
        rows[at] = std::move(value);
        return rows;
    };
    // CUSTOM's values are ten counts, each followed by that many texts. Loading row 150 of table 3
    // raises its count to 151, so 150 empty texts come before "iii" and the other nine tables stay
    // at "0".
    std::vector<std::string> custom = {"0", "0", "0", "151"};
    for (int i = 0; i < 150; ++i)
        custom.push_back("");
    custom.push_back("iii");
    for (int t = 4; t < 10; ++t)
        custom.push_back("0");
    // Many cases sit on both sides of a limit: HEAD_PUNCT takes nine characters and refuses ten,
    // ENTRY_PAGE_TABLE takes row 39 and refuses 40. A refused line leaves the old value, while
    // PAGE_LENGTH 99999 is cut to 32767.
    const Case cases[] = {
        {"LNFD \"\\013\\010\"", "LNFD", {"\r\n"}},
        {"FILLER 46 ;full stop", "FILLER", {"46"}},
        {"CUSTOM 3 150 \"iii\"", "CUSTOM", custom},
        {"RUNSEP \"0123456789\"", "RUNSEP", {}},
        {"RUNSEP \"; \"", "RUNSEP", {"; "}},
        {"PAGE_LENGTH x66", "PAGE_LENGTH", {}},
        {"PAGE_LENGTH 9999", "PAGE_LENGTH", {"9999"}},
        {"PAGE_LENGTH 99999", "PAGE_LENGTH", {"32767"}},
        // Numbers are kept as read, whatever the menus allow, and change nothing else.
        {"PAGE_LENGTH 12", "PAGE_LENGTH", {"12"}},
        {"RMPN 70", "RMPN", {"70"}},
        {"RIGHT_MARGIN 100", "RIGHT_MARGIN", {"100"}},
        {"LEFT_MARGIN 70", "LEFT_MARGIN", {"70"}},
        {"TOP_MARGIN 70", "TOP_MARGIN", {"70"}},
        {"PN_GAP 5", "PN_GAP", {"5"}},
        {"TWO_COLUMN 2", "TWO_COLUMN", {"2"}},
        // But a number that picks a row of a table keeps to its menu's limits, and a line
        // takes at least one line.
        {"NO_HEAD 25", "NO_HEAD", {"20"}},
        {"RUNON_LEVEL 15", "RUNON_LEVEL", {"9"}},
        {"LINE_SPACE 0", "LINE_SPACE", {"1"}},
        {"PAGE_LENGTH ;66", "PAGE_LENGTH", {}},
        {"PAGE_LENGTH", "PAGE_LENGTH", {}},
        {"page_length 40", "PAGE_LENGTH", {}},
        {"ENTRY_PAGE_TABLE 39 \"e\"", "ENTRY_PAGE_TABLE", with(40, 39, "e", "")},
        {"ENTRY_PAGE_TABLE 40 \"e\"", "ENTRY_PAGE_TABLE", {}},
        {"HEAD_PUNCT 19 \"123456789\"", "HEAD_PUNCT", with(20, 19, "123456789", "")},
        {"HEAD_PUNCT 19 \"1234567890\"", "HEAD_PUNCT", {}},
        {"HEAD_PUNCT 19", "HEAD_PUNCT", {}},
        {"SPLIT_SIZE 3 7", "SPLIT_SIZE", with(9, 3, "7", "0")},
        {"SPLIT_SIZE 3 11", "SPLIT_SIZE", {}},
        {"SPLIT_SIZE 9 1", "SPLIT_SIZE", {}},
        {"MAPPING 2 5 1234 \"x\"", "MAPPING", {"0", "0", "6", "0", "0", "0", "0", "0", "0", "0"}},
        {"MAPPING 2 5 1234", "MAPPING", {}},
        {"NEW_LETTER_PUNCT \"" + std::string(200, 'n') + "\"", "NEW_LETTER_PUNCT",
         {std::string(200, 'n')}},
    };
    for (const Case& c : cases) {
        reset_layout_options();
        // The LNFD case loads CR LF, which the option holds by default, so another value is needed
        // first to make the change visible. It must be set before `before` is taken.
        LNFD = "lf";
        const auto before = layout_values();
        // The first line is used up as the description, so the tested line has to come second.
        load("; described\r\n" + c.line + "\r\n");
        auto expected = before;
        // The option's index also picks its row in layout_values; a negative one must stop here,
        // before the cast makes it a huge index.
        const int row = find_layout_option(c.mnemonic);
        ASSERT_GE(row, 0) << c.mnemonic;
        if (!c.expected.empty())
            expected[static_cast<std::size_t>(row)] = c.expected;
        EXPECT_EQ(layout_values(), expected) << c.line;
        EXPECT_EQ(qsu_description, "described");
    }
    // For MAPPING the compared values hold just the ten counts, so the number and text of the
    // entry are checked directly.
    load("; m\r\nMAPPING 2 5 1234 \"x\"\r\n");
    EXPECT_EQ(MAPPING[2].numbers[5], 1234);
    EXPECT_EQ(MAPPING[2].texts[5], "x");
}

// Without a leading "; " the whole first line becomes the description, even if it reads like an
// option. PAGE_LENGTH therefore keeps its default 66, while the second line is obeyed.
TEST_F(QuickSetupFileTest, FirstLineIsNeverAnOption)
{
    load("PAGE_LENGTH 40\r\nLINE_GAP 3\r\n");
    EXPECT_EQ(qsu_description, "PAGE_LENGTH 40");
    EXPECT_EQ(PAGE_LENGTH, 66);
    EXPECT_EQ(LINE_GAP, 3);
}

TEST_F(QuickSetupFileTest, FileThatCannotBeCreatedIsReported)
{
    // The folder does not exist, and a failed save must not create it.
    EXPECT_EQ(save_qsu_file(folder_ / "missing/x.qsu"), -1);
    EXPECT_FALSE(plat::fs::exists(folder_ / "missing"));
}

TEST(ParseNumber, ReadsLeadingDigitsAndPassesTheCharacterBehind)
{
    struct Case {
        std::string_view text;
        std::optional<std::int32_t> number;
        std::string_view rest;
    };
    // "5x9" shows that the one character passed over need not be a space, and "-3" that nothing is
    // consumed when there is no number. Too large a number ends at 2147483647 with all its digits
    // consumed.
    for (const Case& c : {Case{"12 34", 12, "34"}, Case{"7", 7, ""}, Case{"5x9", 5, "9"},
                          Case{"-3", std::nullopt, "-3"}, Case{"", std::nullopt, ""},
                          Case{"99999999999 1", 2147483647, "1"}}) {
        // A copy, because parse_number moves the view it is given.
        std::string_view text = c.text;
        EXPECT_EQ(parse_number(text), c.number) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
}

}  // namespace
}  // namespace veldor

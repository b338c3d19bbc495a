/*
 * Checks the layout file code in both directions: the exact bytes of a default layout, a save and
 * reload of changed options, images cut down to older forms, damaged input and out-of-range
 * numbers. Where the writer can supply the image, a test sets the global layout variables, takes
 * the bytes, loads them back and compares; header-less and over-long input is put together with
 * BinaryBytes. The variables are shared by all tests, so the fixture resets them before and after
 * each one.
 */
#include "options/layout_file.h"

#include "options/layout_options.h"

#include "binary_bytes.h"
#include "layout_values.h"
#include "library_fixture.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::BinaryBytes;
using testing::change_every_option;
using testing::layout_values;

class LayoutFileTest : public testing::LibraryTest {
protected:
    LayoutFileTest() { reset_layout_options(); }
    ~LayoutFileTest() override { reset_layout_options(); }
};

std::string level_rows(const LevelTable& rows, std::size_t count = LEVEL_TABLE_ROWS)
{
    // Rebuilds the fixed slots independently of the writer: 40 rows of 80 bytes give 3200. A row
    // must not be longer than its slot, or the subtraction would wrap round.
    std::string bytes;
    for (std::size_t row = 0; row < count; ++row) {
        bytes += rows[row];
        bytes.append(LEVEL_TABLE_ROOM - rows[row].size(), '\0');
    }
    return bytes;
}

// The default layout in the 9.0 form, field by field.
std::string default_layout_file()
{
    // Spells the fields out instead of using transfer_fields. A field moved there would still
    // survive a save and reload, because writer and reader share the list, but it shows up against
    // this image.
    BinaryBytes b;
    b.text("VELDOR 9.0 Layout File").text("Default").text("").text("LPT1").text("; ");
    b.text(" (continued)").text("").text("").text(".").text(", ").text("\xC4");
    // 26 numbers in the order of the first list in transfer_fields: 65 and 90 are the letters A
    // and Z, 66 is PAGE_LENGTH and 75 is RIGHT_MARGIN.
    for (int value : {65, 90, 66, 0, 0, 20, 3, 1, 0, 0, 1, 0, 75, 1, 1, 0, 0, 1, 0, 0, 3, 0,
                      0, 1, 0, 0})
        b.i16(value);
    b.raw(std::string(2, '\0')).i16(0).i16(0).i16(0).raw(" ").i16(0);
    b.raw(level_rows(default_indentation_table())).i16(0).i16(0);
    b.text("").text("\r\n").text("").text("").text("").text("").text("");
    b.i16(0).i16(9).i16(0);
    for (int split = 0; split < 9; ++split)
        b.text("").text("").i16(0).i16(9);
    b.text("0987654321").i16(0).i16(75).i16(1).i16(75).text(" ").i16(0).text("").i16(0).i16(0);
    b.raw(std::string(3200, '\0')).i16(0).text(" -,");
    for (int row = 1; row < 20; ++row)
        b.text("");
    b.raw(std::string(40, '\0')).i16(0).text("").text("\f").text("");
    for (int table = 1; table < 10; ++table)
        b.i16(0);
    b.text("A").text("Z").i16(0).i16(0).i16(0).i16(0).i16(0).text("").text("");
    for (int row = 0; row < 20; ++row)
        b.text(", ");
    for (int table = 0; table < 10; ++table)
        b.i16(0);
    b.text("\r\n").i16(1).text(": ").i16(0).text(" ");
    for (int flag = 0; flag < 6; ++flag)
        b.i16(0);
    b.text("").text("").text("").text("").text("").i16(1).i16(1).text("").i16(1);
    b.text("{\\f2 \\u").text("\\'20}").i16(0).i16(0).text("").text("").i16(0);
    b.text("").text("").text("").text("").i16(0).i16(1);
    b.raw(std::string(3200, '\0')).i16(0).i16(1).text("");
    return b.str();
}

TEST_F(LayoutFileTest, DefaultLayoutIsWrittenFieldByField)
{
    EXPECT_EQ(layout_file_bytes(), default_layout_file());
}

TEST_F(LayoutFileTest, SavedLayoutLoadsBackEveryOptionButGroupAndPattern)
{
    change_every_option();
    const auto saved = layout_values();
    testing::TempFolder folder;
    ASSERT_TRUE(write_layout_file(folder / "all.lay"));

    reset_layout_options();
    // The file carries neither of these, and the reset inside the loading must not touch them, so
    // both have to come out as set here.
    PRINT_GROUP = 1;
    SELECT_PATTERN = "kept";
    plat::fs::Stream stream = plat::fs::fopen(folder / "all.lay", "rb");
    ASSERT_TRUE(stream);
    load_layout_file(stream);

    const auto loaded = layout_values();
    const auto rows = layout_options();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string_view name = rows[i].mnemonic;
        if (name != "PRINT_GROUP" && name != "SELECT_PATTERN") {
            EXPECT_EQ(loaded[i], saved[i]) << name;
        }
    }
    EXPECT_EQ(PRINT_GROUP, 1);
    EXPECT_EQ(SELECT_PATTERN, "kept");
    EXPECT_EQ(first_print_letter, 'C');
    EXPECT_EQ(last_print_letter, '[');
    EXPECT_EQ(page_refs_before_last_subheading, 1);
    EXPECT_EQ(space_text, "&nbsp;");
    EXPECT_EQ(saved_page_gap, 7);
    // 100001 is beyond 16 bits, so this also shows that mapping numbers travel as 32-bit values.
    EXPECT_EQ(MAPPING[2].numbers[1], 100001);
}

// The 9.0 image of the current layout rewritten as an older form: the header replaced and, for
// 8.0 and before, the entry page table and the two numbers after it taken out.
std::string older_form(std::string_view header)
{
    // The cut removes the last text, 3200 bytes of table and two 2-byte numbers, and the text is
    // then put back on. The new header replaces the old one byte for byte, which works because
    // both have 22 characters.
    std::string bytes = layout_file_bytes();
    const std::string last = BinaryBytes().text(BETWEEN_HEADER_LETTERS_TEXT).str();
    bytes.resize(bytes.size() - last.size() - 3200 - 4);
    bytes += last;
    const std::string first = BinaryBytes().text(header).str();
    return first + bytes.substr(first.size());
}

TEST_F(LayoutFileTest, VersionEightKeepsEntryPageFieldsButReadsTheLastText)
{
    // None of these three is in the file built below, so they must load as reset values. If the
    // reader looked for the 9.0 block all the same, it would run out of bytes and the last text
    // would come back empty.
    ENTRY_PAGE_TABLE[4] = "entry";
    USE_ENTRY_PAGE_TABLE = 1;
    saved_page_gap = 5;
    BETWEEN_HEADER_LETTERS_TEXT = "between";
    const std::string file = older_form("VELDOR 8.0 Layout File");
    reset_layout_options();
    load_layout_bytes(file);
    EXPECT_EQ(ENTRY_PAGE_TABLE[4], "");
    EXPECT_EQ(USE_ENTRY_PAGE_TABLE, 0);
    EXPECT_EQ(saved_page_gap, 1);
    EXPECT_EQ(BETWEEN_HEADER_LETTERS_TEXT, "between");
}

TEST_F(LayoutFileTest, VersionFiveTranslatesPerCentSignsOnlyWhenAsked)
{
    struct Case {
        std::int16_t translate;
        std::string_view separator;
    };
    for (const Case& c : {Case{1, "\xFE, "}, Case{0, "%, "}}) {
        reset_layout_options();
        PAGE_SEPARATOR = "%, ";
        LNFD = "%";
        // The switch travels inside the file, so it has to be set before older_form takes the
        // image. With 1 the sign becomes the byte 254 (FE).
        TRANSLATE_PRE_V8 = c.translate;
        const std::string file = older_form("VELDOR 5.0 Layout File");
        reset_layout_options();
        load_layout_bytes(file);
        EXPECT_EQ(PAGE_SEPARATOR, c.separator) << c.translate;
        EXPECT_EQ(LNFD, "%") << "never translated";
    }
}

TEST_F(LayoutFileTest, VersionFourFiveFlagsCopyHeadingPunctuation)
{
    for (std::size_t row = 0; row < HEADING_LEVELS; ++row)
        HEAD_PUNCT[row] = "p" + std::to_string(row);
    std::string file = older_form("VELDOR 4.5 Layout File");
    // Field 72 follows the last heading punctuation row.
    const std::size_t flags = file.find("p19") + 3;
    // Level 2's flag is two bytes at offset 2 * 2, low byte first, so this sets it to 1. The
    // file's own INS_HEAD_PUNCT rows hold the default, and the copy must win over them.
    file[flags + 2 * 2] = 1;
    reset_layout_options();
    load_layout_bytes(file);
    EXPECT_EQ(INS_HEAD_PUNCT[2], "p2");
    EXPECT_EQ(INS_HEAD_PUNCT[1], ", ");
    EXPECT_EQ(INS_HEAD_PUNCT[3], ", ");
}

// A header-less file up to its indentation table, whose stored row `row` holds `text`.
std::string headerless_file(std::size_t row, std::string_view text)
{
    // The first string matches no known header, which makes the form header-less. HEAD_PUNCT[0]
    // and DEVICE follow, then seven texts up to PAGE_CONCATENATOR; of the 26 numbers the third is
    // PAGE_LENGTH.
    BinaryBytes b;
    b.text("old").text("").text("LPT2");
    for (int i = 0; i < 7; ++i)
        b.text("");
    for (int i = 0; i < 26; ++i)
        b.i16(i == 2 ? 70 : 0);
    b.raw(std::string(2, '\0')).i16(0).i16(0).i16(0).raw(" ").i16(0);
    std::string table(1600, '\0');
    table.replace(row * LEVEL_TABLE_ROOM, text.size(), text);
    b.raw(table);
    return b.str();
}

TEST_F(LayoutFileTest, HeaderlessFileMovesWrapOverRowsAndKeepsTheRest)
{
    struct Case {
        std::size_t stored;
        std::size_t row;
    };
    // Stored rows 10-19 move up by ten, 12 to 22 and 19 to 29, while row 3 stays. The file ends
    // after this table, before the place of LAY_DESC in this form, so that keeps its default.
    for (const Case& c : {Case{12, 22}, Case{3, 3}, Case{19, 29}}) {
        load_layout_bytes(headerless_file(c.stored, "X"));
        EXPECT_EQ(IND_TABLE[c.row], "X") << c.stored;
        EXPECT_EQ(DEVICE, "LPT2");
        EXPECT_EQ(PAGE_LENGTH, 70);
        EXPECT_EQ(IND_TABLE[12], default_indentation_table()[12]) << "rows 10-19 keep theirs";
        EXPECT_EQ(LAY_DESC, "Default");
    }
}

TEST_F(LayoutFileTest, ShortOrDamagedFilesLeaveTheRestAtResetValues)
{
    change_every_option();
    const std::string full = layout_file_bytes();
    for (std::size_t size = 0; size < full.size(); size += 97) {
        load_layout_bytes(full.substr(0, size));
        if (size < 60) {
            EXPECT_EQ(RUNSEP, "; ") << size;
        }
        // This is the last field, and a text is taken whole or not at all, so each cut loses it.
        EXPECT_EQ(BETWEEN_HEADER_LETTERS_TEXT, "") << size;
    }
    // A CUSTOM count above 1,000 ends the reading there.
    std::string damaged = full;
    // Searches for the count 1 followed by the counted text of the table's one item. The bytes 00
    // 10 then make it 0x1000 = 4096. Table 9 and SFIRST_LETTER, the field after it, keep reset
    // values, while table 3 was read earlier.
    const std::size_t count = damaged.rfind(BinaryBytes().i16(1).text("nine").str());
    ASSERT_NE(count, std::string::npos);
    damaged[count] = 0;
    damaged[count + 1] = 0x10;
    load_layout_bytes(damaged);
    EXPECT_EQ(custom_counts[9], 0);
    EXPECT_EQ(SFIRST_LETTER, "A");
    EXPECT_EQ(custom_counts[3], 151);
}

TEST_F(LayoutFileTest, NumbersAreReadBackAsWrittenButThoseThatMustStayInBounds)
{
    struct Case {
        const char* name;
        std::int16_t* value;
        std::int16_t written;
        std::int16_t read;
    };
    const Case cases[] = {
        // Below and above what the menus allow, and margins that do not agree with others.
        {"page length 12", &PAGE_LENGTH, 12, 12},
        {"page length 30000", &PAGE_LENGTH, 30000, 30000},
        {"page margin inside the right margin", &RMPN, 70, 70},
        {"largest page margin below the page margin", &RMPNMAX, 60, 60},
        {"top margin below the page", &TOP_MARGIN, 500, 500},
        {"left margin past the right margin", &LEFT_MARGIN, 90, 90},
        {"negative left margin", &LEFT_MARGIN, -5, -5},
        {"right margin 100", &RIGHT_MARGIN, 100, 100},
        {"page number gap below the bottom margin", &PN_GAP, 5, 5},
        {"first page number -3", &FIRST_PAGE_NUMBER, -3, -3},
        {"head indent 40", &HEAD_INDENT, 40, 40},
        {"two columns 2", &TWO_COLUMN, 2, 2},
        {"page break handling 0", &WS_PAGE, 0, 0},
        {"split size 50", &SPLIT_SIZE[2], 50, 50},
        // Numbers that pick a row of a table keep to their menus' limits.
        {"no head -4", &NO_HEAD, -4, 1},
        {"no head 25", &NO_HEAD, 25, 20},
        {"run-on level 40", &RUNON_LEVEL, 40, 9},
        {"splits 12", &NO_SPLITS, 12, 9},
        {"volume translation -1", &VOL_ROMAN, -1, 0},
        {"split translation 99", &TRAN_SPLIT[2], 99, 30},
        {"fields 200", &NUMBER_OF_FIELDS, 200, 20},
        // A line takes at least one line.
        {"line space 0", &LINE_SPACE, 0, 1},
        {"line space -3", &LINE_SPACE, -3, 1},
        {"line space 12", &LINE_SPACE, 12, 12},
    };
    for (const Case& c : cases) {
        reset_layout_options();
        *c.value = c.written;
        const std::string file = layout_file_bytes();
        // Builds the expected layout from the reset one with just this number changed, so the
        // comparison below catches a clamp that reaches another option.
        reset_layout_options();
        *c.value = c.read;
        const auto expected = layout_values();
        reset_layout_options();
        load_layout_bytes(file);
        EXPECT_EQ(*c.value, c.read) << c.name;
        // Nothing else moves with it.
        EXPECT_EQ(layout_values(), expected) << c.name;
    }
}

TEST_F(LayoutFileTest, TextsAreCutToTheirOptionsRoom)
{
    // The writer would cut the text itself, so the file is put together by hand with all 300
    // bytes. Room 256 leaves 255 of them.
    const std::string long_device(300, 'd');
    const std::string file =
        BinaryBytes().text(LAYOUT_FILE_HEADER).text("desc").text("").text(long_device).str();
    load_layout_bytes(file);
    EXPECT_EQ(DEVICE, std::string(255, 'd'));
}

}  // namespace
}  // namespace veldor

/*
 * Checks the layout options, their defaults, resets and menu limits against a Markdown table kept
 * with the test data. read_table turns the table's rows into TableLine values, and expected_values
 * turns a row's default cell into the form row_values gives, so that the two can be compared as
 * lists of strings. The options are global variables: the fixture resets them before and after
 * each of its tests, and the start values are copied before main runs. Some tests first change the
 * options, then check what reset_layout restores and what it leaves. The last test sets a few
 * margins and checks the limits that follow from them.
 */
#include "options/layout_options.h"

#include "layout_values.h"
#include "library_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::row_values;

// Taken as the program starts, before any test changes a value.
const std::vector<std::vector<std::string>> start_values = [] {
    std::vector<std::vector<std::string>> values;
    // Entry i belongs to option number i, so the tests can index this copy with TableLine::number.
    for (const LayoutOption& row : layout_options())
        values.push_back(row_values(row));
    return values;
}();

// One line of the checked-in copy of the option table.
struct TableLine {
    // Index of the option in layout_options().
    int number = 0;
    std::string mnemonic;
    // Above zero it is the room of a single text; the tables and lists have LAYOUT_ codes instead.
    std::int32_t type = 0;
    // Stays 0 when the type cell has no " x ".
    std::size_t rows = 0;
    // Room of one text in a table; stays 0 unless "text(" follows the row count.
    std::size_t room = 0;
    std::string default_cell;
    std::string comment;
    // Either a menu and key such as "M1 N", "volume/page menu", or other words for an option that
    // no menu edits.
    std::string set_in;
    bool not_reset = false;
};

// Strips blanks but not tabs; a text of blanks alone gives an empty string.
std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

std::vector<TableLine> read_table()
{
    // If the file does not open the result is empty, which the size check in
    // RowsFollowTheTableInOrder reports.
    std::ifstream file(VELDOR_PRINT_TESTDATA "/layout_option_rows.md");
    std::vector<TableLine> lines;
    std::string text;
    while (std::getline(file, text)) {
        // Data rows look like "| 39 | ...", with a digit as third character; this passes over
        // headings, the rule below them and ordinary text.
        if (text.size() < 3 || text[2] < '0' || text[2] > '9')
            continue;
        std::vector<std::string> cells;
        // Starts after the leading bar. A cell ends at the next bar, so text after the last bar is
        // dropped and no cell can itself contain a bar.
        std::size_t start = 1;
        for (std::size_t bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1)
            cells.push_back(trimmed(text.substr(start, bar - start)));
        TableLine line;
        line.number = std::stoi(cells.at(0));
        // Drops the mark on either side of the name. Here and below, at() throws on a row with too
        // few cells instead of reading past the end.
        line.mnemonic = cells.at(1).substr(1, cells[1].size() - 2);
        // stoi stops at the first character that is not part of the number, so words after the
        // type do no harm.
        line.type = std::stoi(cells.at(2));
        const auto times = cells[2].find(" x ");
        if (times != std::string::npos) {
            // The row count is the word before " x ". In a cell such as "-2, 40 x text(31)" times
            // is 6, the blank before it is at 3, and reading from 4 gives 40 rows; "text(" is then
            // found at 9 and reading from 14 gives a room of 31. With no blank before the count,
            // npos + 1 wraps to 0, the start of the cell.
            const auto count = cells[2].rfind(' ', times - 1) + 1;
            line.rows = static_cast<std::size_t>(std::stoi(cells[2].substr(count)));
            const auto size = cells[2].find("text(", times);
            if (size != std::string::npos)
                line.room = static_cast<std::size_t>(std::stoi(cells[2].substr(size + 5)));
        }
        line.default_cell = cells.at(3);
        line.comment = cells.at(4).substr(1, cells[4].size() - 2);
        line.set_in = cells.at(5);
        line.not_reset = line.default_cell.find("(not reset)") != std::string::npos;
        lines.push_back(line);
    }
    return lines;
}

// The values the table's Default column gives a row, in the form of row_values; nothing for a
// row whose start value comes from elsewhere.
std::optional<std::vector<std::string>> expected_values(const TableLine& line)
{
    const std::string& cell = line.default_cell;
    // Needs line.rows, so the type cell must have given a row count.
    auto each = [&line](const std::string& value) {
        return std::vector<std::string>(line.rows, value);
    };
    // Takes the text up to the second quote, so a note such as "(not reset)" after it is ignored.
    if (cell.starts_with("\"")) {
        const std::string value = cell.substr(1, cell.find('"', 1) - 1);
        return std::vector<std::string>{value};
    }
    if (cell.starts_with("empty"))
        return std::vector<std::string>{""};
    if (cell == "one blank")
        return std::vector<std::string>{" "};
    if (cell == "CR LF")
        return std::vector<std::string>{"\r\n"};
    if (cell == "the byte 196 alone")
        return std::vector<std::string>{"\xC4"};
    if (cell == "form feed (byte 12)")
        return std::vector<std::string>{"\f"};
    // Going through stoi and back drops a note after the number: "66 (not reset)" would give "66".
    // An empty cell reads as a null character here and falls through to the end.
    if (cell[0] >= '0' && cell[0] <= '9')
        return std::vector<std::string>{std::to_string(std::stoi(cell))};
    if (cell == "all rows empty")
        return each("");
    if (cell == "every row \", \"")
        return each(", ");
    // The digit follows the four characters of "all ".
    if (cell == "all 0" || cell == "all 9")
        return each(cell.substr(4));
    if (cell == "see below") {
        std::vector<std::string> rows(LEVEL_TABLE_ROWS);
        // Heading rows repeat " - " once per level; the wrap-over rows in the second half start
        // with one blank and add three per level. Level 2 gives " -  - " and 1 + 2 * 3 = 7 blanks.
        for (std::size_t level = 0; level < HEADING_LEVELS; ++level) {
            rows[HEADING_LEVELS + level] = " ";
            for (std::size_t step = 0; step < level; ++step) {
                rows[level] += " - ";
                rows[HEADING_LEVELS + level] += "   ";
            }
        }
        return rows;
    }
    // These options are compared by one count per table, so the items themselves are not looked
    // at.
    if (cell == "all tables empty, counts 0" || cell == "all counts 0")
        return std::vector<std::string>(CUSTOM_TABLES, "0");
    // An unknown wording ends here too, and makes ProgramStartsWithTheTableDefaults fail unless
    // the row is SELECT_PATTERN.
    return std::nullopt;
}

// Gives each test the default options and puts them back afterwards, since the options are globals
// shared by the whole test program. SELECT_PATTERN is the exception: reset_layout_options leaves
// it as it is.
class LayoutOptionsTest : public testing::LibraryTest {
protected:
    LayoutOptionsTest() { reset_layout_options(); }
    ~LayoutOptionsTest() override { reset_layout_options(); }

    const std::vector<TableLine> table = read_table();
};

// Every value changed from its default: texts and rows to "x", numbers to 7, custom and mapping
// tables filled in part.
void fill_every_option()
{
    for (const LayoutOption& row : layout_options()) {
        // The storage type decides what is written. The last branch takes the mapping tables, so a
        // new storage type needs a branch of its own before it.
        std::visit(
            [](auto target) {
                using Target = decltype(target);
                if constexpr (std::is_same_v<Target, std::string*>) {
                    *target = "x";
                } else if constexpr (std::is_same_v<Target, std::int16_t*> ||
                                     std::is_same_v<Target, std::uint8_t*>) {
                    *target = 7;
                } else if constexpr (std::is_same_v<Target, std::span<std::string>>) {
                    std::fill(target.begin(), target.end(), "x");
                } else if constexpr (std::is_same_v<Target, std::span<std::int16_t>>) {
                    std::fill(target.begin(), target.end(), 7);
                } else if constexpr (std::is_same_v<Target, CustomTables*>) {
                    (*target)[3][150] = "iii";
                    // The count is one more than the highest item used, 150 + 1; items from the
                    // count upwards are not in use.
                    custom_counts[3] = 151;
                } else {
                    (*target)[2].count = 1;
                    (*target)[2].numbers[0] = 12;
                    (*target)[2].texts[0] = "Twelve";
                }
            },
            row.storage);
    }
    // Set by name, apart from the rows. Each value differs from the one that
    // ResetGivesDefaultsAndLeavesTheMarkedOptions expects after the reset, so a missed one shows.
    first_print_letter = '[';
    last_print_letter = 'M';
    saved_page_gap = 4;
    page_refs_before_last_subheading = 1;
    space_text = "<32>";
}

TEST_F(LayoutOptionsTest, RowsFollowTheTableInOrder)
{
    const auto rows = layout_options();
    // Both sizes must match before the loop, which indexes rows with numbers read from the file.
    ASSERT_EQ(table.size(), static_cast<std::size_t>(LAYOUT_OPTION_COUNT));
    ASSERT_EQ(rows.size(), table.size());
    for (const TableLine& line : table) {
        const LayoutOption& row = rows[static_cast<std::size_t>(line.number)];
        SCOPED_TRACE(line.mnemonic);
        EXPECT_EQ(row.mnemonic, line.mnemonic);
        EXPECT_EQ(row.type, line.type);
        EXPECT_EQ(row.comment, line.comment);
        // Two reset rules share the table's one "(not reset)" mark.
        EXPECT_EQ(row.reset == ResetRule::kept || row.reset == ResetRule::handed_over,
                  line.not_reset);
        if (line.type > 0) {
            // NEW_LETTER_PUNCT holds as much as CANCEL_NEW_LETTER; its type limits the files.
            EXPECT_EQ(row.room, line.mnemonic == "NEW_LETTER_PUNCT"
                                    ? 256u
                                    : static_cast<std::size_t>(line.type));
            EXPECT_TRUE(std::holds_alternative<std::string*>(row.storage));
        }
        if (line.type == LAYOUT_TEXT_TABLE) {
            EXPECT_EQ(row.rows, line.rows);
            EXPECT_EQ(row.room, line.room);
            EXPECT_EQ(std::get<std::span<std::string>>(row.storage).size(), line.rows);
        }
        if (line.type == LAYOUT_NUMBER_LIST) {
            EXPECT_EQ(std::get<std::span<std::int16_t>>(row.storage).size(), line.rows);
        }
        // Where the menus edit it: "M1 N" is layout menu 1, key N.
        const std::string& set_in = line.set_in;
        if (set_in.size() == 4 && set_in[0] == 'M') {
            EXPECT_EQ(static_cast<int>(row.menu), set_in[1] - '0');
            EXPECT_EQ(row.menu_key, set_in[3]);
        } else if (set_in == "volume/page menu") {
            EXPECT_EQ(row.menu, LayoutMenu::volume_page);
        } else {
            EXPECT_EQ(row.menu, LayoutMenu::files_only);
            EXPECT_EQ(row.edit, MenuEdit::none);
        }
        // An option that a menu shows needs both a way to edit it and a key to reach it.
        if (row.menu != LayoutMenu::files_only) {
            EXPECT_NE(row.edit, MenuEdit::none);
            EXPECT_NE(row.menu_key, 0);
        }
    }
    // Compares addresses, so these rows must refer to the global variables themselves and not to
    // copies.
    EXPECT_EQ(std::get<std::uint8_t*>(rows[39].storage), &FILLER);
    EXPECT_EQ(std::get<std::string*>(rows[82].storage), &SELECT_PATTERN);
}

TEST_F(LayoutOptionsTest, ProgramStartsWithTheTableDefaults)
{
    const auto rows = layout_options();
    for (const TableLine& line : table) {
        SCOPED_TRACE(line.mnemonic);
        const auto expected = expected_values(line);
        // Its value is handed over from elsewhere, so the table has no default to compare.
        if (line.mnemonic == "SELECT_PATTERN") {
            EXPECT_FALSE(expected);
            continue;
        }
        ASSERT_TRUE(expected) << line.default_cell;
        const auto i = static_cast<std::size_t>(line.number);
        // The first check covers the initial values of the variables, the second what
        // reset_layout_options puts there; the two could differ.
        EXPECT_EQ(start_values[i], *expected);
        EXPECT_EQ(row_values(rows[i]), *expected);
    }
}

TEST_F(LayoutOptionsTest, ResetGivesDefaultsAndLeavesTheMarkedOptions)
{
    // With no option left at its default, a row that reset_layout misses keeps its fill value and
    // fails below.
    fill_every_option();
    reset_layout();
    const auto rows = layout_options();
    for (const TableLine& line : table) {
        SCOPED_TRACE(line.mnemonic);
        const auto values = row_values(rows[static_cast<std::size_t>(line.number)]);
        if (line.not_reset) {
            for (const std::string& value : values)
                EXPECT_TRUE(value == "x" || value == "7") << value;
        } else {
            // value() throws when the cell names no fixed default, so a row like that has to be
            // marked "(not reset)".
            EXPECT_EQ(values, expected_values(line).value());
        }
    }
    EXPECT_EQ(first_print_letter, 'A');
    EXPECT_EQ(last_print_letter, 'Z');
    EXPECT_EQ(saved_page_gap, 1);
    EXPECT_EQ(page_refs_before_last_subheading, 0);
    EXPECT_EQ(space_text, " ");
    // A custom item is emptied; a mapping only goes out of use.
    EXPECT_EQ(CUSTOM[3][150], "");
    EXPECT_EQ(MAPPING[2].count, 0);
    EXPECT_EQ(MAPPING[2].numbers[0], 12);
    EXPECT_EQ(MAPPING[2].texts[0], "Twelve");
}

TEST_F(LayoutOptionsTest, ResetEdgeCases)
{
    fill_every_option();
    reset_layout();
    for (const std::int16_t value :
         {TOP_MARGIN, BOTTOM_MARGIN, LEFT_MARGIN, PN_GAP, PAGE_NUMBER, HEAD_LETTER, FORM_FEED})
        EXPECT_EQ(value, 0);
    EXPECT_EQ(WS_PAGE, 3);
    EXPECT_EQ(PAGE_LENGTH, 66);
    EXPECT_EQ(RIGHT_MARGIN, 75);
    EXPECT_EQ(PAGE_CONCATENATOR, std::string(1, static_cast<char>(196)));
    // Row 2 is heading level 2 and row 22 its wrap-over line, 20 rows further on.
    EXPECT_EQ(IND_TABLE[2], " -  - ");
    EXPECT_EQ(IND_TABLE[22], std::string(7, ' '));
    EXPECT_EQ(IND_TABLE[0], "");
    EXPECT_EQ(FILLER, ' ');
}

TEST_F(LayoutOptionsTest, UnicodePrecedenceStaysThroughResetsUntilChanged)
{
    EXPECT_EQ(UNICODE_PRECEDENCE, 1);
    reset_layout();
    reset_layout();
    EXPECT_EQ(UNICODE_PRECEDENCE, 1);
    // A changed value has to survive as well, or a reset that simply wrote 1 would pass.
    UNICODE_PRECEDENCE = 0;
    reset_layout();
    EXPECT_EQ(UNICODE_PRECEDENCE, 0);
}

TEST_F(LayoutOptionsTest, SelectPatternKeepsTheHandedOverValue)
{
    SELECT_PATTERN = "A*";
    reset_layout();
    // Neither reset touches this option, so the value also outlasts the fixture's destructor.
    reset_layout_options();
    EXPECT_EQ(SELECT_PATTERN, "A*");
}

TEST(TranslatePreV8Text, PercentSignsBecomeByte254)
{
    struct Case {
        std::string text;
        std::string expected;
    };
    // The literal with "a" is split in two because a hex escape takes in all hex digits that
    // follow it, and "a" is one.
    const Case cases[] = {
        {"50%", "50\xFE"},
        {"", ""},
        {"%, ", "\xFE, "},
        {"%%a%", "\xFE\xFE" "a\xFE"},
        {"no sign", "no sign"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        translate_pre_v8_text(text);
        EXPECT_EQ(text, c.expected) << c.text;
        // One byte replaces one byte, so the length must not change.
        EXPECT_EQ(text.size(), c.text.size());
    }
}

TEST(FindLayoutOption, ExactCaseSensitiveNames)
{
    struct Case {
        std::string mnemonic;
        int expected;
    };
    // Another case, a trailing blank and an empty name are all misses and give -1.
    const Case cases[] = {
        {"LNFD", 44},       {"lnfd", -1},           {"LAY_DESC", 0},
        {"BETWEEN_HEADER_LETTERS_TEXT", 118},       {"LNFD ", -1},
        {"", -1},           {"INS_HEAD_PUNCT", 87}, {"FILLER", 39},
    };
    for (const Case& c : cases)
        EXPECT_EQ(find_layout_option(c.mnemonic), c.expected) << c.mnemonic;
    const auto rows = layout_options();
    // This also shows that no two rows share a name, as a lookup can return just one of them.
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(find_layout_option(rows[i].mnemonic), static_cast<int>(i));
}

TEST_F(LayoutOptionsTest, MenuLimitsFitTheStorageAndFollowOtherOptions)
{
    for (const LayoutOption& row : layout_options()) {
        SCOPED_TRACE(row.mnemonic);
        const NumberRange limits = menu_limits(row);
        if (row.type > 0 || row.type == LAYOUT_TEXT_TABLE || row.type == LAYOUT_CUSTOM ||
            row.type == LAYOUT_MAPPING) {
            // Strictly less, because one byte of the room is not available for text.
            EXPECT_LT(static_cast<std::size_t>(limits.maximum), row.room);
        }
        EXPECT_LE(limits.minimum, limits.maximum);
    }
    // The expected limits follow from these values. TOP_MARGIN may go up to 66 - 5 = 61 and
    // BOTTOM_MARGIN up to 66 - 2 = 64 but not below PN_GAP, 3. LEFT_MARGIN ends at 70 - 15 = 55
    // and RIGHT_MARGIN starts at 4 + 15 = 19. RMPN lies between RIGHT_MARGIN and RMPNMAX, 70 to
    // 80. Changing a value here means working out the cases again.
    PAGE_LENGTH = 66;
    TOP_MARGIN = 2;
    BOTTOM_MARGIN = 5;
    PN_GAP = 3;
    LEFT_MARGIN = 4;
    RIGHT_MARGIN = 70;
    RMPN = 72;
    RMPNMAX = 80;
    struct Case {
        const char* mnemonic;
        NumberRange expected;
    };
    const Case cases[] = {
        {"TOP_MARGIN", {0, 61}},   {"BOTTOM_MARGIN", {3, 64}}, {"LEFT_MARGIN", {0, 55}},
        {"RIGHT_MARGIN", {19, 32767}}, {"PN_GAP", {0, 5}},     {"RMPN", {70, 80}},
        {"RMPNMAX", {72, 5000}},   {"PAGE_LENGTH", {20, 600}}, {"SPLIT_SIZE", {1, 10}},
        {"TRAN_SPLIT", {0, 30}},   {"NEW_LETTER_PUNCT", {0, 254}}, {"RUNSEP", {0, 8}},
        {"HEAD_PUNCT", {0, 9}},    {"CUSTOM", {0, 14}},        {"MAPPING", {0, 19}},
    };
    for (const Case& c : cases) {
        const int i = find_layout_option(c.mnemonic);
        // Stops before a miss, -1, is used as an index.
        ASSERT_GE(i, 0) << c.mnemonic;
        EXPECT_EQ(menu_limits(layout_options()[static_cast<std::size_t>(i)]), c.expected)
            << c.mnemonic;
    }
}

}  // namespace
}  // namespace veldor

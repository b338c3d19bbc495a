#include "layout/heading_layout.h"

#include "code_table_fixture.h"
#include "heading_layout_fixture.h"
#include "layout/page_assembly.h"
#include "state/entry_buffer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace veldor {
namespace {

using testing::Rows;

// Two columns of 20 characters, pages of 6 lines (5 entry lines and the page number's line).
class TwoColumnTest : public testing::HeadingLayoutTest {
protected:
    TwoColumnTest()
    {
        TWO_COLUMN = 1;
        RIGHT_MARGIN = 20;
        PAGE_LENGTH = 6;
        set_page_file_folder(folder / "index");
    }
    ~TwoColumnTest() override { reset_page_assembly(); }

    // A word-processor file of a type with its own page break, each page a page of its own.
    void use_wp_pages()
    {
        output_state.printer.reset();
        use_wp_file();
        AUTOMATIC_UNICODE = 0;
        WS_PAGE = 1;
        wp_type = 4;
        page_break_code = "<pb>\n";
    }

    // Entries "eNN, NN" for the numbers from..to.
    static std::vector<std::string> entries(int from, int to)
    {
        std::vector<std::string> out;
        for (int i = from; i <= to; ++i) {
            const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
            out.push_back("e" + number + ", " + number);
        }
        return out;
    }

    // Lays out columns until the table is empty; the page number after each column.
    static std::vector<std::int32_t> lay_out_columns()
    {
        std::vector<std::int32_t> pages;
        std::string heading;
        std::int32_t n = output_state.page_sort_count;
        while (n > 0 && pages.size() < 40) {
            n = lay_out_page(n, heading);
            pages.push_back(output_state.current_page);
        }
        return pages;
    }

    // `index` printed in one column and then, on fresh paper, in two (the last page's empty
    // right column too), each as `read` (given the count of columns) finds it on the paper.
    template <typename Read>
    auto in_one_then_two_columns(const std::vector<std::string>& index, Read read)
    {
        TWO_COLUMN = 0;
        add_entries(index);
        lay_out_columns();
        output_state.printer.reset();
        auto one_column = read(1);
        new_paper();
        TWO_COLUMN = 1;
        add_entries(index);
        lay_out_columns();
        std::string heading;
        lay_out_page(0, heading);
        output_state.printer.reset();
        return std::pair(one_column, read(2));
    }

    // A left-column line beside a right-column one, the left padded to the column width.
    static std::string pair(std::string left, std::string_view right)
    {
        left.resize(20, ' ');
        return left + std::string(right);
    }

    std::vector<std::string> trimmed_rows(int count, int first = 0) const
    {
        std::vector<std::string> out;
        for (int row = first; row < first + count; ++row) {
            std::string text = paper.row_text(1, row);
            text.erase(text.find_last_not_of(' ') + 1);
            out.push_back(text);
        }
        return out;
    }
};

TEST_F(TwoColumnTest, TheLeftColumnGoesIntoThePageFileAndTheRightBesideIt)
{
    PAGE_NUMBER = 1;
    add_entries(entries(1, 20));
    std::string heading;
    // The left column of page 1 is in the page file and nothing is printed yet.
    EXPECT_EQ(lay_out_page(output_state.page_sort_count, heading), 15);
    EXPECT_EQ(output_state.current_page, 1);
    EXPECT_EQ(folder.read("VELTEMP.$$$"),
              "e01  01\r\n7\r\ne02  02\r\n7\r\ne03  03\r\n7\r\ne04  04\r\n7\r\ne05  05\r\n7\r\n");
    EXPECT_EQ(paper.drawn().size(), 0u);

    // The rest: the right column of page 1, then both columns of page 2, one number each.
    EXPECT_EQ(lay_out_columns(), (std::vector<std::int32_t>{2, 2, 3}));
    EXPECT_FALSE(std::filesystem::exists(folder / "VELTEMP.$$$"));
    output_state.printer.reset();
    EXPECT_EQ(trimmed_rows(12),
              (Rows{pair("e01  01", "e06  06"), pair("e02  02", "e07  07"),
                    pair("e03  03", "e08  08"), pair("e04  04", "e09  09"),
                    pair("e05  05", "e10  10"), pair("", "1"),
                    pair("e11  11", "e16  16"), pair("e12  12", "e17  17"),
                    pair("e13  13", "e18  18"), pair("e14  14", "e19  19"),
                    pair("e15  15", "e20  20"), pair("", "2")}));
}

TEST_F(TwoColumnTest, AWordProcessorFileGetsAPageBreakBeforeEachPairButTheFirst)
{
    use_wp_pages();
    PAGE_NUMBER = 1;
    add_entries(entries(1, 11));
    EXPECT_EQ(lay_out_columns(), (std::vector<std::int32_t>{1, 2, 2}));
    // The last left column is still in the page file, for the output's end to copy; a
    // word-processor column has no foot of blank lines.
    flush_pending_text({}, &output_state.out_file);
    EXPECT_EQ(folder.read("VELTEMP.$$$"), "e11  11\r\n7\r\n");
    EXPECT_EQ(wp_file(), pair("e01  01", "e06  06\r\n") + pair("e02  02", "e07  07\r\n") +
                             pair("e03  03", "e08  08\r\n") + pair("e04  04", "e09  09\r\n") +
                             pair("e05  05", "e10  10\r\n") + pair("", "1\r\n") + "<pb>\r\n");
}

TEST_F(TwoColumnTest, ARightColumnShorterThanItsLeftLeavesTheRestOfTheLeftAlone)
{
    struct Case {
        const char* name;
        bool wp_file;
    };
    for (const Case c : {Case{"printer", false}, Case{"word-processor file", true}}) {
        SCOPED_TRACE(c.name);
        new_paper();
        output_state.current_page = 1;
        output_state.left_column_next = true;
        if (c.wp_file)
            use_wp_pages();
        add_entries(entries(1, 7));
        EXPECT_EQ(lay_out_columns(), (std::vector<std::int32_t>{1, 2}));
        const std::vector<std::string> lines{pair("e01  01", "e06  06"),
                                             pair("e02  02", "e07  07"), pair("e03  03", ""),
                                             pair("e04  04", ""), pair("e05  05", "")};
        if (c.wp_file) {
            std::string expected;
            for (const std::string& line : lines)
                expected += line + "\r\n";
            EXPECT_EQ(wp_file(), expected);
        } else {
            output_state.printer.reset();
            // The page's foot below the left column is blank beside the right column too.
            Rows expected(lines.begin(), lines.end());
            for (std::string& line : expected)
                line.erase(line.find_last_not_of(' ') + 1);
            expected.push_back("");
            EXPECT_EQ(trimmed_rows(6), expected);
        }
        EXPECT_FALSE(std::filesystem::exists(folder / "VELTEMP.$$$"));
    }
}

TEST_F(TwoColumnTest, WithRightJustifiedPagesTheRightColumnStartsAtThePageNumberMargin)
{
    // The left column is as wide as RMPN with flush page numbers, else as RMPNMAX.
    struct Case {
        std::int16_t frpn;
        std::size_t right_column;
    };
    for (const Case c : {Case{1, 24}, Case{0, 28}}) {
        SCOPED_TRACE(c.frpn);
        new_paper();
        output_state.current_page = 1;
        output_state.left_column_next = true;
        RIGHT_JUSTIFY_PAGES = 1;
        FRPN = c.frpn;
        RMPN = 24;
        RMPNMAX = 28;
        add_entries(entries(1, 10));
        EXPECT_EQ(lay_out_columns(), (std::vector<std::int32_t>{1, 2}));
        output_state.printer.reset();
        const std::string row = paper.row_text(1, 0);
        ASSERT_GE(row.size(), c.right_column);
        // The right column's own numbers end at, or begin at, RMPN within the column.
        const std::string gap(c.frpn == 1 ? 19 : 21, ' ');
        EXPECT_EQ(row.substr(c.right_column), "e06" + gap + "06");
        EXPECT_EQ(row.substr(0, 3), "e01");
    }
}

// An entry whose line goes on over a column's end (page references of entries joined on one
// line) ends its line there, as a page end ends it, and goes on at the head of the next column:
// read down the left column and then the right one, the page holds the words of two pages of
// one column. Left open, the line went on in the target before the left column was copied.
TEST_F(TwoColumnTest, AJoinedLineGoingOnOverAColumnsEndGoesOnInTheNextColumn)
{
    std::vector<std::string> index = entries(1, 3);
    for (const char* heading : {"kelp", "lime"})
        for (const char* page : {"3", "6", "9"})
            index.push_back(std::string(heading) + ", " + page);
    // A page of paper for each page, so that each column is a page's rows.
    FORM_FEED = 1;
    const auto words = [this](int pages, int column_width) {
        std::vector<std::string> found;
        for (int page = 1; page <= pages; ++page) {
            std::string left;
            std::string right;
            for (int row = 0; row < PAGE_LENGTH; ++row) {
                const std::string text = paper.row_text(page, row);
                left += text.substr(0, column_width) + "\n";
                if (text.size() > static_cast<std::size_t>(column_width))
                    right += text.substr(static_cast<std::size_t>(column_width)) + "\n";
            }
            std::istringstream in(left + right);
            for (std::string word; in >> word;)
                found.push_back(word);
        }
        return found;
    };
    const auto [one_column, two_columns] = in_one_then_two_columns(
        index, [&](int columns) { return columns == 1 ? words(2, 80) : words(1, 20); });
    // Both pages printed: the first entry and lime's last page.
    ASSERT_FALSE(one_column.empty());
    ASSERT_EQ(one_column.front(), "e01");
    ASSERT_EQ(one_column.back(), "9");
    EXPECT_EQ(two_columns, one_column);
}

// The printer prints a left column's line from the page file as it prints a line of one column:
// its type switched at the markers and by the codes that act on the printer, a character the
// code page lacks in a cell of its own, a code's own bytes (an ESC among them) as they are.
// An entry longer than a column goes on at the head of the next (the right column, then the
// next page's left) under its heading marked as continued; no column runs past the page.
TEST_F(TwoColumnTest, AnEntryLongerThanAColumnGoesOnInTheNextUnderItsHeading)
{
    PAGE_NUMBER = 1;
    std::string pages;
    for (int page = 1; page <= 30; ++page)
        pages += ", " + std::to_string(page * 5);
    add_entries({"e01, 01", "mass" + pages, "e02, 02"});
    lay_out_columns();
    std::string heading;
    lay_out_page(0, heading);
    output_state.printer.reset();
    // It does not fit below e01, so it begins the right column, which it fills.
    EXPECT_EQ(trimmed_rows(12),
              (Rows{pair("e01  01", "mass  5, 10, 15,"), pair("", " 20, 25, 30, 35,"),
                    pair("", " 40, 45, 50, 55,"), pair("", " 60, 65, 70, 75,"),
                    pair("", " 80, 85, 90, 95,"), pair("", "1"), pair("mass (continued)", "e02  02"),
                    " 100, 105, 110,", " 115, 120, 125,", " 130, 135, 140,", " 145, 150",
                    pair("", "2")}));
}

TEST_F(TwoColumnTest, ALeftColumnLineIsPrintedAsItIsInOneColumn)
{
    output_entry_buffer.block.reset(new char[4000]);
    output_entry_buffer.size = 4000;
    start_fixed_codes();
    testing::append_code("<i>", "NT_Italic_On", "", 0);
    testing::append_code("</i>", "NT_Italic_Off", "", 0);
    testing::append_code("<e>", "\x1B" "E", "", 2);
    const std::vector<std::string> index = {"\\Bold\\ ^caret^ [omega]<i>it</i><e>, 3", "x, 4"};
    struct Cell {
        int column;
        std::uint8_t byte;
        char32_t character;
        int weight;
        bool italic, underline;
        bool operator==(const Cell&) const = default;
    };
    const auto first_row = [this](int below) {
        std::vector<Cell> cells;
        // The blanks that pad a left column to its width aside.
        for (const plat::print::CellDraw& cell : printed_cells(0))
            if (cell.column < below && cell.byte != ' ')
                cells.push_back({cell.column, cell.byte, cell.character, cell.font.weight,
                                 cell.font.italic, cell.font.underline});
        return cells;
    };
    const auto [one_column, two_columns] =
        in_one_then_two_columns(index, [&](int) { return first_row(20); });
    ASSERT_GE(one_column.size(), 15u);
    EXPECT_TRUE(two_columns == one_column);
    reset_replacement_codes();
    reset_entry_buffer();
}

}  // namespace
}  // namespace veldor

// Indexes and layouts that ran pages past their length, or left a heading at a page's or
// column's foot to be written again at the next one's head: a long entry kept in two records,
// blank lines before headings, a wide left margin, forced indentation, the widest spacing, a
// heading of several lines at a narrow margin, see-also targets in braces, two columns with the
// largest left margin, short two-column pages and a joined list at a column's end. Printed to
// the quick text file with its pages numbered and on the printer (kept as a PDF): every page is
// numbered in turn at the foot of its own length, every word stands once as the output without
// page ends has it (a heading a page goes on under is marked as continued), no page or column
// begins inside an entry's page references without the entry's heading, and nothing asks for a
// hyphen.

#include "case_names.h"
#include "kept_pdfs.h"
#include "layout_option_index.h"
#include "output_pages.h"
#include "output_words.h"
#include "print_program_fixture.h"

#include "options/layout_options.h"
#include "options/quick_setup_file.h"

#include "platform/code_pages.h"
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;
using namespace testing;

class PrintPageLengthsTest : public PrintProgramTest {
protected:
    // The layout in force with the quick setup lines `settings` behind `base`.
    LayoutInForce layout_with(const std::string& base, const std::string& settings)
    {
        reset_layout_options();
        folder.write("applied.qsu", base + "; the case\r\n" + settings);
        plat::fs::Stream qsu = plat::fs::fopen(folder / "applied.qsu", "rt");
        load_qsu_file(qsu);
        const LayoutInForce layout = layout_in_force();
        reset_layout_options();
        return layout;
    }

    // The quick text file with `settings` behind the prepared ones, as text.
    std::vector<std::string> text_lines(const std::string& settings, LayoutInForce& layout)
    {
        const std::string prepared = read_whole_file(std::string(VELDOR_BIN_DIR) + "/TXTDEFAULT.QSU");
        layout = layout_with(prepared, settings);
        // The quick file's lines never break: two columns share a line of 80 characters.
        if (layout.two_columns && layout.right_margin > 80) {
            layout.right_margin = layout.widest_line = 40;
            layout.left_margin = std::min(layout.left_margin, 25);
        }
        std::vector<std::string> lines;
        for (const std::string& line : quick_text_file(prepared + settings))
            lines.push_back(plat::cp::to_utf8(850, line));
        return lines;
    }

    // The pages printed with `settings` loaded as a quick setup file over the default layout,
    // the index heading at the top of the first, as their sheets; `setup` gets the printer
    // layout's screen.
    std::vector<Sheet> printed(const std::string& settings, LayoutInForce& layout,
                               std::string& setup)
    {
        const KeptPdfs pdfs(folder.path());
        folder.write("pages.qsu", "; the case\r\n" + settings);
        layout = layout_with("; defaults\r\n", settings);
        std::string script =
            "Q\nB\ntype pages.qsu\nEnter\nEnter\nP\nEnter\nEnter\nsnapshot setup\nEnter\n";
        // The note on the kept file, then the menu.
        script += "wait 100\nEnter\nM\n";
        EXPECT_EQ(run_on_index(script), 0) << folder.read("dump.txt");
        setup = screen("setup");
        const std::string bbox = pdfs.boxes_of_only_file();
        printer_lines = fit_to_printed_sheet(layout, bbox);
        fs::remove_all(folder / "pdf");
        return sheets_of(bbox);
    }

    int printer_lines = 0;
};

std::vector<std::string> numbered_entries(const std::string& stem, int count,
                                          const std::string& tail = "")
{
    std::vector<std::string> entries;
    for (int at = 1; at <= count; ++at) {
        const std::string number = (at < 10 ? "0" : "") + std::to_string(at);
        entries.push_back(stem + number + tail + ", " + std::to_string(at));
    }
    return entries;
}

// Apple01 to Apple17, then Banana's pages 100 to 209 in two records of one heading, as they are
// loaded and not merged, and Cherry.
std::vector<std::string> joined_banana()
{
    std::vector<std::string> entries = numbered_entries("Apple", 17);
    for (const int first : {100, 155}) {
        std::string record = "Banana";
        for (int page = first; page < first + 55; ++page)
            record += ", " + std::to_string(page);
        entries.push_back(record);
    }
    entries.push_back("Cherry, 5");
    return entries;
}

// Twelve entries of 22 page references each.
std::vector<std::string> long_lists()
{
    std::vector<std::string> entries;
    for (int entry = 0; entry < 12; ++entry) {
        std::string record = "Entry" + std::string(1, static_cast<char>('a' + entry));
        for (int page = 0; page < 22; ++page)
            record += ", " + std::to_string(100 + entry * 30 + page);
        entries.push_back(record);
    }
    return entries;
}

std::vector<std::string> forced_levels()
{
    std::vector<std::string> entries;
    for (int at = 1; at <= 20; ++at) {
        const std::string apple = std::string("Apple") + (at < 10 ? "0" : "") + std::to_string(at);
        entries.push_back(apple + ", green, ripe, " + std::to_string(at));
        entries.push_back(apple + ", red, " + std::to_string(100 + at));
    }
    return entries;
}

// Twelve headings of two subheadings each.
std::vector<std::string> red_and_green()
{
    std::vector<std::string> entries;
    for (int at = 1; at <= 12; ++at) {
        const std::string apple = std::string("Apple") + (at < 10 ? "0" : "") + std::to_string(at);
        entries.push_back(apple + ", red, " + std::to_string(at));
        entries.push_back(apple + ", green, " + std::to_string(at + 50));
    }
    return entries;
}

// A heading that takes three lines at a right margin of 15, with two subheadings, below ten
// entries.
std::vector<std::string> salons()
{
    std::vector<std::string> entries;
    for (int at = 1; at <= 10; ++at)
        entries.push_back("Salon" + std::to_string(at) + ", " + std::to_string(at));
    entries.push_back("sartvea clustastjost hachoartpre, gond, 280");
    entries.push_back("sartvea clustastjost hachoartpre, zed, 57");
    return entries;
}

// Fern's forty subheadings, then its seventy see-also targets, each beginning with a word in
// braces, in records of nine as the merge leaves them.
std::vector<std::string> fern()
{
    std::vector<std::string> entries = {"Alpha, 1"};
    for (const std::string& sub : numbered_entries("Fern, sub", 40))
        entries.push_back(sub);
    std::string record;
    for (int target = 1; target <= 70; ++target) {
        const std::string text =
            std::string("{The }Targetword") + (target < 10 ? "0" : "") + std::to_string(target);
        record += record.empty() ? "Fern, ^see also^ " + text : "; " + text;
        if (target % 9 == 0 || target == 70) {
            entries.push_back(record);
            record.clear();
        }
    }
    entries.push_back("Zulu, 5");
    return entries;
}

// Three headings a letter, A to Z but X, some with subheadings.
std::vector<std::string> lettered()
{
    std::vector<std::string> entries;
    int page = 122;
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        if (letter == 'x')
            continue;
        for (const char* end : {"ade", "ebo", "ika"}) {
            const std::string heading = std::string(1, letter) + end;
            entries.push_back(heading + ", " + std::to_string(page));
            page = page * 7 % 389 + 3;
            if (std::string(end) == "ebo" && letter % 3 == 0)
                entries.push_back(heading + ", root, " + std::to_string(page));
        }
    }
    return entries;
}

// Headings that take two lines of a column, each set out over two subheadings, below a short
// entry that moves where they begin.
std::vector<std::string> long_group_headings(int first_pages)
{
    std::vector<std::string> entries = {"Aspen, " + std::to_string(first_pages)};
    for (int at = 1; at <= 12; ++at) {
        const std::string heading = "Birch and beech woodland of the northern hills " +
                                    std::string(1, static_cast<char>('a' + at));
        entries.push_back(heading + ", first, " + std::to_string(at));
        entries.push_back(heading + ", second, " + std::to_string(at + 100));
    }
    return entries;
}

// Apple01 to Apple11, then Banana's page references in a short record and a long one that joins
// it: at a right margin of 35 the long one does not fit in the rest of the left column.
std::vector<std::string> joined_at_column_end()
{
    std::vector<std::string> entries = numbered_entries("Apple", 11);
    entries.push_back("Banana, 1, 2, 3");
    std::string record = "Banana";
    for (int page = 0; page < 40; ++page)
        record += ", " + std::to_string(644 + page * 7);
    entries.push_back(record);
    entries.push_back("Cherry, 5");
    return entries;
}

struct Case {
    const char* what;
    std::vector<std::string> entries;
    std::string settings;
    // What the printer layout setup says it lowered.
    std::string setup_says = {};
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

class PageLengthCaseTest : public PrintPageLengthsTest,
                           public ::testing::WithParamInterface<Case> {};

TEST_P(PageLengthCaseTest, EveryPageKeepsToItsLengthAndEveryWordStandsOnce)
{
    const Case& c = GetParam();
    make_unmerged_index(c.entries);
    LayoutInForce layout;
    // The words as the output without page ends writes them.
    const std::vector<std::string> one_page =
        text_lines(c.settings + "PAGE_NUMBER 0\nTWO_COLUMN 0\n", layout);
    const std::vector<std::string> words = read_text(one_page, layout).words;

    const std::string numbered = c.settings + "PAGE_NUMBER 1\n";
    for (const bool print : {false, true}) {
        SCOPED_TRACE(print ? "printed pages" : "quick text file");
        Reading reading;
        if (print) {
            std::string setup;
            const std::vector<Sheet> sheets = printed(numbered, layout, setup);
            reading = read_printed(sheets, layout, printer_lines);
            if (!c.setup_says.empty()) {
                EXPECT_NE(setup.find(c.setup_says), std::string::npos) << setup;
            }
        } else {
            reading = read_text(text_lines(numbered, layout), layout);
        }
        // The printer prints the character a replacement code stands for.
        const std::vector<std::string> expected =
            print ? replaced(words, {"alpha"}, {"\u03B1"}) : words;
        EXPECT_TRUE(reading.words == expected)
            << first_difference(reading.words, expected) << "\n"
            << reading.text;
        EXPECT_EQ(reading.numbers, page_numbers_in_turn(layout, reading.numbers.size()));
        EXPECT_FALSE(reading.numbers.empty());
        EXPECT_EQ(reading.misplaced_numbers, std::vector<std::string>{}) << reading.text;
        EXPECT_EQ(tops_without_heading(reading, layout), std::vector<std::string>{})
            << reading.text;
        EXPECT_EQ(reading.overruns, std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageLengthCaseTest,
    ::testing::Values(
        Case{"a long entry in two records at length 25", joined_banana(),
             "PAGE_LENGTH 25\nRIGHT_MARGIN 60\n"},
        Case{"a long entry in two records at length 30", joined_banana(),
             "PAGE_LENGTH 30\nRIGHT_MARGIN 60\n"},
        Case{"blank lines before headings", numbered_entries("Apple", 30),
             "BL_BEFORE_HEADING 1\nPAGE_LENGTH 20\n"},
        Case{"blank lines before headings at the default length", numbered_entries("Apple", 70),
             "BL_BEFORE_HEADING 1\n"},
        Case{"a wide left margin", long_lists(), "LEFT_MARGIN 40\nPAGE_LENGTH 20\n"},
        Case{"forced indentation", forced_levels(), "NON_REPEATED 2\nPAGE_LENGTH 20\n"},
        Case{"the widest spacing", red_and_green(),
             "LINE_SPACE 9\nPAGE_LENGTH 30\nRIGHT_MARGIN 20\n"},
        Case{"a heading of three lines at length 18", salons(),
             "RIGHT_MARGIN 15\nPAGE_LENGTH 18\n"},
        Case{"a heading of three lines at length 19", salons(),
             "RIGHT_MARGIN 15\nPAGE_LENGTH 19\n"},
        Case{"see-also targets in braces", fern(), ""},
        Case{"two columns with the largest left margin", lettered(),
             "TWO_COLUMN 1\nLEFT_MARGIN 60\n", "Left margin too big: adjusted from 60 to 25"},
        Case{"short two-column pages", long_group_headings(1),
             "TWO_COLUMN 1\nHEAD_LETTER 1\nLINE_SPACE 2\nPAGE_LENGTH 20\nTOP_MARGIN 6\n"
             "BOTTOM_MARGIN 6\n"},
        Case{"short two-column pages, a longer first entry", long_group_headings(12345),
             "TWO_COLUMN 1\nHEAD_LETTER 1\nLINE_SPACE 2\nPAGE_LENGTH 20\nTOP_MARGIN 6\n"
             "BOTTOM_MARGIN 6\n"},
        Case{"a joined list at a column's end", joined_at_column_end(),
             "TWO_COLUMN 1\nPAGE_LENGTH 20\nRIGHT_MARGIN 35\n"}),
    [](const ::testing::TestParamInfo<Case>& info) { return testing::case_name(info.param.what); });

}  // namespace
}  // namespace veldor

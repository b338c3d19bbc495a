// vd9print's View and Print commands run headless over small indexes: the pages on the screen,
// and the printed pages read back from the PDF file they were kept in.
//
// Between entries the output takes any waiting key as a possible interrupt, so a key meant for
// a later prompt follows a pause in the scripts ("wait"), as a user's would.

#include "expected_files.h"
#include "failing_reads.h"
#include "kept_pdfs.h"
#include "output_words.h"
#include "print_program_fixture.h"
#include "text_contains.h"

#include "options/layout_file.h"
#include "options/layout_options.h"

#include "indexdata/entry_batches.h"

#include "platform/process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;
using Batches = std::map<int, std::vector<std::string>>;

const Batches apples = {{1, {"apples, green, 15", "apples, red, 12"}}};

using testing::PRINT_SCRIPT;
// The same with Esc at the heading: no heading.
constexpr const char* NO_HEADING_SCRIPT = "P\nEnter\nEsc\nEnter\nwait 100\nEnter\nM\n";

class PrintOutputTest : public testing::PrintProgramTest {
protected:
    // The unprintable margin of an office printer, a quarter inch, in points.
    static constexpr double MARGIN = 18;

    void SetUp() override
    {
        PrintProgramTest::SetUp();
        pdfs.emplace(folder.path());
    }
    void TearDown() override
    {
        env.restore();
        pdfs.reset();
        PrintProgramTest::TearDown();
    }

    std::vector<std::string> pdf_files() const { return pdfs->files(); }

    // The rows of the one PDF printed, each word placed in its cell of the grid of 10
    // characters and 6 lines an inch the printer layout starts with, which begins inside the
    // page's unprintable margin; "<page>" between pages.
    std::vector<std::string> printed_lines() const
    {
        std::vector<std::string> lines;
        for (const testing::Sheet& sheet : testing::sheets_of(pdfs->boxes_of_only_file())) {
            if (!lines.empty())
                lines.push_back("<page>");
            lines.insert(lines.end(), sheet.begin(), sheet.end());
        }
        return lines;
    }

    // The heading kept in the index's heading file.
    std::string stored_heading() const
    {
        const std::string bytes = folder.read("book.HED");
        return bytes.size() < 2 ? std::string() : bytes.substr(2);
    }

    std::optional<testing::KeptPdfs> pdfs;
    plat::proc::SavedEnvironment env;
};

std::vector<std::string> rows_of(const std::string& screen, int count)
{
    std::vector<std::string> rows;
    for (int row = 0; row < count; ++row)
        rows.push_back(testing::dumped_screen_row(screen, row));
    return rows;
}

TEST_F(PrintOutputTest, ViewShowsSubheadingsUnderTheirMainHeading)
{
    make_index(7, apples);
    ASSERT_EQ(run_on_index("V\nwait 100\nsnapshot view\nF1\nwait 100\nA\nM\n"), 0);
    const std::vector<std::string> expected = {"apples", "   green  15", "   red  12", ""};
    EXPECT_EQ(rows_of(screen("view"), 4), expected);
    EXPECT_FALSE(fs::exists(folder / "book.HED"));
    EXPECT_TRUE(pdf_files().empty());
}

// A read of a batch that fails after pages were shown ends the program with "Can't read file"
// on the screen above the ending prompt, wherever the page left the cursor: at the foot of the
// last page shown the message stood on the row the prompt takes, and was gone.
TEST_F(PrintOutputTest, ViewShowsWhyAReadOfABatchFailed)
{
    // One line an entry, and a read-ahead block of 655 records: the second block is read with
    // pages on the screen.
    std::vector<std::string> entries;
    for (char a = 'a'; a <= 'z'; ++a)
        for (char b = 'a'; b <= 'z'; ++b)
            entries.push_back(std::string("ap") + a + b + ", " +
                              std::to_string(entries.size() + 1));
    make_index(7, {{1, entries}});
    std::string pages;
    for (int page = 0; page < 30; ++page)
        pages += "wait 20\nEnter\n";
    {
        const testing::ScopedFailingReads failing({.ending = "/book1.IND",
                                                   .at = std::to_string(656 * FIXTURE_RECSIZE + 3),
                                                   .times = "1"});
        EXPECT_EQ(run_on_index("V\n" + pages), 1);
    }
    const std::string exit = screen("exit");
    EXPECT_TRUE(testing::contains(exit, "Can't read file")) << exit;
    EXPECT_TRUE(testing::contains(exit, "VELDOR finished")) << exit;
}

// A batch the output refuses names its file, on the row above the ending prompt: one cut inside
// its last record or whose header counts past its end, refused before View begins, and a read
// that fails as View shows the entries.
TEST_F(PrintOutputTest, ARefusedBatchIsNamedAboveTheEndingPrompt)
{
    std::vector<std::string> entries;
    for (int n = 1; n <= 30; ++n)
        entries.push_back("apples " + std::to_string(n) + ", " + std::to_string(n));
    make_index(7, {{1, entries}});
    const std::string batch = folder / "book1.IND";
    const std::string whole = folder.read("book1.IND");
    std::string counting_past = whole;
    counting_past[4] = 90;  // the record count, little-endian
    std::string pages;
    for (int page = 0; page < 3; ++page)
        pages += "wait 20\nEnter\n";
    struct Case {
        const char* what;
        std::string bytes;
        testing::FailingReads reads;
    };
    const Case cases[] = {
        {"its last record cut short", whole.substr(0, whole.size() - FIXTURE_RECSIZE + 12), {}},
        {"a header counting past its file", counting_past, {}},
        {"a read failing in View", whole,
         {.ending = "/book1.IND", .at = std::to_string(20 * FIXTURE_RECSIZE + 3), .times = "1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.write("book1.IND", c.bytes);
        int status = 0;
        {
            std::optional<testing::ScopedFailingReads> failing;
            if (!c.reads.ending.empty())
                failing.emplace(c.reads);
            status = run_on_index("V\n" + pages);
        }
        EXPECT_EQ(status, 1);
        const std::string exit = screen("exit");
        EXPECT_TRUE(testing::contains(exit, "Can't read file " + batch +
                                                "\nVELDOR finished:  -- Press any key"))
            << exit;
    }
}

// A target that ends in a number is written with the page blocker where it would otherwise read
// as a page reference (the merge puts it so): View and the printed page show the target whole,
// without the blocker.
TEST_F(PrintOutputTest, ATargetKeptFromBeingReadAsAPageShowsWholeWithoutItsBlocker)
{
    make_index(7, Batches{{6, {"Jets ^see^ Airbus; Boeing 747~!~"}}});
    ASSERT_EQ(run_on_index("V\nwait 100\nsnapshot view\nF1\nwait 100\nA\nM\n"), 0);
    EXPECT_EQ(rows_of(screen("view"), 2),
              (std::vector<std::string>{"Jets see Airbus; Boeing 747", ""}));
    ASSERT_EQ(run_on_index(PRINT_SCRIPT), 0);
    const std::vector<std::string> printed = printed_lines();
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[1], "Jets see Airbus; Boeing 747");
}

// Under code page 437, which has no capital O with a stroke and no small omega, the index keeps
// them as replacement codes: View shows and Print prints the characters they stand for, each
// in one cell.
TEST_F(PrintOutputTest, CharactersKeptAsReplacementCodesAreShownAndPrinted)
{
    folder.write("veldor.ini", "   80\t; console screen width\r\n"
                               "   25\t; console screen height\r\n"
                               "  437\t; active code page\r\n"
                               "    0\t; font size\r\n");
    const std::string entry = "Hans O{[/]}stergaard, [omega]-3, 8";
    make_index(7, Batches{{entry_batch(entry), {entry}}});
    const std::string shown = "Hans \u00D8stergaard, \u03C9-3  8";
    ASSERT_EQ(run_on_index("V\nwait 100\nsnapshot view\nF1\nwait 100\nA\nM\n"), 0);
    EXPECT_EQ(rows_of(screen("view"), 2), (std::vector<std::string>{shown, ""}));
    ASSERT_EQ(run_on_index(PRINT_SCRIPT), 0);
    const std::vector<std::string> files = pdf_files();
    ASSERT_EQ(files.size(), 1u);
    std::string printed;
    ASSERT_EQ(plat::proc::run_filter({"pdftotext", files[0], "-"}, {}, &printed, 20000), 0);
    EXPECT_TRUE(printed.find("Hans \u00D8stergaard,") != std::string::npos) << printed;
    EXPECT_TRUE(printed.find("\u03C9-3") != std::string::npos) << printed;
}

// A heading kept with the named code of a character the code page lacks is shown under the
// letter of that character, in its place among the others: taken for a query's, it ended the
// output there, and the entries after it were missing.
TEST_F(PrintOutputTest, AHeadingBeginningWithANamedCodeIsShownUnderItsCharactersLetter)
{
    make_index(7, Batches{{1, {"[alpha]-amylase, 59", "apples, 1"}}, {2, {"bananas, 3"}}});
    ASSERT_EQ(run_on_index("V\nwait 100\nsnapshot view\nF1\nwait 100\nA\nM\n"), 0);
    EXPECT_EQ(rows_of(screen("view"), 4),
              (std::vector<std::string>{"\u03b1-amylase  59", "apples  1", "", "bananas  3"}));
}

// Under code page 850 a heading typed with one of the page's accented capitals that 437 lacks
// is its small form's heading: the output sets it out once, its subheading under it.
TEST_F(PrintOutputTest, AHeadingInTheCodePagesCapitalsIsSetOutOnceWithItsSmallForm)
{
    make_index(7, Batches{{letter_batch('O'), {"\xa2" "bidos, 6", "\xe0" "BIDOS, history, 8"}}});
    ASSERT_EQ(run_on_index("V\nwait 100\nsnapshot view\nF1\nwait 100\nA\nM\n"), 0);
    EXPECT_EQ(rows_of(screen("view"), 3),
              (std::vector<std::string>{"\u00f3bidos  6", "   history  8", ""}));
}

TEST_F(PrintOutputTest, PrintWithTheDefaultLayoutPrintsTheHeadingAndEntries)
{
    make_index(7, apples);
    ASSERT_EQ(run_on_index(PRINT_SCRIPT), 0);
    const std::string heading = stored_heading();
    EXPECT_TRUE(heading.starts_with(path_in_heading() + " ")) << heading;
    // The 66-line page cut to the 60 lines of the sheet: one sheet, no empty one after it.
    const std::vector<std::string> expected = {heading, "apples", "   green  15", "   red  12"};
    EXPECT_EQ(printed_lines(), expected);
}

TEST_F(PrintOutputTest, AMissingBatchEndsTheProgramBeforeAnythingIsWritten)
{
    make_index(7, apples);
    fs::remove(folder / "book3.IND");
    EXPECT_EQ(run_on_index("P\nEnter\nEnter\nEnter\n"), 1);
    EXPECT_NE(screen("exit").find("Can't find file " + index() + "3.IND"), std::string::npos);
    EXPECT_TRUE(pdf_files().empty());
    EXPECT_FALSE(fs::exists(folder / "book.HED"));
}

TEST_F(PrintOutputTest, WithoutThePrintingModulePrintSaysWhyAndKeepsNothing)
{
    make_index(7, apples);
    const std::string module = folder / "missing/libveldor_printing.so";
    env.set("VELDOR_PRINT_MODULE", module);
    ASSERT_EQ(run_on_index("P\nEnter\nEnter\nEnter\nwait 100\nsnapshot note\nEnter\nM\n"), 0);
    // The note names the module that could not be loaded and why.
    const std::string note = screen("note");
    EXPECT_NE(note.find(module + ":"), std::string::npos) << note;
    EXPECT_NE(note.find("No such file or directory"), std::string::npos) << note;
    EXPECT_TRUE(pdf_files().empty());
}

// P says what it prints above the printer check; after printing, the key that answers the note
// on the PDF file is the last one asked for, so the next reaches the menu.
TEST_F(PrintOutputTest, PrintNamesTheIndexAndLeavesTheNextKeyToTheMenu)
{
    make_index(7, apples);
    ASSERT_EQ(run_on_index("P\nsnapshot check\nEnter\nEnter\nEnter\nwait 100\nEnter\nC\n"
                           "snapshot layout\nEnter\nM\n"),
              0);
    const std::string check = screen("check");
    EXPECT_EQ(testing::dumped_screen_row(check, 2), "Printing index " + index() + " from A to Z")
        << check;
    EXPECT_NE(check.find("The current default printer is"), std::string::npos) << check;
    EXPECT_NE(screen("layout").find("VELDOR OUTPUT LAYOUT OPTIONS MENU 1"), std::string::npos)
        << screen("layout");
}

// The count of lines printed stays readable above the note that names the kept PDF file.
TEST_F(PrintOutputTest, TheCountOfLinesPrintedShowsAboveTheNoteOnThePdfFile)
{
    make_index(7, apples);
    ASSERT_EQ(run_on_index("P\nEnter\nEnter\nEnter\nwait 100\nsnapshot note\nEnter\nM\n"), 0);
    const std::string note = screen("note");
    EXPECT_EQ(testing::dumped_screen_row(note, 12),
              std::string(10, ' ') + "\u2502 Lines printed: 4" + std::string(41, ' ') + "\u2502")
        << note;
    EXPECT_NE(note.find("Printed to the PDF file"), std::string::npos) << note;
    EXPECT_NE(note.find("Press any key"), std::string::npos) << note;
}

// With no print queue the printed pages are kept as a PDF file beside the index, numbered as
// the quick files are, and named in the note; the text stays a quarter inch from every edge of
// the Letter page, as an office printer would print it.
TEST_F(PrintOutputTest, AKeptPdfLiesBesideItsIndexInsideAQuarterInchMargin)
{
    env.set("VELDOR_PDF_DIR", "");
    // More than a page of lines that reach the right margin and wrap.
    std::vector<std::string> entries;
    for (int i = 10; i < 60; ++i)
        entries.push_back("salt" + std::to_string(i) +
                          " with a heading long enough to pass the right margin of the page, " +
                          std::to_string(i));
    make_index(7, {{9, entries}});
    ASSERT_EQ(run_on_index("P\nEnter\nEnter\nEnter\nwait 100\nsnapshot note\nEnter\nM\n"), 0);
    // The note names it.
    EXPECT_NE(screen("note").find("/book.000.pdf"), std::string::npos) << screen("note");
    const std::string kept = folder / "book.000.pdf";
    ASSERT_TRUE(fs::exists(kept));
    EXPECT_TRUE(pdf_files().empty());

    std::string boxes;
    ASSERT_EQ(plat::proc::run_filter({"pdftotext", "-bbox", kept, "-"}, {}, &boxes, 20000), 0);
    const auto number = [](const std::string& line, const std::string& name) {
        const auto at = line.find(name + "=\"");
        return std::stod(line.substr(at + name.size() + 2));
    };
    int words = 0;
    std::istringstream in(boxes);
    for (std::string line; std::getline(in, line);) {
        if (line.find("<page ") != std::string::npos) {
            EXPECT_EQ(number(line, "width"), 612);
            EXPECT_EQ(number(line, "height"), 792);
        }
        if (line.find("<word ") == std::string::npos)
            continue;
        ++words;
        EXPECT_GE(number(line, "xMin"), MARGIN) << line;
        EXPECT_GE(number(line, "yMin"), MARGIN) << line;
        EXPECT_LE(number(line, "xMax"), 612 - MARGIN) << line;
        EXPECT_LE(number(line, "yMax"), 792 - MARGIN) << line;
    }
    EXPECT_GT(words, 60);
}

// A layout made in the test, saved as the index's default9.lay with the program's saver, and
// the output expected of it: printed rows in a fixture file ("<heading>" for the heading asked
// for, none when nothing is printed), or the screen's first rows.
struct LayoutCase {
    const char* name;
    void (*set)();
    Batches batches;
    std::string script;
    const char* fixture;
    std::vector<std::string> rows;
};

const Batches fruit = {{1, {"apples, 3", "apricots, 12-14"}},
                       {2, {"bananas, 7", "blackberries, 9"}},
                       {3, {"cherries, 22"}},
                       {7, {"melons, 40", "nectarines, 8"}},
                       {8, {"pears, 5"}}};

class LayoutCaseTest : public PrintOutputTest {
protected:
    void save_layout(void (*set)())
    {
        reset_layout_options();
        set();
        ASSERT_TRUE(write_layout_file(folder / "default9.lay"));
        reset_layout_options();
    }
    // The printed rows as a text, the heading shown as "<heading>".
    std::string printed_text() const
    {
        const std::string heading = stored_heading();
        std::string text;
        for (std::string line : printed_lines()) {
            if (!heading.empty() && line == heading)
                line = "<heading>";
            text += line + "\n";
        }
        return text;
    }
};

Batches s_entries(int count)
{
    std::vector<std::string> entries;
    for (int i = 10; i < 10 + count; ++i)
        entries.push_back("salt" + std::to_string(i) + ", " + std::to_string(i));
    return {{9, entries}};
}

// `count` entries under A, then one under B.
Batches a_entries_then_bananas(int count)
{
    std::vector<std::string> entries;
    for (int i = 10; i < 10 + count; ++i)
        entries.push_back("ash" + std::to_string(i) + ", " + std::to_string(i));
    return {{1, entries}, {2, {"bananas, 7"}}};
}

void letter_headers_on_short_pages()
{
    HEAD_LETTER = 1;
    PAGE_LENGTH = 20;
}

constexpr const char* VIEW_SCRIPT = "V\nwait 100\nsnapshot view\nF1\nwait 100\nA\nM\n";

TEST_F(LayoutCaseTest, PrintedLayouts)
{
    const std::vector<LayoutCase> cases = {
        {"top margin 5",
         [] {
             TOP_MARGIN = 5;
             PAGE_NUMBER = 1;
             PAGE_LENGTH = 20;
         },
         apples, PRINT_SCRIPT, "printed_top_margin.txt", {}},
        {"roman page number",
         [] {
             PAGE_NUMBER = 1;
             ROMAN = 1;
             FIRST_PAGE_NUMBER = 14;
             PAGE_LENGTH = 20;
         },
         apples, PRINT_SCRIPT, "printed_roman_page.txt", {}},
        {"two columns on three pages",
         [] {
             TWO_COLUMN = 1;
             PAGE_LENGTH = 20;
             RIGHT_MARGIN = 30;
         },
         s_entries(90), NO_HEADING_SCRIPT, "printed_two_columns.txt", {}},
        // 19 entries a column: the second page is only a left column, and still numbered.
        {"numbered two columns, the last page one column",
         [] {
             TWO_COLUMN = 1;
             PAGE_LENGTH = 20;
             RIGHT_MARGIN = 30;
             PAGE_NUMBER = 1;
         },
         s_entries(45), NO_HEADING_SCRIPT, "printed_two_columns_numbered.txt", {}},
        {"last letter M", [] { SLAST_LETTER = "M"; }, fruit, PRINT_SCRIPT,
         "printed_last_letter_m.txt", {}},
        // The header is measured while the line before it is still open: with the heading and
        // 14 entries above it, it would start on row 16 of 20 and waits for the next page with
        // bananas (row 20 of the same sheet: pages of 20 lines run on over a sheet of 60); with
        // 13 it starts on row 15.
        {"letter header near the foot", letter_headers_on_short_pages,
         a_entries_then_bananas(14), PRINT_SCRIPT, "printed_letter_near_foot.txt", {}},
        {"letter header with room", letter_headers_on_short_pages,
         a_entries_then_bananas(13), PRINT_SCRIPT, "printed_letter_with_room.txt", {}},
        // Each sheet waits for a key: Enter after the first, Esc and A after the second.
        {"Esc then A at the second sheet",
         [] {
             PAPER_PAUSE = 1;
             PAGE_LENGTH = 20;
         },
         s_entries(60),
         "P\nEnter\nEnter\nEnter\nwait 100\nEnter\nwait 100\nEsc\nwait 100\nA\nwait 100\nEnter\n"
         "M\n",
         "printed_abandoned.txt", {}},
        {"F1 at the heading", [] {}, fruit, "P\nEnter\nF1\nM\n", nullptr, {}},
        // The group is chosen by a quick setup file, as a layout file does not hold it; the
        // entries are upper-cased before they are matched. Letters without an entry of the
        // group get no header.
        {"print group", [] { HEAD_LETTER = 1; }, {{1, {"apples, green, 15", "apples, red, 12", "apricots, 4"}},
                                {2, {"bananas, red, 7"}}, {3, {"cherries, 22"}}},
         std::string("Q\nB\ntype group.qsu\nEnter\nEnter\n") + PRINT_SCRIPT,
         "printed_group.txt", {}},
        // A group text kept in lower case (as the editing program keeps it in its case-respecting
        // search modes) is folded as the entries are, and selects the same entries.
        {"print group in lower case", [] { HEAD_LETTER = 1; },
         {{1, {"apples, green, 15", "apples, red, 12", "apricots, 4"}},
          {2, {"bananas, red, 7"}}, {3, {"cherries, 22"}}},
         std::string("Q\nB\ntype lower.qsu\nEnter\nEnter\n") + PRINT_SCRIPT,
         "printed_group.txt", {}},
        // A quick setup file's page length is kept, though the menu would not go below 20.
        {"page length 12 from a quick setup file", [] {}, s_entries(25),
         std::string("Q\nB\ntype short.qsu\nEnter\nEnter\n") + NO_HEADING_SCRIPT,
         "printed_page_length_12.txt", {}},
    };
    folder.write("group.qsu", "; Group listing\r\nPRINT_GROUP 1\r\nSELECT_PATTERN \"RED\"\r\n");
    folder.write("lower.qsu", "; Group listing\r\nPRINT_GROUP 1\r\nSELECT_PATTERN \"red\"\r\n");
    folder.write("short.qsu", "; Short pages\r\nPAGE_LENGTH 12\r\nPAGE_NUMBER 1\r\n");
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder / "pdf");
        fs::create_directory(folder / "pdf");
        fs::remove(folder / "book.HED");
        make_index(7, c.batches);
        save_layout(c.set);
        ASSERT_EQ(run_on_index(c.script), 0);
        if (!c.fixture) {
            EXPECT_TRUE(pdf_files().empty());
            EXPECT_FALSE(fs::exists(folder / "book.HED"));
            continue;
        }
        EXPECT_TRUE(fs::exists(folder / "book.HED"));
        testing::expect_fixture(printed_text(), c.fixture);
    }
}

TEST_F(LayoutCaseTest, ViewedLayouts)
{
    const std::vector<LayoutCase> cases = {
        {"non-repeated 2", [] { NON_REPEATED = 2; },
         {{1, {"apples, red, large, 12", "apples, red, small, 15", "apricots, dried, 4"}}},
         VIEW_SCRIPT, nullptr,
         {"apples", "   red", "      large  12", "      small  15", "apricots", "   dried  4", ""}},
        {"joined pears", [] {}, {{8, {"pears, 12", "pears, 15"}}}, VIEW_SCRIPT, nullptr,
         {"pears  12, 15", ""}},
        {"pears not merged", [] { MERGE_PAGE_NUMBERS = 0; }, {{8, {"pears, 12", "pears, 15"}}},
         VIEW_SCRIPT, nullptr, {"pears  12", "pears  15", ""}},
        // The pages of a range are joined by an en dash, as printed.
        {"page range", [] {}, {{1, {"apricots, 12-14"}}}, VIEW_SCRIPT, nullptr,
         {"apricots  12\u201314", ""}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        make_index(7, c.batches);
        save_layout(c.set);
        ASSERT_EQ(run_on_index(c.script), 0);
        EXPECT_EQ(rows_of(screen("view"), static_cast<int>(c.rows.size())), c.rows);
    }
}

}  // namespace
}  // namespace veldor

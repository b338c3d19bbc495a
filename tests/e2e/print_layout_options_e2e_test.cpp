// The layout options of the output set one at a time (each row of the layout and quick setup
// files, and the values only a layout file holds), each to a value other than its default, the
// margins, indents, gaps and page lengths to the edges the menus allow, over one index of a few
// hundred entries: the quick text file and the printed pages (kept as a PDF) hold every
// heading, subheading, page reference and cross-reference once, in order, as the default
// layout prints them or as the option should print them instead, and no line runs past its
// margin. Every row runs with its pages numbered too: every page, of the quick text file and
// printed, is numbered in turn at the foot of its own length, and no page or column begins
// inside an entry's page references without the entry's heading.
//
// The words compared are the runs of letters and digits: punctuation, the texts an option puts
// around them and the layout of the lines aside, which each row checks for where it matters.

#include "case_names.h"
#include "expected_files.h"
#include "kept_pdfs.h"
#include "layout_option_index.h"
#include "output_pages.h"
#include "output_words.h"
#include "print_program_fixture.h"

#include "options/layout_file.h"
#include "options/layout_options.h"
#include "options/quick_setup_file.h"

#include "indexdata/entry_batches.h"
#include "indexdata/index_definition.h"
#include "indexdata/sort_letter.h"
#include "platform/code_pages.h"
#include "platform/files.h"
#include "sortmerge/merge_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// A row of the table: the quick setup lines it sets, the values only a layout file holds, and
// what it prints instead of the default's words.
struct OptionRow {
    const char* what;
    std::string settings;
    std::function<void()> layout_only = {};
    std::function<std::vector<std::string>(const std::vector<IndexEntry>&, Target)> words = {};
    std::int16_t see_type = 0;
    // A text the row's setting puts among the words, in the targets that write it.
    struct Mark {
        std::string text;
        bool in_text = true;
        bool in_pdf = true;
    } mark = {};
};

void PrintTo(const OptionRow& row, std::ostream* out) { *out << row.what; }

// The rows, with the default layout first.
std::vector<OptionRow> option_rows()
{
    const auto with = [](Printing printing) {
        return [printing](const std::vector<IndexEntry>& index, Target target) {
            return printed_words(index, printing, target);
        };
    };
    // Runs of words replaced, in the quick text file alone where `text_only`.
    struct Swap {
        std::vector<std::string> from;
        std::vector<std::string> to;
        bool text_only = false;
    };
    const auto swapped = [](std::vector<Swap> swaps) {
        return [swaps](const std::vector<IndexEntry>& index, Target target) {
            std::vector<std::string> words = default_words(index, target);
            for (const Swap& swap : swaps)
                if (!swap.text_only || target == Target::text)
                    words = replaced(words, swap.from, swap.to);
            return words;
        };
    };
    // The subheadings from `first` level down in page order.
    const auto in_order = [](std::size_t first, bool descending) {
        return [first, descending](const std::vector<IndexEntry>& index, Target target) {
            std::vector<IndexEntry> ordered = index;
            for (std::size_t level = first; level < 3; ++level)
                ordered = in_page_order(ordered, level, descending);
            return default_words(ordered, target);
        };
    };
    // The entries filed under the letters from C to M.
    const auto c_to_m = [](const IndexEntry& entry) {
        const std::uint8_t letter = entry_filing_letter(entry.record);
        return letter >= 'C' && letter <= 'M';
    };
    const auto kept = [](std::function<bool(const IndexEntry&)> wanted) {
        return [wanted](const std::vector<IndexEntry>& index, Target target) {
            std::vector<IndexEntry> chosen;
            for (const IndexEntry& entry : index)
                if (wanted(entry))
                    chosen.push_back(entry);
            return default_words(chosen, target);
        };
    };
    return {
        {"the default layout", ""},
        {"description", "LAY_DESC \"Another layout\"\n"},
        {"device", "DEVICE \"PRN\"\n"},
        {"run-on separator", "RUNON 1\nRUNSEP \"| \"\n", {}, {}, 0, {"s1  7| s2"}},
        {"continued text", "CONTINUED_FLAG 1\nCONTINUED_TEXT \" (cont)\"\nPAGE_NUMBER 1\n"},
        {"header letters", "HEAD_LETTER 1\n"},
        {"header letter punctuation",
         "HEAD_LETTER 1\nNEW_LETTER_PUNCT \"<<\"\nCANCEL_NEW_LETTER \">>\"\n", {}, {}, 0, 
         {"<<B>>"}},
        {"doubled header letters", "HEAD_LETTER 1\nBETWEEN_HEADER_LETTERS_TEXT \"-\"\n", {}, {}, 0,
          {"A-A"}},
        {"end text", "END_TEXT \"#\"\n", {}, {}, 0, {"aebo  283#"}},
        {"end punctuation", "END_PUNCT \": \"\n", {}, {}, 0, {"aade:  323"}},
        {"volume separator", "VOLUME_SEPARATOR \":\"\n", {}, {}, 0, {"2:45"}},
        {"page separator", "PAGE_SEPARATOR \"; \"\n", {}, {}, 0, {"323; 261"}},
        {"page concatenator", "PAGE_CONCATENATOR \"=\"\n", {}, {}, 0, {"324=327"}},
        {"shortest page", "PAGE_LENGTH 20\nPAGE_NUMBER 1\n"},
        {"longest page", "PAGE_LENGTH 600\nPAGE_NUMBER 1\n"},
        {"largest top margin", "TOP_MARGIN 66\nPAGE_NUMBER 1\n"},
        // A top margin the page holds, which the sheet does not once the page is cut to it.
        {"top margin past the sheet", "TOP_MARGIN 62\nBOTTOM_MARGIN 4\nPAGE_NUMBER 1\n"},
        {"largest bottom margin", "BOTTOM_MARGIN 66\nPAGE_NUMBER 1\n"},
        {"top and bottom margins", "TOP_MARGIN 25\nBOTTOM_MARGIN 25\nPAGE_NUMBER 1\n"},
        {"largest left margin", "LEFT_MARGIN 60\n"},
        {"smallest right margin", "RIGHT_MARGIN 15\n"},
        {"largest right margin", "RIGHT_MARGIN 32767\n"},
        {"one heading level", "NO_HEAD 1\n", {}, with({.most_headings = 1})},
        {"two heading levels", "NO_HEAD 2\n", {}, with({.most_headings = 2})},
        {"no heading indent", "HEAD_INDENT 0\n"},
        {"largest heading indent", "HEAD_INDENT 10\n"},
        {"no page gap", "PAGE_GAP 0\n"},
        {"largest page gap", "PAGE_GAP 10\n"},
        {"roman page numbers", "PAGE_NUMBER 1\nROMAN 1\n"},
        {"forced indentation", "NON_REPEATED 2\n"},
        {"most forced indentation", "NON_REPEATED 20\n"},
        {"no line gap", "LINE_GAP 0\n"},
        {"largest line gap", "LINE_GAP 10\nPAGE_NUMBER 1\n"},
        {"no wrap indent", "WRAP_INDENT 0\n"},
        {"largest wrap indent", "WRAP_INDENT 9\n"},
        {"double spacing", "LINE_SPACE 2\nPAGE_NUMBER 1\n"},
        {"widest spacing", "LINE_SPACE 9\nPAGE_NUMBER 1\n"},
        {"page numbers", "PAGE_NUMBER 1\n"},
        {"last first page number", "PAGE_NUMBER 1\nFIRST_PAGE_NUMBER 32767\n"},
        {"page number gap", "PAGE_NUMBER 1\nBOTTOM_MARGIN 10\nPN_GAP 10\n"},
        {"page breaks translated", "WS_PAGE 1\n"},
        {"pages parted by blank lines", "WS_PAGE 2\n"},
        {"form feeds", "FORM_FEED 1\nPAGE_NUMBER 1\n"},
        {"new page text", "FORM_FEED 1\nNEW_PAGE \"##\"\n", {}, {}, 0, {"##", false}},
        // Runs of subheadings from the first level on in the order of their pages.
        {"subheadings in page order", "PGNO_SORT 1\n", {}, in_order(1, false)},
        {"subheadings in reverse page order", "PGNO_SORT 2\nREVERSE_ORDER 1\n", {},
         in_order(1, true)},
        {"page order from the third level", "PGNO_SORT 2\nREVERSE_ORDER 1\nMIN_SORT_LEVEL 2\n",
         {}, in_order(2, true)},
        {"right-justified page numbers", "RIGHT_JUSTIFY_PAGES 1\n"},
        {"filler", "RIGHT_JUSTIFY_PAGES 1\nFILLER 46\n", {}, {}, 0, {"....283"}},
        {"page number margins",
         "RIGHT_JUSTIFY_PAGES 1\nFRPN 0\nRIGHT_MARGIN 50\nRMPN 50\nRMPNMAX 5000\n"},
        {"head run on", "HEAD_RUN_ON 1\n"},
        {"head run on in run-on style", "HEAD_RUN_ON 1\nRUNON 1\n"},
        {"continued headings", "CONTINUED_FLAG 1\nPAGE_NUMBER 1\n"},
        {"run-on style", "RUNON 1\nPAGE_NUMBER 1\n"},
        {"run-on level", "RUNON 1\nRUNON_LEVEL 1\n"},
        {"deepest run-on level", "RUNON 1\nRUNON_LEVEL 9\n"},
        {"indent codes", "IND_CODE 1\n"},
        {"left margin text", "IND_CODE 1\nLM_TEXT \">>\"\n", {}, {}, 0, {">>aade"}},
        {"indent and end tables",
         "IND_CODE 1\nIND_TABLE\nIND_TABLE      1  \"+++\"\n"
         "END_TABLE\nEND_TABLE      0  \"|\"\n",
         {}, {}, 0, {"+++alto  59, 359"}},
        {"blank line before headings", "BL_BEFORE_HEADING 1\n"},
        {"heading line feed", "BL_BEFORE_HEADING 1\nHEADING_LINEFEED \"*\"\n", {}, {}, 0, 
         {"*"}},
        {"printer line feed", "LNFD \"\\010\"\n"},
        {"word-processor line feed", "WPLNFD \"\\013\\010\"\n"},
        {"begin text", "BEGIN_TEXT \">\"\n", {}, {}, 0, {">aade"}},
        {"end of print", "END_OF_PRINT \"###\"\n", {}, {}, 0, {"###"}},
        {"first subheading run on", "FIRST_SUB_RUN 1\n"},
        {"hard hyphens", "HARD_HYPHEN 1\n"},
        {"breaks at commas only", "LINE_BREAK \",\"\n"},
        {"case respected", "CASE_SENSITIVE 1\n", {},
         with({.sharing = Printing::Sharing::exact})},
        {"swapped marks",
         "SWAP_QUOTES 1\nSWAP_APOSTROPHE 1\nSWAP_CARAT 1\nSWAP_BACKSLASH 1\n", {}, {}, 0, 
         {"dogs,' care"}},
        {"page numbers not merged", "MERGE_PAGE_NUMBERS 0\n", {},
         swapped({{{"kale", "3", "9", "27"}, {"kale", "3", "kale", "9", "kale", "27"}}})},
        {"HTML codes", "HTML_CODES 1\n"},
        {"database style", "DATABASE_STYLE 1\n", {},
         with({.sharing = Printing::Sharing::none, .joined = false})},
        {"database style without the first heading", "DATABASE_STYLE 1\nOMIT_FIRST_HEADING 1\n",
         {}, with({.sharing = Printing::Sharing::none, .joined = false, .first_heading = false})},
        {"translation of old texts", "TRANSLATE_PRE_V8 1\n"},
        {"fields filled out",
         "FILL_OUT_FIELDS 1\nNUMBER_OF_FIELDS 3\nHEAD_PUNCT\nHEAD_PUNCT     1  \"/\"\n"},
        {"heading punctuation", "HEAD_PUNCT\nHEAD_PUNCT     0  \":\"\n", {}, {}, 0, 
         {"pact:"}},
        {"inserted heading punctuation", "INS_HEAD_PUNCT\nINS_HEAD_PUNCT 0  \"/ \"\n", {}, {}, 0,
          {"dogs'/ care"}},
        {"locator end", "LOCATOR_END_PUNCT \".\"\n", {}, {}, 0, {"aebo  283."}},
        {"cross-reference end", "XREF_END_PUNCT \"!\"\n", {}, {}, 0, {"see aade!"}},
        {"title line feed", "TITLE_LINEFEED \"*\"\n", {}, {}, 0, {"*", true, false}},
        {"letter line feed", "LETTER_LINEFEED \"*\"\n"},
        {"letter line feed without letters", "INSERT_LETTER_LINEFEED 1\nLETTER_LINEFEED \"*\"\n",
         {}, {}, 0, {"*"}},
        // The file gets the escapes of the unicode table in place of a replacement code.
        {"unicode escapes", "AUTOMATIC_UNICODE 1\n", {},
         swapped({{{"alpha"}, {"f2", "u945", "20"}, true}})},
        {"unicode escape texts",
         "AUTOMATIC_UNICODE 1\nUNICODE_BEFORE_TEXT \"<u\"\nUNICODE_AFTER_TEXT \">\"\n"
         "UNICODE_HEX 1\n",
         {}, swapped({{{"alpha"}, {"u3b1"}, true}})},
        {"unicode table after the user's codes", "UNICODE_PRECEDENCE 0\n"},
        {"volume type left alone", "AUTO_BOLD_VOLUME 0\nAUTO_ITALIC_VOLUME 0\n"},
        {"text after see also", "TEXT_AFTER_SEE_ALSO \"~\"\n"},
        {"tildes replaced",
         "REPLACE_TILDES 1\nTEXT_FOR_OPENING_TILDE \"(\"\nTEXT_FOR_CLOSING_TILDE \")\"\n", {},
         swapped({{{"tea", "14"}, {"tea", "note", "14"}}})},
        {"braces replaced",
         "REPLACE_CURLY_BRACKETS 1\nTEXT_FOR_OPENING_CURLY \"<\"\n"
         "TEXT_FOR_CLOSING_CURLY \">\"\n",
         {}, {}, 0, {"<The >bay", true, false}},
        {"texts of the layout files only", "TEXT_BEFORE_SEE_ALSO \"x\"\nTEXT_AFTER_SEE \"y\"\n"},
        {"entry to page table",
         "USE_ENTRY_PAGE_TABLE 1\nENTRY_PAGE_TABLE\nENTRY_PAGE_TABLE 0  \": \"\n", {}, {}, 0, 
         {"aade:  323"}},
        {"group listing", "PRINT_GROUP 1\nSELECT_PATTERN \"alto\"\n", {},
         kept([](const IndexEntry& entry) {
             return entry.record.find("alto") != std::string::npos;
         })},
        {"print range", "SFIRST_LETTER \"C\"\nSLAST_LETTER \"M\"\n", {},
         kept(c_to_m)},
        {"volumes suppressed", "SUPRESS_VOLUME 1\n", {},
         swapped({{{"vale", "2", "45", "48", "3", "12"}, {"vale", "45", "48", "12"}},
                  {{"ward", "1203", "5"}, {"ward", "5"}}})},
        {"volumes repeated", "REP_VOL_NUM 1\n", {},
         swapped({{{"vale", "2", "45", "48"}, {"vale", "2", "45", "2", "48"}}})},
        {"roman volumes", "VOL_ROMAN 1\n", {},
         swapped({{{"vale", "2", "45", "48", "3", "12"}, {"vale", "ii", "45", "48", "iii", "12"}},
                  {{"ward", "1203"}, {"ward", "mcciii"}}})},
        {"volume split",
         "NO_SPLITS 1\nSPLIT_SIZE\nSPLIT_SIZE     0  2\nTRAN_SPLIT\nTRAN_SPLIT     0  3\n"
                         "VOL_ROMAN 0\nSPLIT_TABLE\nSPLIT_TABLE    0  \" \"\n", {},
         swapped({{{"vale", "2", "45", "48", "3", "12"},
                   {"vale", "2", "Unknown", "Month", "45", "48", "3", "Unknown", "Month", "12"}},
                  {{"ward", "1203"}, {"ward", "12", "March"}}})},
        {"split sequence",
         "NO_SPLITS 1\nSPLIT_SIZE\nSPLIT_SIZE     0  2\nDATE_STYLE \"1023456789\"\n", {},
         swapped({{{"ward", "1203"}, {"ward", "0312"}}})},
        {"user translation", "VOL_ROMAN 11\nCUSTOM\nCUSTOM 0 2 \"two\"\nCUSTOM 0 3 \"three\"\n", {},
         swapped({{{"vale", "2", "45", "48", "3", "12"},
                   {"vale", "two", "45", "48", "three", "12"}},
                  {{"ward", "1203"}, {"ward"}}})},
        {"mapping", "VOL_ROMAN 21\nMAPPING\nMAPPING 0 0 2 \"Two\"\n", {},
         swapped({{{"vale", "2", "45"}, {"vale", "Two", "45"}}})},
        {"end of volumes", "END_OF_VOLUMES \"|\"\n", {}, {}, 0, {"48|"}},
        {"volume and page texts", "TBV \"<\"\nTAV \">\"\nTBP \"[\"\nTAP \"]\"\n", {}, {}, 0, 
         {"<2>.[45]"}},
        {"end of see also", "END_OF_SEE_ALSO \".\"\n", {}, {}, 0, {"see also auno."}},
        {"see also with pages a subheading", "SEE_P_SUB 1\n", {}, {}, 1},
        {"text between entry and see", "TEXT_ENTRY_SEE \": \"\n", {}, {}, 1},
        {"see also to run-on", "SEE_ALSO_TO_RUN_ON \"; \"\nRUNON 1\n", {}, {}, 2},
        {"page references before the last subheading", "",
         [] { page_refs_before_last_subheading = 1; },
         with({.joined = false, .pages_first = true})},
        {"space text", "", [] { space_text = "."; }, {}, 0, {"...alto"}},
        {"page gap kept for the entry to page table", "", [] { saved_page_gap = 7; }},
        {"print letters", "", [] {
             first_print_letter = 'C';
             last_print_letter = 'M';
         },
         kept(c_to_m)},
        {"two columns", "TWO_COLUMN 1\nPAGE_NUMBER 1\n"},
        {"paper pause", "PAPER_PAUSE 1\n"},
    };
}


class LayoutOptionRowTest : public testing::PrintProgramTest,
                            public ::testing::WithParamInterface<OptionRow> {
protected:
    void handover_settings() override
    {
        SEE_TYPE = GetParam().see_type;
        NO_ROMAN = 0;
    }

    void SetUp() override
    {
        PrintProgramTest::SetUp();
        record_size = 300;
        std::map<int, std::vector<std::string>> batches;
        for (const IndexEntry& entry : index)
            batches[entry_batch(entry.record)].push_back(entry.record);
        make_index(7, batches);
        for (const char* name : {"TXTDEFAULT.VWP", "rtfv9init.txt"})
            fs::copy_file(fs::path(VELDOR_BIN_DIR) / name, folder.path() / name);
        pdfs.emplace(folder.path());
    }
    void TearDown() override
    {
        pdfs.reset();
        PrintProgramTest::TearDown();
    }

    // Applies the quick setup lines `settings` (behind `base`, a quick setup file's text) and
    // the row's layout values to the layout options; the layout then in force.
    LayoutInForce apply(const std::string& base, const OptionRow& row)
    {
        reset_layout_options();
        folder.write("applied.qsu", base + "; the row\r\n" + row.settings);
        plat::fs::Stream qsu = plat::fs::fopen(folder / "applied.qsu", "rt");
        load_qsu_file(qsu);
        if (row.layout_only)
            row.layout_only();
        return layout_in_force();
    }

    // The row's layout as the user's default9.lay, and its quick setup lines as a file to load.
    void write_row_layout(const OptionRow& row)
    {
        apply("; defaults\r\n", row);
        ASSERT_TRUE(write_layout_file(folder / "default9.lay"));
        reset_layout_options();
        folder.write("row.qsu", "; the row\r\n" + row.settings);
    }

    // The quick text file made with the row's settings behind the prepared ones, as text.
    std::vector<std::string> quick_text(const OptionRow& row, LayoutInForce& layout)
    {
        write_row_layout(row);
        const std::string prepared =
            testing::read_whole_file(std::string(VELDOR_BIN_DIR) + "/TXTDEFAULT.QSU");
        layout = apply(prepared, row);
        // The quick file's lines never break: two columns share a line of 80 characters.
        if (layout.two_columns && layout.right_margin > 80)
            layout.right_margin = layout.widest_line = 40;
        reset_layout_options();
        std::vector<std::string> lines;
        for (const std::string& line : quick_text_file(prepared + row.settings))
            lines.push_back(shown(line, Target::text));
        return lines;
    }

    // The printed pages with the row's layout (no index heading), as their sheets.
    std::vector<Sheet> printed(const OptionRow& row, LayoutInForce& layout)
    {
        // The one kept PDF is this run's.
        for (const auto& kept : fs::directory_iterator(folder / "pdf"))
            fs::remove(kept.path());
        write_row_layout(row);
        layout = apply("; defaults\r\n", row);
        reset_layout_options();
        std::string script = "Q\nB\ntype row.qsu\nEnter\nEnter\nP\nEnter\nEscape\nEnter\n";
        // A key for each pause between pages, the note on the kept file and the menu.
        for (int key = 0; key < 60; ++key)
            script += "wait 100\nEnter\n";
        EXPECT_EQ(run_on_index(script), 0) << folder.read("dump.txt");
        const std::string bbox = pdfs->boxes_of_only_file();
        printer_lines = fit_to_printed_sheet(layout, bbox);
        return sheets_of(bbox);
    }

    // The row's output to `target` holds what it should, where it should.
    void check_row(const OptionRow& row, Target target)
    {
        LayoutInForce layout;
        Reading reading;
        if (target == Target::text) {
            const std::vector<std::string> lines = quick_text(row, layout);
            reading = read_text(lines, layout);
        } else {
            const std::vector<Sheet> sheets = printed(row, layout);
            reading = read_printed(sheets, layout, printer_lines);
        }
        std::vector<std::string> expected =
            row.words ? row.words(index, target) : default_words(index, target);
        if (target == Target::text) {
            // The index heading the quick file takes, as the heading file keeps it.
            const std::string kept = folder.read("book.HED");
            const std::vector<std::string> heading = words_of(shown(kept.substr(2), target));
            expected.insert(expected.begin(), heading.begin(), heading.end());
        }
        EXPECT_TRUE(reading.words == expected) << first_difference(reading.words, expected);
        EXPECT_EQ(reading.overruns, std::vector<std::string>{});
        if (!row.mark.text.empty() &&
            (target == Target::text ? row.mark.in_text : row.mark.in_pdf)) {
            EXPECT_NE(reading.text.find(row.mark.text), std::string::npos) << reading.text;
        }
        if (layout.page_numbers) {
            EXPECT_EQ(reading.numbers, page_numbers_in_turn(layout, reading.numbers.size()));
            EXPECT_FALSE(reading.numbers.empty());
            EXPECT_EQ(reading.misplaced_numbers, std::vector<std::string>{}) << reading.text;
        }
        if (layout.page_numbers || layout.two_columns) {
            EXPECT_EQ(tops_without_heading(reading, layout), std::vector<std::string>{}) << reading.text;
        }
        // Printed pages begin with the headings the entry at their top continues.
        if (layout.continued && target == Target::pdf) {
            EXPECT_GT(reading.continued, 0);
        }
        if (layout.header_letters) {
            std::vector<std::string> letters;
            for (char letter = 'A'; letter <= 'Z'; ++letter)
                if (letter != 'X')
                    letters.emplace_back(1, letter);
            EXPECT_EQ(reading.letters, letters);
        }
    }

    const std::vector<IndexEntry> index = option_index(GetParam().see_type);
    std::optional<testing::KeptPdfs> pdfs;
    int printer_lines = 0;
};

// The row with its pages numbered: the quick text file's pages end at their numbers, and each
// printed page is numbered at the foot of its own length.
OptionRow numbered(const OptionRow& row)
{
    OptionRow run = row;
    run.settings += "PAGE_NUMBER 1\n";
    return run;
}

// Every row's settings, over the index, the quick text file and the printed pages; a row that
// numbers no page runs again with its pages numbered. No page runs past its length or holds its
// number off its line, and no page or column begins inside an entry's page references without
// the entry's heading.
TEST_P(LayoutOptionRowTest, WritesEveryEntryOnceWithinItsMargins)
{
    std::vector<OptionRow> runs = {GetParam()};
    if (GetParam().settings.find("PAGE_NUMBER 1") == std::string::npos)
        runs.push_back(numbered(GetParam()));
    for (const OptionRow& row : runs) {
        SCOPED_TRACE(&row == &runs.front() ? "as the row stands" : "pages numbered");
        for (const Target target : {Target::text, Target::pdf}) {
            SCOPED_TRACE(target == Target::text ? "quick text file" : "printed pages");
            check_row(row, target);
        }
    }
}
// Every option of the layout is set by a row (the values only a layout file holds have rows of
// their own).
TEST(LayoutOptionRows, EveryOptionOfTheLayoutIsSetByARow)
{
    std::string settings;
    for (const OptionRow& row : option_rows())
        settings += row.settings;
    for (const LayoutOption& option : layout_options()) {
        const std::string name = std::string("\n") + option.mnemonic;
        EXPECT_TRUE(("\n" + settings).find(name + " ") != std::string::npos ||
                    ("\n" + settings).find(name + "\n") != std::string::npos)
            << option.mnemonic;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, LayoutOptionRowTest, ::testing::ValuesIn(option_rows()),
                         [](const ::testing::TestParamInfo<OptionRow>& info) {
                             return testing::case_name(info.param.what);
                         });

}  // namespace
}  // namespace veldor

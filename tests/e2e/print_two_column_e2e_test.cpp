// Two-column pages (TWO_COLUMN 1) run headless through every target that writes them: the quick
// text and RTF files, a word-processor file (W) and the printer (kept as a PDF). Their words,
// read as the pages are read (each page's left column down, then its right column), are the
// words of the one-column output of the same index and layout; each column keeps to its own
// width.

#include "expected_files.h"
#include "kept_pdfs.h"
#include "output_words.h"
#include "print_program_fixture.h"
#include "word_processor.h"
#include "wp_definition_file.h"

#include "indexdata/entry_batches.h"
#include "platform/code_pages.h"
#include "platform/process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;
using testing::trimmed;
using testing::words_of;

// A file the program wrote in code page 850, as text: its line ends as line feeds, and the
// other control characters (the file's closing Ctrl-Z) left out.
std::string text_of_file(std::string bytes)
{
    std::erase_if(bytes, [](char c) { return c >= 0 && c < ' ' && c != '\n' && c != '\f'; });
    std::string text;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);)
        text += plat::cp::to_utf8(850, line) + "\n";
    return text;
}

// The output's pages: its lines up to the line that holds only the page's number, which closes
// each page (the page numbers run from 1; centred, or at the head of the right column, where no
// wrap-over line of a number begins), or up to the end of a printed sheet (a form feed);
// carriage returns taken out.
std::vector<std::vector<std::string>> pages_of(std::string text)
{
    std::erase(text, '\r');
    std::vector<std::vector<std::string>> pages(1);
    int number = 1;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        for (std::size_t sheet_end = line.find('\f'); sheet_end != std::string::npos;
             sheet_end = line.find('\f')) {
            pages.back().push_back(line.substr(0, sheet_end));
            pages.emplace_back();
            line.erase(0, sheet_end + 1);
        }
        if (trimmed(line) == std::to_string(number) && line.find_first_not_of(' ') >= 10) {
            ++number;
            pages.emplace_back();
            continue;
        }
        pages.back().push_back(line);
    }
    return pages;
}

struct ColumnReading {
    std::vector<std::string> words;
    // Lines of a column that reach its margin, so that they meet or cross the other column.
    std::vector<std::string> overruns;
};

// Two-column pages read down the left column of each page, then its right column: the left
// column is `width` characters wide, its lines padded to it, and the right column begins there.
ColumnReading read_columns(const std::string& text, std::size_t width)
{
    ColumnReading reading;
    for (const std::vector<std::string>& page : pages_of(text)) {
        std::string left;
        std::string right;
        for (const std::string& line : page) {
            const auto [left_part, right_part] = testing::cut_at_column(line, width);
            if (testing::width_of(left_part) >= width || testing::width_of(right_part) >= width)
                reading.overruns.push_back(line);
            left += left_part + "\n";
            right += right_part + "\n";
        }
        for (const std::string& word : words_of(left + right))
            reading.words.push_back(word);
    }
    return reading;
}

// One-column pages: every word but the page numbers.
std::vector<std::string> read_one_column(const std::string& text)
{
    std::vector<std::string> words;
    for (const std::vector<std::string>& page : pages_of(text))
        for (const std::string& line : page)
            for (const std::string& word : words_of(line))
                words.push_back(word);
    return words;
}

class PrintTwoColumnTest : public testing::PrintProgramTest {
protected:
    // Three entries a letter from A to Z but X, one of them beginning with a character code
    // page 850 writes as a replacement code, and a heading typed as many entries, whose page
    // references join on one line across several tables of entries.
    void make_column_index()
    {
        const std::vector<std::string> headings = {
            "[alpha]-amylase", "apple", "axle grease", "banjo", "beech roots", "bitter tocks",
            "cobalt", "crane fly", "cumin seed", "damson", "delta", "dune grass", "eel",
            "elm bark", "ember", "fennel", "fig leaf", "flint", "gorse", "grain mill", "gull",
            "hazel", "heron", "hop vine", "ibis", "ink cap", "iris", "jay", "jet stone",
            "juniper", "kale", "kite", "larch", "lily", "lynx", "maple", "mint", "moss",
            "nettle", "newt", "nutmeg", "oak", "olive", "otter", "pear", "pine", "plum",
            "quail", "quartz", "quince", "reed", "robin", "rush", "sage", "sloe", "swift",
            "tansy", "teal", "thyme", "ulex", "umber", "urchin", "vetch", "vine", "vole", "wasp",
            "weld", "wren", "yarrow", "yew", "yolk", "zander", "zebra moth", "zest wild"};
        std::map<int, std::vector<std::string>> batches;
        int page = 122;
        for (const std::string& heading : headings) {
            batches[entry_batch(heading)].push_back(heading + ", " + std::to_string(page));
            page = page * 7 % 389 + 3;
            if (heading == "kale")
                for (int kelp = 1; kelp <= 90; ++kelp)
                    batches[entry_batch("kelp")].push_back("kelp, " + std::to_string(kelp * 3));
        }
        make_index(7, batches);
        for (const char* name : {"RTFDEFAULT.VWP", "TXTDEFAULT.VWP", "rtfv9init.txt"})
            fs::copy_file(fs::path(VELDOR_BIN_DIR) / name, folder.path() / name,
                          fs::copy_options::overwrite_existing);
        testing::write_wp_definition(folder, "default9.vwp", {"Mine", "txt", 9});
    }

    // The text of the one PDF printed, in cells a tenth of an inch wide (the printer layout's
    // pitch) from the quarter-inch margin on.
    static std::string printed_text(const testing::KeptPdfs& pdfs)
    {
        const std::string file = pdfs.only_file();
        std::string text;
        if (!file.empty()) {
            EXPECT_EQ(plat::proc::run_filter({"pdftotext", "-fixed", "7.2", "-x", "18", "-y", "0",
                                              "-W", "10000", "-H", "10000", file, "-"},
                                             {}, &text, 20000),
                      0);
        }
        return text;
    }
};

TEST_F(PrintTwoColumnTest, EveryEntryIsWrittenOnceDownTheLeftColumnThenTheRight)
{
    const testing::KeptPdfs pdfs(folder.path());
    const testing::WordProcessor soffice(folder);
    const std::string pages = "PAGE_LENGTH 30\r\nPAGE_NUMBER 1\r\n";
    const std::string narrow = pages + "RIGHT_MARGIN 30\r\n";
    const std::string load = "Q\nB\ntype columns.qsu\nEnter\nEnter\n";
    struct Case {
        const char* what;
        std::vector<std::string> switches;
        std::string script;
        std::string layout;
        // The columns' width: the layout's right margin, or with none the half of the printed
        // line the printer layout cuts the default's to.
        std::size_t width;
        // The file made, as text.
        std::function<std::string()> written;
    };
    // Lines the quick files never break give each column half of an 80-character line.
    const std::vector<Case> cases = {
        {"quick text", {"-T"}, "wait 100\nEnter\n", narrow, 30,
         [this] { return text_of_file(folder.read("book.000.TXT")); }},
        {"quick text, its lines unbroken", {"-T"}, "wait 100\nEnter\n", pages, 40,
         [this] { return text_of_file(folder.read("book.000.TXT")); }},
        {"quick RTF, its lines unbroken", {"-R"}, "wait 100\nEnter\n", pages, 40,
         [&] {
             return testing::as_plain_text(soffice.convert("book.000.RTF", "txt:Text"));
         }},
        {"word-processor file", {}, load + "W\nEnter\nEnter\nwait 100\nEnter\nM\n", narrow, 30,
         [this] { return text_of_file(folder.read("book.txt")); }},
        {"print", {}, load + "P\nEnter\nEnter\nsnapshot setup\nEnter\nwait 100\nEnter\nM\n",
         pages, 0, [&] { return printed_text(pdfs); }},
        // A page without its number ends a line short of its length; at three lines an inch
        // the page length is cut to the sheet's thirty lines, and the index fills several.
        {"print, pages as long as the sheet without numbers", {},
         load + "P\nEnter\nEnter\nC\ntype 3\nEnter\nEnter\nwait 100\nEnter\nM\n", "", 40,
         [&] { return printed_text(pdfs); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what).starts_with("quick RTF") && !soffice.present()) {
            if (testing::WordProcessor::required())
                ADD_FAILURE() << "soffice is missing (scripts/install_packages.sh test "
                                 "installs it)";
            continue;
        }
        std::map<int, std::string> made;
        for (const int columns : {1, 2}) {
            for (const char* name : {"book.000.TXT", "book.000.RTF", "book.txt", "book.HED"})
                fs::remove(folder / name);
            fs::remove_all(folder / "pdf");
            fs::create_directory(folder / "pdf");
            make_column_index();
            // One column as wide as each of the two (a line that never breaks would be a page
            // number's line of thousands of blanks).
            const std::string one_column_width =
                columns == 1 && c.width != 0
                    ? "RIGHT_MARGIN " + std::to_string(c.width) + "\r\n"
                    : std::string();
            const std::string layout = "; Columns\r\nTWO_COLUMN " + std::to_string(columns - 1) +
                                       "\r\n" + c.layout + one_column_width;
            folder.write("columns.qsu", layout);
            // The prepared quick setup files, the layout's lines behind theirs.
            for (const char* quick : {"TXTDEFAULT.QSU", "RTFDEFAULT.QSU"})
                folder.write(quick, testing::read_whole_file(std::string(VELDOR_BIN_DIR) + "/" +
                                                             quick) +
                                        layout);
            ASSERT_EQ(run_on_index(c.script, c.switches), 0) << folder.read("dump.txt");
            made[columns] = c.written();
        }
        std::size_t width = c.width;
        if (width == 0) {
            std::smatch adjusted;
            const std::string setup = screen("setup");
            ASSERT_TRUE(std::regex_search(
                setup, adjusted, std::regex("Right margin too big: adjusted from 75 to (\\d+)")))
                << setup;
            width = std::stoul(adjusted[1]);
        }
        const ColumnReading columns = read_columns(made[2], width);
        EXPECT_EQ(columns.words, read_one_column(made[1])) << made[2];
        EXPECT_TRUE(columns.overruns.empty()) << columns.overruns.front();
    }
}

}  // namespace
}  // namespace veldor

// The whole system as a user meets it: one session through vd9start, started by scripts/run.sh
// (a fresh home, the default folder made under it), that makes an index of some twenty
// entries of every shape, sorts and merges it, makes the quick RTF and text files, prints it to
// a PDF file, exports it, looks at its statistics, puts it into page number order and back,
// visits the font program, closes it for a second index whose chapter|page references are
// paginated, and ends with Exit and Save. Every file the session leaves is then opened with the
// tool a user would open it with, and compared with a small expected file.
//
// Keys meant for a later prompt follow a pause or a snapshot: a busy program takes waiting keys
// as a possible interrupt.

#include "expected_files.h"
#include "headless_fixture.h"
#include "run_script_copy.h"
#include "word_processor.h"

#include "platform/process.h"
#include "text_contains.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;

using testing::contains;

void replace_all(std::string& text, const std::string& from, const std::string& to)
{
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Runs of blanks inside a line as one blank, and none at its end: how far apart two words
// stand on a printed page is the layout's business, not this test's; the indent of a
// subheading stays.
std::string single_spaced(const std::string& text)
{
    std::string out;
    bool indent = true;
    for (const char c : text) {
        if (c == '\n') {
            while (!out.empty() && out.back() == ' ')
                out.pop_back();
            indent = true;
        } else if (c != ' ') {
            indent = false;
        } else if (!indent && out.back() == ' ') {
            continue;
        }
        out += c;
    }
    return out;
}

// The entries typed on the first index, one of each shape the entry screens take: subheadings,
// a range, roman pages and a roman range, volumes, see and see also (typed with carets), bold
// between backslashes, italics between carets, an accented letter and a query.
const std::vector<std::string> typed_entries = {
    "roses, 12",
    "roses, climbing, 14-16",
    "roses, pruning, 18, 22",
    "roses ^see also^ flowers",
    "flowers, 3",
    "flowers, wild, xii",
    "flowers, pressed, xiv-xvi",
    "\\Bramley\\ apples, 7",
    "^Hortus Botanicus^, 30",
    "caf\u00e9, 9",
    "gardens, 2.15",
    "gardens, kitchen, 2.20-25",
    "tulips, 40",
    "tulips, bulbs, 41",
    "herbs, 25",
    "herbs, basil, 26",
    "hedges ^see^ boundaries",
    "boundaries, 50",
    "?check the spelling of Bramley, 7",
    "lilies, 33",
    "soil, 1.5",
};

// The keys of the session, a line each.
std::string session_script()
{
    std::vector<std::string> keys = {
        // STARTUP, Start a New Index named smith; its description and record length as offered.
        "snapshot startup", "Enter", "type smith", "Enter", "Enter", "Enter",
        // Roman page numbers are not recognised until the user asks for them.
        "Esc", "Alt+Shift+O", "Enter", "H", "Y", "Enter", "Esc",
        // Add only.
        "A"};
    for (const std::string& entry : typed_entries) {
        keys.push_back("type " + entry);
        keys.push_back("Enter");
        // The first volume number asks whether the index uses them, and the highest one.
        if (entry == "gardens, 2.15")
            keys.insert(keys.end(), {"snapshot volumes", "Y", "type 3", "Enter"});
    }
    const std::vector<std::string> rest = {
        "snapshot added", "F1",
        // Combined sort and merge.
        "Esc", "C", "wait 500", "snapshot sorted",
        // Quick RTF file and Quick text file, each ending on the output program's box.
        "Esc", "F", "wait 300", "snapshot quick rtf", "Enter", "wait 100",
        "Esc", "T", "wait 300", "snapshot quick text", "Enter", "wait 100",
        // Output, Main Output/Print Subprogram, Print: the printer check, the heading and the
        // printer layout taken as offered, the note on the PDF file over the count of lines,
        // and back to the main menu.
        "Esc", "Right", "Down", "Down", "Enter", "wait 100", "snapshot output menu",
        "P", "Enter", "Enter", "Enter", "wait 100", "snapshot printed", "Enter", "M",
        "wait 100", "snapshot after printing",
        // Utilities: Export as a database file (quoted fields, commas between them).
        "Esc", "U", "wait 100", "E", "Enter", "wait 100", "snapshot exported", "x",
        // Index statistics: lengths and density.
        "I", "L", "wait 100", "snapshot lengths", "Enter", "D", "wait 100", "snapshot density",
        "Enter", "M",
        // Convert to Page number order.
        "P", "wait 100", "Y", "wait 100", "Enter", "wait 300", "snapshot page order", "x",
        "wait 300", "snapshot in page order",
        // And back to alphabetical order.
        "Esc", "U", "wait 100", "A", "wait 100", "x", "wait 300", "snapshot alphabetical",
        // Options, Font: the font program, left without a change.
        "Esc", "Alt+Shift+O", "Down*12", "Enter", "wait 100", "snapshot font", "Esc",
        "wait 100", "snapshot after font",
        // Save/Quit, New Index, Save: smith is closed (and backed up) for a second index.
        "Esc", "Left", "Left", "Down*4", "Enter", "S", "wait 100", "x", "wait 100",
        "snapshot startup again",
        // pages, with chapter|page references. Each is a temporary page number that the
        // automatic merge will not touch, which it says once as the entry is stored and once
        // more as the screen is left.
        "Enter", "type pages", "Enter", "Enter", "Enter", "Esc", "A",
        "type roses, 1|5", "Enter", "Esc", "type tulips, 2|3-7", "Enter", "Esc",
        "type lilies, 2|12", "Enter", "Esc", "F1", "Esc", "Esc", "Esc", "wait 100",
        // Utilities, paGinate: chapter 1 begins on page 1 and chapter 2 on page 31.
        "Esc", "U", "wait 100", "G", "wait 100", "E", "type 1", "Enter", "type 31", "Enter", "Q",
        "S", "Enter", "Enter", "wait 300", "snapshot paginated",
        // Save/Quit, Exit and Save.
        "Esc", "Q", "wait 100", "snapshot finished", "Enter"};
    keys.insert(keys.end(), rest.begin(), rest.end());
    std::string script;
    for (const std::string& line : keys)
        script += line + "\n";
    return script;
}

class acceptance : public testing::HeadlessProgramTest {
protected:
    void SetUp() override
    {
        HeadlessProgramTest::SetUp();
        root_ = fs::canonical(folder.path());
        fs::create_directories(root_ / "home");
    }

    // scripts/run.sh with no VELDOR9 set, so that the default folder is made under the user's
    // data folder. UTC keeps the programs' fake clock the same on every machine; printing goes
    // to PDF files; no display, so nothing opens a window.
    int run_session(const std::string& script)
    {
        folder.write("script.txt", script);
        return plat::proc::run_filter({"env", "-u", "VELDOR9", "-u", "XDG_DATA_HOME", "-u",
                                       "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "VELDOR_PDF_DIR",
                                       "HOME=" + (root_ / "home").string(), "TZ=UTC0",
                                       "VELDOR_PRINTER=pdf", "sh", tree_.run_sh()},
                                      {}, nullptr, 60'000);
    }

    fs::path data() const { return root_ / "home/.local/share/veldor"; }
    std::string read_data(const std::string& name) const
    {
        return testing::read_whole_file((data() / name).string());
    }

    // `text` with the default folder written "<folder>": as a path, and as the headings of
    // the output have it (a space for each slash, none in front).
    std::string folder_named(std::string text) const
    {
        std::string spaced = data().string();
        std::replace(spaced.begin(), spaced.end(), '/', ' ');
        replace_all(text, data().string(), "<folder>");
        replace_all(text, spaced.substr(1), "<folder>");
        return text;
    }

    std::string screen(const std::string& label) const
    {
        return testing::dumped_screen(folder.read("dump.txt"), label);
    }

    // The line of the index definition that holds `key`.
    std::string definition_line(const std::string& index, const std::string& key) const
    {
        std::istringstream lines(read_data(index + ".vd9"));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(key + " ", 0) == 0)
                return line;
        return "(no " + key + ")";
    }

    std::set<std::string> names_in(const fs::path& where) const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(where))
            names.insert(entry.path().filename().string());
        return names;
    }

    fs::path root_;
    // The source tree run.sh starts the session in, which it leaves as it was.
    testing::RunScriptCopy tree_{folder.path() / "source tree"};
};

TEST_F(acceptance, whole_session)
{
    ASSERT_EQ(run_session(session_script()), 0) << folder.read("dump.txt");

    // The screens that say each step was done.
    const struct {
        const char* label;
        std::vector<std::string> shown;
    } steps[] = {
        {"startup", {"Start a New Index", "Exit Veldor"}},
        // Each entry listed as stored: subheadings under their heading, markup hidden.
        {"volumes", {"2   roses, 12", "3      climbing, 14-16", "5      see also flowers",
                     "6   flowers, 3", "7      wild, xii", "9   Bramley apples, 7",
                     "Does your index use volume numbers?"}},
        {"added", {"8      pressed, xiv-xvi", "10  Hortus Botanicus, 30", "11  caf\u00e9, 9",
                   "12  gardens, 2.15", "13     kitchen, 2.20-25", "18  hedges see boundaries",
                   "20  ?check the spelling of Bramley, 7", "22  soil, 1.5"}},
        {"sorted", {"Sort/merge completed", "Total entries/Maximum 20/"}},
        {"quick rtf", {"Making File: ", "File created, Press any key"}},
        {"quick text", {"Making File: ", "File created, Press any key"}},
        {"output menu", {"V E L D O R   9   O U T P U T   S U B P R O G R A M", "P - Print Index"}},
        {"printed", {"Printing to: PDF file", "Printed to the PDF file", "<folder>/smith.000.pdf"}},
        {"after printing", {"Printing completed"}},
        {"exported", {"Export file created: <folder>/smith.TXT", "Number of lines: 20"}},
        {"lengths", {"Length range    Number of entries", "Current maximum length:  300"}},
        {"density", {"Total number of references (excluding runs): 19",
                     "Total number of cross-references: 2"}},
        {"page order", {"Alphabetical index (<folder>/smith) 20", "Page order index 21",
                        "Page sort completed"}},
        {"in page order", {"Page sort completed"}},
        {"alphabetical", {"Sort/merge completed", "Total entries/Maximum 20/"}},
        {"font", {"VELDOR FONT SETTING UTILITY", "Choose Font:"}},
        {"after font", {"V E L D O R    9    M A I N    M E N U"}},
        {"startup again", {"Start a New Index"}},
        {"paginated", {"Utility program completed", "Total entries/Maximum 3/"}},
        {"finished", {"Saving index!", "VELDOR finished:"}},
    };
    for (const auto& step : steps) {
        const std::string shown = folder_named(screen(step.label));
        for (const std::string& text : step.shown)
            EXPECT_TRUE(contains(shown, text)) << step.label << ": " << text << "\n" << shown;
    }

    // The quick RTF file as the word processor shows it.
    const testing::WordProcessor word_processor(folder);
    if (word_processor.present()) {
        fs::copy_file(data() / "smith.000.RTF", folder / "quick.rtf");
        testing::expect_fixture(
            folder_named(testing::as_plain_text(word_processor.convert("quick.rtf", "txt:Text"))),
            "quick_rtf.txt");
    } else if (testing::WordProcessor::required()) {
        ADD_FAILURE() << "soffice is missing";
    }
    // Bold and italics reach the word processor as its own codes.
    const std::string rtf = read_data("smith.000.RTF");
    for (const char* code : {"{\\b Bramley} apples", "{\\i Hortus Botanicus}", "{\\i see also}"})
        EXPECT_TRUE(contains(rtf, code)) << code << "\n" << rtf;
    // The quick text file, in the console's code page 850.
    testing::expect_fixture(folder_named(read_data("smith.000.TXT")), "quick_text.TXT");

    // The printed pages as a PDF reader shows them.
    std::string printed;
    ASSERT_EQ(plat::proc::run_filter(
                  {"pdftotext", "-layout", (data() / "smith.000.pdf").string(), "-"}, {},
                  &printed, 20'000),
              0);
    testing::expect_fixture(folder_named(single_spaced(printed)), "printed.txt");
    // Bramley was printed in bold.
    std::string fonts;
    ASSERT_EQ(plat::proc::run_filter({"pdffonts", (data() / "smith.000.pdf").string()}, {}, &fonts,
                                     20'000),
              0);
    EXPECT_TRUE(contains(fonts, "Bold")) << fonts;

    // The export as Python's csv module reads it: a row of fields for each entry.
    std::string rows;
    ASSERT_EQ(plat::proc::run_filter(
                  {"python3", "-c",
                   "import csv, sys\n"
                   "with open(sys.argv[1], newline='', encoding='cp850') as f:\n"
                   "    for row in csv.reader(f):\n"
                   "        print(' | '.join(row))\n",
                   (data() / "smith.TXT").string()},
                  {}, &rows, 20'000),
              0);
    testing::expect_fixture(rows, "export_rows.txt");

    // The backups written on leaving each index hold every entry typed, merged as the index
    // holds them: the first index's after its page-order round trip, the second's paginated.
    testing::expect_fixture(folder_named(read_data("smith.000.vbk")), "smith.vbk");
    testing::expect_fixture(folder_named(read_data("pages.000.vbk")), "pages.vbk");
    const std::string backup = read_data("smith.000.vbk");
    for (const std::string& typed : typed_entries) {
        // As stored: the page references after a comma, é in code page 850.
        std::string stored = typed;
        replace_all(stored, " ^see", ", ^see");
        replace_all(stored, "hedges, ^see^", "hedges ^see^");
        replace_all(stored, "\u00e9", "\x82");
        EXPECT_TRUE(contains(backup, stored + "\r\n")) << typed;
    }

    // The answers given on the way are kept with the index.
    for (const auto& [key, value] : {std::pair{"NO_ROMAN", " 0 "}, {"USING_VOLUME_NUMBERS", " 1 "},
                                     {"HIGHEST_ACCEPTABLE_VOLUME", " 3 "}}) {
        const std::string line = definition_line("smith", key);
        EXPECT_TRUE(contains(line, value)) << line;
    }

    // Both indexes are closed, and nothing is left of the session's working files.
    for (const char* index : {"smith", "pages"})
        EXPECT_TRUE(contains(definition_line(index, "CURRENTLY_OPEN_STRING"), "\"CLOSED: \""))
            << index;
    std::set<std::string> expected = {
        "RTFDEFAULT.QSU", "RTFDEFAULT.VWP", "TXTDEFAULT.QSU", "TXTDEFAULT.VWP", "rtfv9init.txt",
        "unicode.ini", "veldor.ini", "paginate.dat",
        "smith.000.RTF", "smith.000.TXT", "smith.000.pdf", "smith.TXT", "smith.HED"};
    for (const char* index : {"smith", "pages"}) {
        for (const char* extension : {".000.vbk", ".CMD", ".LST", ".SBF", ".ign", ".kwd",
                                      ".pairs", ".rpl", ".strings", ".toa", ".vd9"})
            expected.insert(index + std::string(extension));
        for (int batch = 1; batch <= 11; ++batch)
            expected.insert(index + std::to_string(batch) + ".IND");
    }
    EXPECT_EQ(names_in(data()), expected);
    EXPECT_EQ(tree_.left_in_tree(), std::set<std::string>{});
}

}  // namespace
}  // namespace veldor

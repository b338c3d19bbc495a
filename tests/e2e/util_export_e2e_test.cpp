// vd9util's export run as the user runs it, headless over a small index: each kind of file
// compared byte for byte with its expected copy, the database file read back by Python's csv
// module, and the ways an export is not made (F1, an existing file kept, a full disk, a batch
// whose header counts past its end).

#include "expected_files.h"
#include "failing_reads.h"
#include "file_size_limit.h"
#include "util_program_fixture.h"

#include "platform/process.h"
#include "sortmerge/merge_settings.h"
#include "text_contains.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;

using testing::contains;

// The keys that give `count` in the number box.
std::string field_count_keys(int count)
{
    std::string keys = "Backspace\nBackspace\nBackspace\nBackspace\n";
    for (const char digit : std::to_string(count))
        keys += std::string(1, digit) + "\n";
    return keys + "Enter\n";
}

// Enter starts the export; the box that says it was made waits for a key.
constexpr const char* START = "Enter\nwait 100\nsnapshot created\nx\n";

class UtilExportTest : public testing::UtilProgramTest {
protected:
    // Headings over several levels, a heading of numbers with its page blocker, commas kept in
    // a heading, double quotes, a DOS letter and markup, an entry without page references, a
    // deletion marker and a query in batch 11, which are not exported.
    static const std::map<int, std::vector<std::string>>& export_entries()
    {
        static const std::map<int, std::vector<std::string>> entries = {
            {1, {"apples, cooking, 12-14", "apricots{,} dried, 5", "zzzz !!! deleted entry",
                 "1914~!~, 22"}},
            {2, {"bananas \"ripe\", 7"}},
            {3, {"caf\x82 culture, ~note~\\Paris\\, ^2^.^14^"}},
            {4, {"fruit, exotic, tropical, under glass, in winter, 1, 9", "figs, dried"}},
            {7, {"melons, {S}water{s} ^kinds^, 40"}},
            {11, {"? pears, ask the author, 3"}},
        };
        return entries;
    }

    void SetUp() override
    {
        UtilProgramTest::SetUp();
        make_index(1, export_entries());
    }

    std::string export_file() const { return index() + ".TXT"; }

    // No unfinished copy of the export file is left beside it.
    void expect_no_copy_left() const
    {
        for (const auto& [name, bytes] : index_files())
            EXPECT_EQ(name.find(".veldor-part-"), std::string::npos) << name;
    }
};

struct ExportCase {
    std::string name;  // of the expected file
    std::string keys;  // typed at the menu before Enter
};

TEST_F(UtilExportTest, EachKindOfFileIsWrittenByteForByte)
{
    const ExportCase cases[] = {
        {"export_text.TXT", "A\nT\n"},
        {"export_variable.TXT", ""},
        {"export_fixed.TXT", "B\nY\nC\n" + field_count_keys(4)},
        {"export_stripped.TXT", "E\nY\n"},
        {"export_ansi.TXT", "F\nA\n"},
        {"export_cindex.TXT", "A\nC\n"},
    };
    for (const ExportCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(export_file());
        ASSERT_EQ(run_on_index(c.keys + START, {"-E"}), 0);
        const std::string created = screen("created");
        EXPECT_TRUE(contains(created, "Export file created: " + export_file())) << created;
        EXPECT_TRUE(contains(created, "Number of lines: 8")) << created;
        testing::expect_fixture(folder.read("book.TXT"), c.name);
    }
    expect_no_copy_left();
}

// Under code page 437 the ANSI file holds the index's characters as Windows 1252 has them: the
// yen sign and e acute as 1252's, the O with a stroke (which 437 lacks, so the entry keeps its
// code) as 1252's, the range dash as the en dash, and pi, Sigma and a shade (which 1252 lacks)
// as their replacement codes, as the quick text writes such codes. The bytes were read as code
// page 850's: O grave, o tilde and O with a stroke for pi, Sigma and the yen sign.
TEST_F(UtilExportTest, UnderCodePage437TheAnsiFileHoldsTheIndexsCharacters)
{
    folder.write("veldor.ini", "   80\t; console screen width\r\n"
                               "   25\t; console screen height\r\n"
                               "  437\t; active code page\r\n"
                               "    0\t; font size\r\n");
    make_index(1, {{3, {"caf\x82, 8"}},
                   {8, {"H\x9d O{[/]}rsted, 9"}},
                   {9, {"\xe3 value, 5", "shade \xb0, 2"}},
                   {10, {"\xe4 notation, 7", "wars, 12\xc4" "15", "yen \x9d sign, 6"}}});
    ASSERT_EQ(run_on_index(std::string("A\nT\nF\nA\n") + START, {"-E"}), 0);
    testing::expect_fixture(folder.read("book.TXT"), "export_ansi_437.TXT");
}

TEST_F(UtilExportTest, TheMenuShowsItsSettingsAndTheFixedFormIsForDatabaseFilesOnly)
{
    ASSERT_EQ(run_on_index("E\nsnapshot menu\nB\nY\nA\nC\nsnapshot cindex\nF1\nM\n"), 0);
    const std::string menu = screen("menu");
    for (const std::string& text : std::vector<std::string>{
             "VELDOR EXPORT MENU", "A - Select type of file to create Database file",
          "B - Fixed number of fields? No", "C - Number of fields if fixed 10",
          "D - Help in selecting the number of fields", "E - Strip control codes? No",
          "F - Character encoding? DOS (Codepage 850)",
          "G - Name of export file: " + export_file(),
          "Select as required; press <ENTER> to start ==>",
          "This option allows you to make files suitable for loading into other programs,",
          "in particular database programs."})
        EXPECT_TRUE(contains(menu, text)) << text << "\n" << menu;
    const std::string cindex = screen("cindex");
    EXPECT_TRUE(contains(cindex, "A - Select type of file to create Cindex export file")) << cindex;
    EXPECT_TRUE(contains(cindex, "B - Fixed number of fields? No")) << cindex;
    EXPECT_FALSE(fs::exists(export_file()));
}

// The keys that replace the file name the selector suggests ("book.TXT") by `name`.
std::string name_keys(const std::string& name)
{
    std::string keys;
    for (int i = 0; i < 8; ++i)
        keys += "Backspace\n";
    for (const char c : name)
        keys += std::string(1, c) + "\n";
    return keys + "Enter\n";
}

// A batch of the index is refused as the export file; another name is taken and written.
TEST_F(UtilExportTest, TheNamePromptRefusesTheIndexsOwnFilesAndTakesANewName)
{
    const std::string batch = folder.read(batch_name(1));
    ASSERT_EQ(run_on_index("G\n" + name_keys("book1.IND") + "snapshot refused\nx\n" +
                               name_keys("fruit.csv") + "snapshot menu\n" + START,
                           {"-E"}),
              0);
    EXPECT_TRUE(contains(screen("refused"), "Can't use this name: " + index() + "1.IND"))
        << screen("refused");
    EXPECT_TRUE(contains(screen("menu"), "G - Name of export file: " + folder / "fruit.csv"))
        << screen("menu");
    EXPECT_EQ(folder.read(batch_name(1)), batch);
    testing::expect_fixture(folder.read("fruit.csv"), "export_variable.TXT");
    EXPECT_FALSE(fs::exists(export_file()));
}

// The rows Python's csv module reads from the database file `path`, as JSON.
std::string csv_rows(const std::string& path)
{
    const std::string reader =
        "import csv, json, sys\n"
        "with open(sys.argv[1], newline='', encoding='cp850') as f:\n"
        "    print(json.dumps(list(csv.reader(f))))\n";
    std::string rows;
    EXPECT_EQ(plat::proc::run_filter({"python3", "-c", reader, path}, {}, &rows, 20'000), 0);
    return rows;
}

// Whether python3 is there to read the database file back; on CI it must be.
bool python_found()
{
    if (!plat::proc::find_program("python3").empty())
        return true;
    const char* ci = std::getenv("CI");
    if (ci && std::string_view(ci) == "true")
        ADD_FAILURE() << "python3 is missing";
    return false;
}

// Python's csv module reads the database file with the fields each entry was cut into.
TEST_F(UtilExportTest, TheDatabaseFileReadsBackInPythonsCsvModule)
{
    if (!python_found())
        GTEST_SKIP() << "python3 is missing";
    ASSERT_EQ(run_on_index(START, {"-E"}), 0);
    const std::string rows = csv_rows(export_file());
    EXPECT_EQ(rows,
              R"([["apples", "cooking", "12-14"], ["apricots, dried", "5"], ["1914", "22"], )"
              R"(["bananas \"ripe\"", "7"], ["caf\u00e9 culture", "~note~\\Paris\\", "^2^.^14^"], )"
              R"(["fruit", "exotic", "tropical", "under glass", "in winter", "1, 9"], )"
              R"(["figs", "dried", ""], ["melons", "{S}water{s} ^kinds^", "40"]])"
              "\n");
}

TEST_F(UtilExportTest, F1DuringTheExportMakesNoFile)
{
    ASSERT_EQ(run_on_index("Enter\nF1\nwait 100\nsnapshot interrupt\nY\nwait 100\n", {"-E"}), 0);
    const std::string interrupt = screen("interrupt");
    EXPECT_TRUE(contains(interrupt, "Exporting batch")) << interrupt;
    EXPECT_TRUE(contains(interrupt, "Interrupt the export")) << interrupt;
    EXPECT_FALSE(contains(screen("exit"), "Export file created")) << screen("exit");
    EXPECT_FALSE(fs::exists(export_file()));
    expect_no_copy_left();
}

TEST_F(UtilExportTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo)
{
    folder.write("book.TXT", "kept\r\n");
    ASSERT_EQ(run_on_index("Enter\nsnapshot exists\nN\nF1\n", {"-E"}), 0);
    EXPECT_TRUE(contains(screen("exists"), "already exists")) << screen("exists");
    EXPECT_EQ(folder.read("book.TXT"), "kept\r\n");
    ASSERT_EQ(run_on_index(std::string("Enter\nY\n") + START, {"-E"}), 0);
    testing::expect_fixture(folder.read("book.TXT"), "export_variable.TXT");
}

// The export's file cannot be written: the disk fills once a few thousand bytes are written
// (room for the screens, not the export), or it fails as it is written. The box names the
// cause, a failing disk in the system's words and never as a full disk, and no file is made.
TEST_F(UtilExportTest, AFailedWriteShowsItsCauseAndMakesNoFile)
{
    std::vector<std::string> many;
    for (int i = 0; i < 300; ++i)
        many.push_back("elderberries picked in the autumn, number " + std::to_string(i) + ", 10");
    const struct {
        const char* cause;
        const char* not_shown;
        bool full;
    } cases[] = {
        {"Disk full", "Input/output error", true},
        {"Input/output error", "Disk full", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        make_index(1, {{5, many}});
        folder.write("script.txt", "");
        int status = 0;
        {
            std::optional<testing::FileSizeLimit> full;
            std::optional<testing::ScopedFailingReads> failing;
            if (c.full)
                full.emplace(8000);
            else
                failing.emplace(testing::FailingReads{
                    .ending = "", .error = "EIO", .writes = ".TXT.veldor-part-"});
            status = run_on_index("Enter\nwait 100\nsnapshot full\nEsc\nwait 100\n", {"-E"});
        }
        EXPECT_EQ(status, 0) << screen("exit");
        EXPECT_TRUE(contains(screen("full"), c.cause)) << screen("full");
        EXPECT_FALSE(contains(screen("full"), c.not_shown)) << screen("full");
        EXPECT_FALSE(contains(screen("exit"), "Export file created")) << screen("exit");
        EXPECT_FALSE(fs::exists(export_file()));
        expect_no_copy_left();
    }
}

// A batch whose header counts past its file or whose last record is cut short, and a read of
// a record that gives part of it and then fails, end the program with nothing written. The
// message names the batch on a row of its own above the ending prompt, not after the progress
// line's count.
TEST_F(UtilExportTest, ABatchHeaderCountingPastItsFileEndsTheProgramWithNothingWritten)
{
    const std::string whole = folder.read(batch_name(4));
    std::string counting_past = whole;
    counting_past[4] = 50;  // the record count, little-endian
    struct Case {
        const char* what;
        std::string bytes;
        testing::FailingReads reads;
    };
    const Case cases[] = {
        {"a header counting past its file", counting_past, {}},
        {"its last record cut short", whole.substr(0, whole.size() - record_size + 12), {}},
        // The second entry's record, part of it given before the read fails.
        {"a read failing part way", whole,
         {.ending = "/" + batch_name(4), .at = std::to_string(2 * record_size + 5), .times = "2",
          .as = "part"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.write(batch_name(4), c.bytes);
        int status = 0;
        {
            std::optional<testing::ScopedFailingReads> failing;
            if (!c.reads.ending.empty())
                failing.emplace(c.reads);
            status = run_on_index("Enter\nwait 100\n", {"-E"});
        }
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(contains(screen("exit"), "\nCan't read file " + (folder / batch_name(4)) +
                                                 "\nVELDOR finished:  -- Press any key"))
            << screen("exit");
        EXPECT_FALSE(fs::exists(export_file()));
        expect_no_copy_left();
    }
}

// Cross-references after the page references, as the merge places them under SEE_TYPE 2.
class UtilExportCrossReferenceTest : public testing::UtilProgramTest {
protected:
    void handover_settings() override { SEE_TYPE = 2; }
};

// Each entry is read as every program reads it: its heading fields from the heading part, the
// page references and the cross-reference together in the last field (a target that holds a
// comma whole), and no page blocker in any field.
TEST_F(UtilExportCrossReferenceTest, EntriesAreCutAsEveryProgramReadsThem)
{
    if (!python_found())
        GTEST_SKIP() << "python3 is missing";
    const struct {
        std::string entry;
        std::string row;  // as Python's csv module reads it, in JSON
    } cases[] = {
        {"Whales, 12, 30-35, ^see also^ Dolphins",
         R"(["Whales", "12, 30-35, ^see also^ Dolphins"])"},
        {"Whales, ^see also^ Porpoises, harbour; Seals",
         R"(["Whales", "^see also^ Porpoises, harbour; Seals"])"},
        {"Whales, blue, 8, ^see also^ Porpoises, harbour",
         R"(["Whales", "blue", "8, ^see also^ Porpoises, harbour"])"},
        {"Act clutou 713~!~, 5, ^see also^ Route 66~!~",
         R"(["Act clutou 713", "5, ^see also^ Route 66"])"},
        {"Dolphins ^see^ Porpoises, harbour", R"(["Dolphins", "^see^ Porpoises, harbour"])"},
        {"1914~!~, war, 22", R"(["1914", "war", "22"])"},
        {"Seals, grey", R"(["Seals", "grey", ""])"},
    };
    std::vector<std::string> entries;
    std::string want = "[";
    for (const auto& c : cases) {
        entries.push_back(c.entry);
        want += (want.size() > 1 ? ", " : "") + c.row;
    }
    make_index(1, {{1, entries}});
    ASSERT_EQ(run_on_index(START, {"-E"}), 0);
    EXPECT_EQ(csv_rows(index() + ".TXT"), want + "]\n");
}

}  // namespace
}  // namespace veldor

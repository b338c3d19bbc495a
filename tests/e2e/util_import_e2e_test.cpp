// vd9util's import run as the user runs it, headless over small indexes: database lines made
// into entries as the comma/quote and tab forms ask, backup files loaded with -K and -R, the
// other indexing program's files with its codes translated, the user's interruption with its
// keep question, and the batches compared byte for byte with small expected files.

#include "expected_files.h"
#include "platform/process.h"
#include "util_program_fixture.h"
#include "text_contains.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::contains;

// A batch of records 100 long whose `sorted` entries the load found and `appended` it added.
std::string loaded_batch(const std::vector<std::string>& sorted,
                         const std::vector<std::string>& appended, std::int32_t next_entry)
{
    std::vector<std::string> records = sorted;
    records.insert(records.end(), appended.begin(), appended.end());
    std::string bytes = testing::batch_file_bytes(records, next_entry, 100);
    BatchHeader header;
    header.next_entry_number = next_entry;
    header.record_count = static_cast<std::int32_t>(records.size()) + 1;
    header.sorted_word_by_word = static_cast<std::int32_t>(sorted.size());
    const auto header_bytes = encode_batch_header(header);
    bytes.replace(0, header_bytes.size(), header_bytes.data(), header_bytes.size());
    return bytes;
}

// The import menu's keys for predefined type `hot` and the start of the load; the selector
// takes the proposed file (the index's name with the type's extension), the options screen
// turns the bracket check off.
std::string import_keys(const std::string& hot)
{
    return "R\nwait 100\nA\n" + hot + "\nwait 100\nsnapshot menu\nEnter\nwait 100\nEnter\n"
           "wait 100\nsnapshot options\nG\nN\nwait 100\nEnter\n";
}

constexpr const char* BACK_TO_THE_MENU = "wait 100\nsnapshot loaded\nM\n";

class UtilImportTest : public testing::UtilProgramTest {
protected:
    // The batches that the load changed, compared with the expected files "<prefix>N.IND".
    void expect_batches(const std::string& prefix, const std::vector<int>& batches)
    {
        for (const int batch : batches) {
            SCOPED_TRACE(batch);
            testing::expect_fixture(folder.read(batch_name(batch)),
                                    prefix + std::to_string(batch) + ".IND");
        }
    }
};

constexpr const char* COMMA_QUOTE_LINES =
    "\"cows\",\"calves\",\"22\"\r\n"
    "\"cows\",\"22, 25\"\r\n"
    "\"deer\",\"12-15\"\r\n"
    "\"elk\",\"12:5\"\r\n"
    "\"fish\",\"A12\"\r\n"
    "\"goats\",\"1914\",\"22\"\r\n"
    "0 is never loaded\r\n"
    "\"hens\",\"calves\r\n";

TEST_F(UtilImportTest, CommaQuoteLinesBecomeEntriesAsTheirFieldsAsk)
{
    make_index();
    folder.write("book.csv", COMMA_QUOTE_LINES);
    // The check refuses the braces put in the page references; the user mends them.
    const std::string script = import_keys("o") +
                               "wait 100\nsnapshot refused\nBackspace*20\ntype cows, 22, 25\nEnter\n"
                               "wait 100\nBackspace*20\ntype deer, 12-15\nEnter\n"
                               "wait 100\nsnapshot plus\nBackspace*20\ntype hens, calves, 9\nEnter\n";
    ASSERT_EQ(run_on_index(script + BACK_TO_THE_MENU), 0) << folder.read("dump.txt");
    const std::string refused = screen("refused");
    EXPECT_TRUE(contains(refused, "Can't use entry number 1")) << refused;
    EXPECT_TRUE(contains(refused, "cows, 22{, }25")) << refused;
    EXPECT_TRUE(contains(refused, "Invalid use of {} in page numbers")) << refused;
    // The line without its closing quote comes whole after a "+", for the user to mend.
    EXPECT_TRUE(contains(screen("plus"), "+\"hens\", \"calves")) << screen("plus");
    EXPECT_TRUE(contains(screen("menu"), "Settings adjusted for predefined type:"))
        << screen("menu");
    EXPECT_TRUE(contains(screen("menu"), "Comma Quote delimited text (.csv)")) << screen("menu");
    EXPECT_TRUE(contains(screen("options"), "Ready to load file: " + index() + ".csv"))
        << screen("options");
    expect_batches("comma_quote_book", {3, 4, 5});
    EXPECT_TRUE(folder.read("book1.IND") == loaded_batch({"apples, 3", "apricots, 12-14"}, {}, 13));
}

// What a spreadsheet saves as CSV (bare fields, quotes only where needed, "" for a quote):
// the office suite's file and Python's give the same entries.
class UtilSpreadsheetImportTest : public UtilImportTest,
                                  public ::testing::WithParamInterface<const char*> {};

TEST_P(UtilSpreadsheetImportTest, ImportsToTheSameEntries)
{
    make_index();
    folder.write("book.csv", testing::read_whole_file(std::string(VELDOR_E2E_FIXTURES) +
                                                      "/spreadsheet/" + GetParam()));
    ASSERT_EQ(run_on_index(import_keys("o") + BACK_TO_THE_MENU), 0) << folder.read("dump.txt");
    expect_batches("spreadsheet_book", {3, 4});
}

INSTANTIATE_TEST_SUITE_P(Files, UtilSpreadsheetImportTest,
                         ::testing::Values("fruit_office.csv", "fruit_python.csv"));

// The entries of the backup file the -K and -R tests load: one to the batch of K, then one the
// check refuses (an unclosed brace).
constexpr const char* BACKUP_LINES = "kiwis, 5\r\nlimes, 8{x\r\n";

// The user stops in the correction of the second entry and keeps what was loaded: the first
// entry is in its batch.
TEST_F(UtilImportTest, AStopKeepsTheEntriesLoadedSoFarWithY)
{
    make_index();
    folder.write("extra.vbk", BACKUP_LINES);
    ASSERT_EQ(run_on_index("R\nwait 100\nsnapshot menu\nEnter\nwait 100\nsnapshot refused\nF1\n"
                           "wait 100\nY\nwait 100\nsnapshot keep\nY\n" +
                               std::string(BACK_TO_THE_MENU),
                           {"-K" + std::string(folder / "extra.vbk")}),
              0)
        << folder.read("dump.txt");
    EXPECT_TRUE(contains(screen("menu"), "Ready to import file")) << screen("menu");
    EXPECT_TRUE(contains(screen("refused"), "limes, 8{x")) << screen("refused");
    EXPECT_TRUE(contains(screen("keep"), "Keep entries loaded so far (Y or N)?")) << screen("keep");
    EXPECT_TRUE(folder.read(batch_name(6)) == loaded_batch({}, {"kiwis, 5"}, 7));
}

// With N nothing of the load stays: every file as it was.
TEST_F(UtilImportTest, AStopDropsEveryEntryLoadedWithN)
{
    make_index();
    folder.write("extra.vbk", BACKUP_LINES);
    const std::map<std::string, std::string> before = index_files();
    ASSERT_EQ(run_on_index("R\nwait 100\nEnter\nwait 100\nF1\nwait 100\nY\nwait 100\nN\n" +
                               std::string(BACK_TO_THE_MENU),
                           {"-K" + std::string(folder / "extra.vbk")}),
              0)
        << folder.read("dump.txt");
    EXPECT_TRUE(index_files() == before);
}

// -R: the queued keys choose the backup type and start the load; the user takes the proposed
// file and the options, the lines' lengths are checked, and the program leaves without its menu.
TEST_F(UtilImportTest, TheReadAndCorrectJobLoadsABackupFileAndLeaves)
{
    make_index();
    folder.write("book.vbk", "kiwis, 5\r\n0 never loaded\r\nlimes, 8\r\n");
    ASSERT_EQ(run_on_index("wait 100\nsnapshot selector\nEnter\nwait 100\nsnapshot options\n"
                           "Enter\n",
                           {"-R"}),
              0)
        << folder.read("dump.txt");
    EXPECT_TRUE(contains(screen("selector"), "Select the text file to load and correct ==>"))
        << screen("selector");
    EXPECT_TRUE(contains(screen("options"), "Ready to load file: " + index() + ".vbk"))
        << screen("options");
    EXPECT_FALSE(contains(folder.read("dump.txt"), "UTILITIES SUBPROGRAM"));
    EXPECT_TRUE(folder.read(batch_name(6)) == loaded_batch({}, {"kiwis, 5", "limes, 8"}, 8));
}

// The other indexing program's tab delimited file: code page 437, its codes translated; the
// index is then marked for the editing program, which hears of it on the way back.
TEST_F(UtilImportTest, ACindexTabFileIsTranslatedAndMarksTheIndex)
{
    make_index();
    folder.write("book.dat", "\\icows\\I <sub>\t\\bcalves\\B \xe0\t22\r\n");
    ASSERT_EQ(run_on_index("R\nwait 100\nA\nC\nwait 100\nsnapshot menu\nEnter\nwait 100\nEnter\n"
                           "wait 100\nEnter\n" + std::string(BACK_TO_THE_MENU)),
              0)
        << folder.read("dump.txt");
    EXPECT_TRUE(contains(screen("menu"), "Convert CINDEX codes to VELDOR? Yes")) << screen("menu");
    expect_batches("cindex_book", {3});
    reset_library_state();
    EXPECT_EQ(read_handover_file(index()), 10);
    EXPECT_EQ(ALLOW_SORT, 3);
}

// The length report reads the record length again, and only that: the mark stays.
TEST_F(UtilImportTest, TheLengthReportAfterACindexImportKeepsTheIndexMarked)
{
    make_index();
    folder.write("book.dat", "cows\t22\r\n");
    ASSERT_EQ(run_on_index("R\nwait 100\nA\nC\nwait 100\nEnter\nwait 100\nEnter\nwait 100\n"
                           "Enter\nwait 100\nI\nL\nwait 100\nsnapshot lengths\nx\nM\n" +
                           std::string(BACK_TO_THE_MENU)),
              0)
        << folder.read("dump.txt");
    EXPECT_TRUE(contains(screen("lengths"), "Current maximum length:  100 characters"))
        << screen("lengths");
    reset_library_state();
    EXPECT_EQ(read_handover_file(index()), 10);
    EXPECT_EQ(ALLOW_SORT, 3);
}

// A backup file with a line too long for the index: the offer of a longer record, the change
// of length, and the load under the new length.
TEST_F(UtilImportTest, ALineTooLongForTheRecordIsOfferedALongerRecordBeforeLoading)
{
    make_index();
    const std::string long_entry = "kiwis, " + std::string(100, 'k') + ", 5";
    folder.write("book.vbk", "limes, 8\r\n" + long_entry + "\r\n");
    ASSERT_EQ(run_on_index("wait 100\nEnter\nwait 100\nEnter\nwait 100\nsnapshot offer\nY\n"
                           "wait 100\nY\nwait 100\nBackspace*4\n2\n0\n0\nEnter\nwait 100\n"
                           "x\n",
                           {"-R"}),
              0)
        << folder.read("dump.txt");
    const std::string offer = screen("offer");
    EXPECT_TRUE(contains(offer, "The longest line in " + index() + ".vbk is 110 characters"))
        << offer;
    EXPECT_TRUE(contains(offer, "The current record length is 100 characters")) << offer;
    EXPECT_TRUE(contains(offer, "Do you want to change the record length before loading (Y or N)?"))
        << offer;
    reset_library_state();
    ASSERT_EQ(load_index_definition(index() + ".vd9"), 0);
    EXPECT_EQ(RECSIZE, 200);
    reset_library_state();
    std::string expected = testing::batch_file_bytes({}, 8, 200).substr(0, 200);
    BatchHeader header;
    header.next_entry_number = 8;
    header.record_count = 3;
    const auto header_bytes = encode_batch_header(header);
    expected.replace(0, header_bytes.size(), header_bytes.data(), header_bytes.size());
    for (const std::string& text : {std::string("limes, 8"), long_entry})
        expected += text + std::string(200 - text.size(), '\0');
    EXPECT_TRUE(folder.read(batch_name(6)) == expected);
}

// The keys that take an entry too long to the correction and answer its F4: a longer record of
// 200, and the end of the change.
constexpr const char* LONGER_RECORD_AFTER_F4 =
    "wait 100\nsnapshot toolong\nEsc\nwait 100\nsnapshot correction\nF4\nwait 100\nY\n"
    "wait 100\nY\nwait 100\nBackspace*4\n2\n0\n0\nEnter\nwait 100\nx\n";

// A longer record asked for part way through the other program's file: the load goes on, and
// the index stays marked for the editing program in the definition written with the new length.
TEST_F(UtilImportTest, ALongerRecordDuringACindexImportKeepsTheIndexMarked)
{
    make_index();
    folder.write("book.dat", "kiwis\t" + std::string(120, 'k') + "\t22\r\n");
    ASSERT_EQ(run_on_index("R\nwait 100\nA\nC\nwait 100\nEnter\nwait 100\nEnter\nwait 100\n"
                           "Enter\n" + std::string(LONGER_RECORD_AFTER_F4) + BACK_TO_THE_MENU),
              0)
        << folder.read("dump.txt");
    reset_library_state();
    ASSERT_EQ(load_index_definition(index() + ".vd9"), 0);
    EXPECT_EQ(RECSIZE, 200);
    EXPECT_EQ(ALLOW_SORT, 3);
    reset_library_state();
    EXPECT_EQ(read_handover_file(index()), 10);
    EXPECT_EQ(ALLOW_SORT, 3);
    EXPECT_TRUE(contains(folder.read(batch_name(6)), "kiwis, " + std::string(120, 'k')));
}

// N to keeping the entries after a longer record was taken part way: none of the load stays,
// those loaded before the change included; the record length stays the new one.
TEST_F(UtilImportTest, NotKeepingAfterALongerRecordDropsEveryEntryOfTheLoad)
{
    make_index();
    folder.write("extra.vbk", "kiwis, 5\r\nlimes, " + std::string(120, 'l') + ", 8\r\n"
                              "mangoes, 8{x\r\n");
    ASSERT_EQ(run_on_index("R\nwait 100\nEnter\n" + std::string(LONGER_RECORD_AFTER_F4) +
                               "wait 100\nsnapshot refused\nF1\nwait 100\nY\nwait 100\nN\n" +
                               BACK_TO_THE_MENU,
                           {"-K" + std::string(folder / "extra.vbk")}),
              0)
        << folder.read("dump.txt");
    EXPECT_TRUE(contains(screen("refused"), "mangoes, 8{x")) << screen("refused");
    // The entry too long is refused once, in words that fit the correction.
    const std::string too_long = screen("toolong");
    EXPECT_TRUE(contains(too_long, "Shorten entry or press F4 to increase the maximum length"))
        << too_long;
    EXPECT_FALSE(contains(too_long, "Utilities menu")) << too_long;
    const std::string correction = screen("correction");
    EXPECT_TRUE(contains(correction, "Current entry length is 130 characters")) << correction;
    EXPECT_FALSE(contains(correction, "Entry exceeds maximum length")) << correction;
    for (int batch = 1; batch <= 11; ++batch) {
        SCOPED_TRACE(batch);
        const auto found = fixture_entries().find(batch);
        const std::vector<std::string> none;
        EXPECT_TRUE(folder.read(batch_name(batch)) ==
                    testing::batch_file_bytes(found == fixture_entries().end() ? none
                                                                               : found->second,
                                              6, 200));
    }
}

// Volumes put in front of the page numbers can make an entry too long for its record: it is
// refused in the correction, where the user may shorten it or ask for a longer record.
TEST_F(UtilImportTest, VolumesThatMakeAnEntryTooLongOpenTheCorrection)
{
    make_index();
    std::string entry = "kiwis, 1.1";
    for (int page = 2; page <= 26; ++page)
        entry += ", " + std::to_string(page % 9 + 1);
    folder.write("extra.vbk", entry + "\r\n");
    ASSERT_EQ(run_on_index("R\nwait 100\nG\nY\nwait 100\nsnapshot menu\nEnter\n"
                           "wait 100\nx\nwait 100\nsnapshot refused\nF4\nwait 100\n"
                           "snapshot offer\nN\nwait 100\nx\nwait 100\nF1\nwait 100\nY\n"
                           "wait 100\nN\n" +
                               std::string(BACK_TO_THE_MENU),
                           {"-K" + std::string(folder / "extra.vbk")}),
              0)
        << folder.read("dump.txt");
    EXPECT_TRUE(contains(screen("menu"), "TOMEFIX (insert missing volume numbers) Yes"))
        << screen("menu");
    const std::string refused = screen("refused");
    EXPECT_TRUE(contains(refused, "Can't use entry number")) << refused;
    EXPECT_TRUE(contains(refused, "to increase the maximum length")) << refused;
    EXPECT_TRUE(contains(screen("offer"), "Do you want to change the record length (Y or N)?"))
        << screen("offer");
}

// Cross-references placed at the end, as the editing program hands them over.
class UtilImportToEndTest : public UtilImportTest {
protected:
    void handover_settings() override { SEE_TYPE = 2; }
};

// Lines of a text file whose numbers beside a cross-reference the programs would read otherwise
// than written are refused in the correction with the reason and the way to type them; mended,
// they load. (A backup's lines are loaded as they stand: backup_read_back_e2e_test.)
TEST_F(UtilImportToEndTest, NumbersBesideACrossReferenceThatWouldBeMisreadAreRefused)
{
    make_index();
    folder.write("book.txt", "Jets, 7, 9 ^see^ Airbus\r\nstreets ^see^ Route 6\r\n"
                             "Jets ^see^ Airbus, 12\r\nRoute 66 ^see^ Zulu\r\n");
    const struct {
        const char* reason;
        const char* mended;
    } refused[] = {
        {"Pages before an x-ref: type two entries; a heading's number takes ~!~ (F7)",
         "Jets, 7, 9"},
        {"The number ending the x-ref reads as a page: type ~!~ after it (F7)",
         "streets ^see^ Route 6~!~"},
        {"Pages after an x-ref: type two entries; a target's number takes ~!~ (F7)",
         "Jets ^see^ Airbus"},
    };
    std::string script = import_keys("n");
    for (std::size_t i = 0; i < std::size(refused); ++i)
        script += "wait 100\nsnapshot r" + std::to_string(i) + "\nEnd\nBackspace*40\ntype " +
                  refused[i].mended + "\nEnter\n";
    ASSERT_EQ(run_on_index(script + BACK_TO_THE_MENU), 0) << folder.read("dump.txt");
    // The load counts its lines from 0.
    for (std::size_t i = 0; i < std::size(refused); ++i) {
        const std::string shown = screen("r" + std::to_string(i));
        EXPECT_TRUE(contains(shown, "Can't use entry number " + std::to_string(i))) << shown;
        EXPECT_TRUE(contains(shown, refused[i].reason)) << shown;
    }
    EXPECT_TRUE(folder.read(batch_name(6)) ==
                loaded_batch({}, {"Jets, 7, 9", "Jets ^see^ Airbus"}, 10));
    EXPECT_TRUE(folder.read(batch_name(8)) == loaded_batch({}, {"Route 66 ^see^ Zulu"}, 10));
    EXPECT_TRUE(folder.read(batch_name(9)) == loaded_batch({}, {"streets ^see^ Route 6~!~"}, 10));
}

// Printing turned on in the load's own options screen prints each entry refused.
TEST_F(UtilImportTest, MessagesOnThePrinterTurnedOnForTheLoadArePrinted)
{
    make_index();
    folder.write("book.txt", "kiwis, 5\r\nlimes, 8{x\r\n");
    plat::proc::SavedEnvironment env;
    env.set("VELDOR_PRINTER", "pdf");
    const int status = run_on_index(
        "R\nwait 100\nA\nN\nwait 100\nEnter\nwait 100\nEnter\nwait 100\nC\nY\n"
        "wait 100\nsnapshot options\nEnter\nwait 100\nBackspace*20\ntype limes, 8\nEnter\n"
        "wait 100\nsnapshot printed\nx\n" +
        std::string(BACK_TO_THE_MENU));
    env.restore();
    ASSERT_EQ(status, 0) << folder.read("dump.txt");
    EXPECT_TRUE(contains(screen("options"), "Messages on printer? Yes")) << screen("options");
    EXPECT_TRUE(contains(screen("printed"), "Printed to the PDF file")) << screen("printed");
    std::vector<std::string> pdfs;
    for (const auto& file : std::filesystem::directory_iterator(folder.path()))
        if (file.path().extension() == ".pdf")
            pdfs.push_back(file.path().string());
    ASSERT_EQ(pdfs.size(), 1u);
    std::string text;
    ASSERT_EQ(plat::proc::run_filter({"pdftotext", "-layout", pdfs[0], "-"}, {}, &text, 20000), 0);
    EXPECT_TRUE(contains(text, "limes, 8{x")) << text;
    EXPECT_FALSE(contains(text, "kiwis")) << text;
}

}  // namespace
}  // namespace veldor

// vd9util's change of record length run as the user runs it from the utilities menu, headless
// over small indexes: growing keeps every entry, reducing lists the entries that no longer fit
// in a list file beside the index, F1 leaves every file as it was, a second reduction keeps the
// first list, a full disk leaves the old index.

#include "expected_files.h"
#include "failing_reads.h"
#include "file_size_limit.h"
#include "util_program_fixture.h"
#include "text_contains.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;

using testing::contains;

// The keys that choose `length` in the number box.
std::string new_length_keys(int length)
{
    std::string keys = "Backspace\nBackspace\nBackspace\nBackspace\n";
    for (const char digit : std::to_string(length))
        keys += std::string(1, digit) + "\n";
    return keys + "Enter\n";
}

// The keys typed while the batches are copied are dropped: the end screen's key waits.
constexpr const char* AFTER_THE_COPY = "wait 100\nsnapshot done\nx\nsnapshot menu\nM\n";

// The entries of `batch` as the batch file holds them with `record_size`: its header and texts.
struct BatchContents {
    BatchHeader header;
    std::vector<std::string> texts;
    bool operator==(const BatchContents&) const = default;
};

BatchContents read_batch(const std::string& bytes, std::size_t record_size)
{
    BatchContents contents;
    std::array<char, BATCH_HEADER_SIZE> header{};
    std::copy_n(bytes.begin(), BATCH_HEADER_SIZE, header.begin());
    contents.header = decode_batch_header(header);
    for (std::size_t at = record_size; at + record_size <= bytes.size(); at += record_size) {
        const std::string record = bytes.substr(at, record_size);
        contents.texts.push_back(record.substr(0, record.find('\0')));
    }
    return contents;
}

class UtilRecordLengthTest : public testing::UtilProgramTest {
protected:
    // Two entries of the fixture are too long for 40 characters.
    static const std::map<int, std::vector<std::string>>& long_entries()
    {
        static const std::map<int, std::vector<std::string>> entries = {
            {1, {"apples, 3", "apricots, dried and soaked overnight in syrup, 12-14"}},
            {2, {"bananas, 7"}},
            {4, {"fruit, exotic kinds grown under glass in winter, 1, 9"}},
            {7, {"melons, 40"}},
        };
        return entries;
    }

    // The record length the definition and the hand-over file now give, and the status.
    void expect_settings(int length, std::int16_t status)
    {
        reset_library_state();
        ASSERT_EQ(load_index_definition(index() + ".vd9"), 0);
        EXPECT_EQ(RECSIZE, length);
        RECSIZE = 0;
        EXPECT_EQ(read_handover_file(index()), status);
        EXPECT_EQ(RECSIZE, length);
        reset_library_state();
    }

    // No staged file, journal or copy is left beside the index.
    void expect_nothing_left()
    {
        for (const auto& [name, bytes] : index_files())
            EXPECT_FALSE(name.find(".chg") != std::string::npos ||
                         name.find(".veldor-part-") != std::string::npos)
                << name;
    }
};

TEST_F(UtilRecordLengthTest, GrowingTo120KeepsEveryEntryInRecordsOf120)
{
    record_size = 100;
    make_index(1, long_entries());
    ASSERT_EQ(run_on_index("C\nY\n" + new_length_keys(120) + AFTER_THE_COPY), 0);
    EXPECT_TRUE(contains(screen("done"), "Changes complete.")) << screen("done");
    for (int batch = 1; batch <= 11; ++batch) {
        SCOPED_TRACE(batch);
        const auto found = long_entries().find(batch);
        const std::vector<std::string> none;
        const std::string expected =
            testing::batch_file_bytes(found == long_entries().end() ? none : found->second, 6, 120);
        EXPECT_TRUE(folder.read(batch_name(batch)) == expected);
    }
    EXPECT_FALSE(fs::exists(index() + "!!.VBK"));
    expect_settings(120, 10);
    expect_nothing_left();
}

TEST_F(UtilRecordLengthTest, ReducingTo40WithLListsTheLongEntriesAndDropsThemFromTheBatches)
{
    record_size = 120;
    make_index(1, long_entries());
    ASSERT_EQ(run_on_index("C\nY\n" + new_length_keys(40) + "snapshot action\nL\n" +
                           AFTER_THE_COPY),
              0);
    EXPECT_TRUE(contains(screen("action"), "Select the action to take if an entry is too long "
                                           "for the new record length:"))
        << screen("action");
    EXPECT_TRUE(contains(screen("done"), "2 overlength entries written to file " + index() +
                                             "!!.VBK"))
        << screen("done");
    testing::expect_fixture(folder.read("book!!.VBK"), "reduced_list.VBK");
    testing::expect_fixture(folder.read("book1.IND"), "reduced_book1.IND");
    testing::expect_fixture(folder.read("book4.IND"), "reduced_book4.IND");
    EXPECT_EQ(read_batch(folder.read("book2.IND"), 40).texts,
              std::vector<std::string>{"bananas, 7"});
    for (int batch = 1; batch <= 11; ++batch)
        EXPECT_EQ(fs::file_size(folder / batch_name(batch)) % 40, 0u) << batch;
    expect_settings(40, 10);
    expect_nothing_left();
}

// At the new length an entry of just that length keeps its record, one longer is listed.
TEST_F(UtilRecordLengthTest, AnEntryOfTheNewLengthStaysInItsBatch)
{
    record_size = 100;
    std::vector<std::string> entries;
    for (const int length : {39, 40, 41})
        entries.push_back("apples, " + std::string(static_cast<std::size_t>(length) - 11, 'a') +
                          ", " + std::to_string(length - 38));
    make_index(1, {{1, entries}});
    ASSERT_EQ(run_on_index("C\nY\n" + new_length_keys(40) + "L\n" + AFTER_THE_COPY), 0);
    EXPECT_EQ(read_batch(folder.read("book1.IND"), 40).texts,
              (std::vector<std::string>{entries[0], entries[1]}));
    EXPECT_EQ(folder.read("book!!.VBK"), entries[2] + "\r\n");
}

TEST_F(UtilRecordLengthTest, ASecondReductionKeepsTheFirstList)
{
    record_size = 120;
    make_index(1, long_entries());
    folder.write("book!!.VBK", "listed before\r\n");
    ASSERT_EQ(run_on_index("C\nY\n" + new_length_keys(40) + "L\n" + AFTER_THE_COPY), 0);
    EXPECT_EQ(folder.read("book!!.VBK"), "listed before\r\n");
    testing::expect_fixture(folder.read("book!!_000.VBK"), "reduced_list.VBK");
    EXPECT_TRUE(contains(screen("done"), "written to file " + index() + "!!_000.VBK"))
        << screen("done");
}

// The keys that empty the editing line of an overlength entry and type `text` in its place.
std::string replace_keys(const std::string& text)
{
    return "wait 100\nBackspace*60\ntype " + text + "\nEnter\n";
}

// E: the long entry of batch 1 is split into two shortened copies, a copy that would go to
// another batch is refused, and the long entry of batch 4 is shortened once.
TEST_F(UtilRecordLengthTest, ReducingTo40WithEReplacesEachLongEntryByItsEditedCopies)
{
    record_size = 120;
    make_index(1, long_entries());
    const std::string script =
        "C\nY\n" + new_length_keys(40) + "E\nwait 100\nsnapshot editing\n" +
        replace_keys("apricots, dried, 12-14") + "wait 100\nsnapshot written\nEnter\nBackspace*60\ntype apricots, soaked overnight, "
        "12-14\nEnter\n" +
        replace_keys("bananas, 12") + "wait 100\nsnapshot refused\nBackspace*20\nF1\n" +
        replace_keys("fruit, exotic, 1, 9") + "wait 100\nF1\n" + AFTER_THE_COPY;
    ASSERT_EQ(run_on_index(script), 0);
    const std::string editing = screen("editing");
    EXPECT_TRUE(contains(editing, "Converting index " + index())) << editing;
    EXPECT_TRUE(contains(editing, "Entry too long (Maximum is 40)")) << editing;
    EXPECT_TRUE(contains(editing, "==> apricots, dried and soaked overnight in syrup, 12-14"))
        << editing;
    const std::string written = screen("written");
    EXPECT_TRUE(contains(written, "Last entry written: apricots, dried, 12-14")) << written;
    EXPECT_TRUE(contains(written, "<ENTER> at the blank prompt edits a further copy")) << written;
    EXPECT_TRUE(contains(screen("refused"), "The edited entry must begin with A"))
        << screen("refused");
    EXPECT_TRUE(contains(screen("done"), "Changes complete.")) << screen("done");
    testing::expect_fixture(folder.read("book1.IND"), "edited_book1.IND");
    testing::expect_fixture(folder.read("book4.IND"), "edited_book4.IND");
    EXPECT_EQ(read_batch(folder.read("book2.IND"), 40).texts,
              std::vector<std::string>{"bananas, 7"});
    EXPECT_FALSE(fs::exists(index() + "!!.VBK"));
    expect_settings(40, 10);
    expect_nothing_left();
}

// Escape at the blank prompt, confirmed, abandons the change: every file as it was.
TEST_F(UtilRecordLengthTest, EscapeAtTheBlankPromptLeavesEveryFileAsItWas)
{
    record_size = 120;
    make_index(1, long_entries());
    const std::map<std::string, std::string> before = index_files();
    ASSERT_EQ(run_on_index("C\nY\n" + new_length_keys(40) + "E\n" +
                           replace_keys("apricots, dried, 12-14") +
                           "wait 100\nEsc\nsnapshot abandon\nY\n" + AFTER_THE_COPY),
              0);
    EXPECT_TRUE(contains(screen("abandon"), "Interrupt and restore original length (Y or N)?"))
        << screen("abandon");
    EXPECT_TRUE(index_files() == before);
    expect_nothing_left();
}

// A batch whose header counts more records than its file holds cannot be read: the program
// says so and ends, and no file of the index is replaced.
TEST_F(UtilRecordLengthTest, AHeaderCountingPastItsFileIsRefusedAndTheIndexKept)
{
    record_size = 100;
    make_index(1, long_entries());
    std::string batch = folder.read("book4.IND");
    BatchHeader header = read_batch(batch, 100).header;
    header.record_count = 5;
    const auto bytes = encode_batch_header(header);
    batch.replace(0, bytes.size(), bytes.data(), bytes.size());
    folder.write("book4.IND", batch);
    const std::map<std::string, std::string> before = index_files();
    EXPECT_EQ(run_on_index("C\nY\n" + new_length_keys(120) + "wait 100\nx\n"), 1);
    EXPECT_TRUE(contains(screen("exit"), "Can't read " + index() + "4.IND")) << screen("exit");
    EXPECT_FALSE(contains(screen("exit"), "Changing batch 5")) << screen("exit");
    EXPECT_TRUE(index_files() == before);
    expect_nothing_left();
}

// F1 while batch 7 is copied, batches 1 to 6 staged: every file stays as it was and the
// editing program is told nothing.
TEST_F(UtilRecordLengthTest, F1HalfWayLeavesEveryFileAsItWas)
{
    record_size = 120;
    make_index(1, {{7, {"melons, 40", "mangoes, which ripen late in the summer months, 41"}},
                   {9, {"sultanas, 5"}}});
    const std::map<std::string, std::string> before = index_files();
    ASSERT_EQ(run_on_index("C\nY\n" + new_length_keys(40) + "L\nF1\nsnapshot interrupt\nY\n" +
                           AFTER_THE_COPY),
              0);
    const std::string interrupt = screen("interrupt");
    EXPECT_TRUE(contains(interrupt, "Changing batch 7")) << interrupt;
    EXPECT_TRUE(contains(interrupt, "Interrupt and restore original length (Y or N)?"))
        << interrupt;
    EXPECT_FALSE(contains(screen("done"), "Changes complete")) << screen("done");
    EXPECT_TRUE(index_files() == before);
}

TEST_F(UtilRecordLengthTest, TheSameLengthChangesNothing)
{
    make_index();
    const std::map<std::string, std::string> before = index_files();
    ASSERT_EQ(run_on_index("C\nY\n" + new_length_keys(100) + "snapshot same\nx\nM\n"), 0);
    EXPECT_TRUE(contains(screen("same"), "New length is the same as the old length.")) << screen("same");
    EXPECT_TRUE(index_files() == before);
}

// A disk that fills while the new batches are written: the message, the program ends, and the
// index is the old one with nothing of the change left beside it.
TEST_F(UtilRecordLengthTest, ADiskFillingWhileStagingLeavesTheOldIndex)
{
    record_size = 100;
    make_index(1, long_entries());
    folder.write("script.txt", "");
    const std::map<std::string, std::string> before = index_files();
    int status = 0;
    {
        const testing::FileSizeLimit full(6000);
        status = run_on_index("C\nY\n" + new_length_keys(3000) + "wait 100\nx\n");
    }
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(index_files() == before);
    expect_nothing_left();
}

// The new files cannot be put in place (a rename the system refuses): the program ends with
// its message on the row above the ending prompt, which it does not share. (The journal left
// is finished or dropped by the next opening of the index.)
TEST_F(UtilRecordLengthTest, ALengthChangeThatCannotBePutInPlaceSaysSoAboveTheEndingPrompt)
{
    record_size = 100;
    make_index(1, long_entries());
    folder.write("script.txt", "");
    int status = 0;
    {
        const testing::ScopedFailingReads failing({.ending = "", .renames = "book4.IND"});
        status = run_on_index("C\nY\n" + new_length_keys(120) + "wait 100\nx\n");
    }
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(contains(screen("exit"), "\nCan't complete record length change\n"
                                         "VELDOR finished:  -- Press any key"))
        << screen("exit");
}

}  // namespace
}  // namespace veldor

/*
 * Checks the loading of backup text into an index made afresh in a test folder. A test hands bytes
 * to load, which passes them through a real file to load_backup_stream, or scripts the keys of
 * read_backup_file or ask_interrupt_loading; it then compares the entries, start_mode and the
 * screen. The open index, entry_count and the scripted console are shared state, so keys must be
 * queued before the call that reads them.
 */
#include "indexdata/backup_reader.h"

#include "indexdata/entry_batches.h"
#include "indexdata/entry_store.h"
#include "indexdata/program_options.h"
#include "indexdata/session.h"
#include "pool_index_fixture.h"

namespace veldor {
namespace {

using testing::Texts;

class BackupReaderTest : public testing::PoolIndexTest {
protected:
    BackupReaderTest() { BEEP_ON = 0; }

    // Opened as binary so that CR LF reaches the reader unchanged. With no choice given the whole
    // range is loaded, queries included, but not keyword records.
    void load(std::string_view bytes, const RestoreChoice& choice = {})
    {
        folder.write("IN.VBK", bytes);
        plat::fs::Stream file = plat::fs::fopen(folder / "IN.VBK", "rb");
        ASSERT_TRUE(file);
        load_backup_stream(file, folder / "IN.VBK", entry_count, choice);
    }

    static Texts all_entries()
    {
        Texts texts;
        // entry_count is the number of entries plus one, so an empty index has 1 and the loop does
        // not run.
        for (std::int32_t entry = 1; entry < entry_count; ++entry)
            texts.emplace_back(get_entry_text(entry));
        return texts;
    }
};

TEST_F(BackupReaderTest, ABackupReadIntoANewIndexGivesTheSameEntriesByteForByte)
{
    const Texts entries = {"apple, ^green^ 12-14", "banana \\peel\\ 2", "{The }Zoo 7",
                           "? check the dates",    "*kw",                 "#keyword expansion",
                           "cherry ^see^ apple",  std::string(DELETED_MARKER), "egg 5"};
    for (const std::string& text : entries)
        append_batch_record(entry_batch(text), text, entry_count);
    const Texts before = all_entries();
    ASSERT_GT(write_backup_file(index, entry_count, BACKUP_AUTOMATIC), 0);
    const std::string backup = folder.read("BOOK.000.vbk");

    // A new index in another folder.
    testing::TempFolder second;
    reset_batch_files();
    index_path = second / "COPY";
    open_batches(index_path);
    entry_count = 1;
    RestoreChoice choice;
    // Without this "*kw" and "#keyword expansion" would be left out and the second backup would
    // differ from the first.
    choice.keywords = true;
    load(backup, choice);
    // The marker never got into the backup, so eight of the nine texts are expected, in the order
    // of their old numbers.
    Texts expected;
    for (const std::string& text : before)
        if (!is_marker_record(text))
            expected.push_back(text);
    EXPECT_EQ(all_entries(), expected);
    EXPECT_EQ(start_mode, 0);
    ASSERT_GT(write_backup_file(index_path, entry_count, BACKUP_AUTOMATIC), 0);
    EXPECT_EQ(second.read("COPY.000.vbk"), backup);
}

// A screen that showed an entry before a read asks for it again afterwards: it gets the entry
// that now has its number, not the one the read put an entry in front of.
TEST_F(BackupReaderTest, AnEntryAskedForAgainAfterAReadIsTheOneNowAtItsNumber)
{
    append_batch_record(entry_batch("apple 1"), "apple 1", entry_count);
    append_batch_record(entry_batch("banana 2"), "banana 2", entry_count);
    ASSERT_EQ(get_entry_text(2), "banana 2");
    // Numbers run through the batches in order: the new entry joins "apple 1" in the first batch,
    // takes number 2 and moves "banana 2" to 3.
    load("avocado 3\r\n");
    EXPECT_EQ(get_entry_text(2), "avocado 3");
    EXPECT_EQ(get_entry_text(3), "banana 2");
}

TEST_F(BackupReaderTest, ALastLineWithoutLineEndIsLoadedAndLinesBeginningWithZeroAreSkipped)
{
    load("0 skipped silently\r\napple 1\r\nbanana 2");
    EXPECT_EQ(all_entries(), (Texts{"apple 1", "banana 2"}));
    EXPECT_FALSE(screen_shows("0 skipped"));
}

TEST_F(BackupReaderTest, ALineWithoutASortLetterIsReportedAndListed)
{
    // One Escape is too few for the boxes shown, so the script runs out while the last one waits
    // and its text can still be read from the screen.
    dev.idle(1000).key(plat::con::VK_ESCAPE);
    // The last box stays open to be read.
    EXPECT_THROW(load("1 reported\r\napple 1\r\n"), plat::con::ScriptExhausted);
    EXPECT_EQ(all_entries(), (Texts{"apple 1"}));
    EXPECT_EQ(cells(0, 8, 10), "1 reported");
    EXPECT_TRUE(screen_shows("Some entries were not acceptable"));
}

TEST_F(BackupReaderTest, TheRangeAndTheKeywordSwitchChooseWhatIsLoaded)
{
    RestoreChoice choice;
    // The last letter is not '[', so the query is refused as well; the two keyword records fail on
    // the switch, which is off by default.
    choice.range = {'B', 'D'};
    load("apple 1\r\nbanana 2\r\ndelta 3\r\negg 4\r\n? query\r\n*kw\r\n#exp\r\n", choice);
    EXPECT_EQ(all_entries(), (Texts{"banana 2", "delta 3"}));
}

TEST_F(BackupReaderTest, EntriesAreTidiedAndTooLongOnesRefused)
{
    dev.idle(1000).key(plat::con::VK_ESCAPE).idle(1000).key(plat::con::VK_ESCAPE);
    // The second line is 5 + 80 = 85 characters, more than the 64 of a record, and is refused
    // instead of being cut.
    load("apple ,  pie   3\r\n" + std::string("long ") + std::string(80, 'x') + "\r\n");
    EXPECT_EQ(all_entries(), (Texts{"apple, pie 3"}));
}

TEST_F(BackupReaderTest, AFullDiskEndsTheReading)
{
    // Room for one and a half records above the margin: "apple 1" takes 64 of the 96 bytes, and
    // the 32 left are too few for "banana 2".
    free_disk_bytes = DISK_MARGIN + RECSIZE + RECSIZE / 2;
    load("apple 1\r\nbanana 2\r\ncherry 3\r\n");
    EXPECT_EQ(all_entries(), (Texts{"apple 1"}));
    EXPECT_EQ(start_mode, MSG_DISK_FULL);
    EXPECT_TRUE(screen_shows("is probably full"));
}

TEST_F(BackupReaderTest, InterruptingWithoutKeepingLeavesTheIndexAsItWas)
{
    append_batch_record(1, "acorn 1", entry_count);
    // Indexed by batch number, so element 0 stays unused.
    std::array<std::int32_t, 12> before{};
    for (int batch = 1; batch <= final_batch; ++batch)
        before[static_cast<std::size_t>(batch)] =
            batch_table[static_cast<std::size_t>(batch)].header.record_count;
    const std::int32_t count_before = entry_count;
    append_batch_record(1, "apple 2", entry_count);
    append_batch_record(2, "banana 3", entry_count);
    // Y stops the loading, N declines to keep what was added: the count falls from 4 back to 2.
    dev.type("YN");
    EXPECT_TRUE(ask_interrupt_loading(entry_count, true, before, count_before));
    EXPECT_EQ(all_entries(), (Texts{"acorn 1"}));
    EXPECT_EQ(disk_batch(2), Texts{});

    // Appending again shows that the batch can still be used after its record count was put back;
    // this time the second Y keeps the entry.
    append_batch_record(2, "banana 4", entry_count);
    dev.type("YY");
    EXPECT_TRUE(ask_interrupt_loading(entry_count, true, before, count_before));
    EXPECT_EQ(all_entries(), (Texts{"acorn 1", "banana 4"}));

    // Going on with the loading asks no second question, so one key is enough.
    dev.type("N");
    EXPECT_FALSE(ask_interrupt_loading(entry_count, true, before, count_before));
}

}  // namespace
}  // namespace veldor

namespace veldor {
namespace {

TEST_F(BackupReaderTest, AReadOnRequestOffersTheIndexsBackupAndItsOptions)
{
    folder.write("BOOK.VBK", "apple 1\r\n? query\r\n*kw\r\n#exp\r\n");
    dev.key(plat::con::VK_RETURN);                                // BOOK.VBK
    dev.type("cy");  // keywords: yes
    dev.key(plat::con::VK_RETURN);
    // The count is passed by value, so the result must be stored before all_entries can see the
    // new entries.
    entry_count = read_backup_file(index, entry_count);
    EXPECT_EQ(all_entries(), (Texts{"apple 1", "? query", "*kw", "#exp"}));
}

TEST_F(BackupReaderTest, AMissingFileIsReportedAndAnotherCanBeChosen)
{
    dev.key(plat::con::VK_RETURN);     // BOOK.VBK, which is not there
    dev.key(plat::con::VK_ESCAPE);     // closes "Can't find file "
    dev.key(plat::con::VK_F1);         // no other file
    // 1 is the count of an index still empty, and giving up here does not count as an interrupted
    // reading.
    EXPECT_EQ(read_backup_file(index, entry_count), 1);
    EXPECT_EQ(start_mode, 0);
}

}  // namespace
}  // namespace veldor

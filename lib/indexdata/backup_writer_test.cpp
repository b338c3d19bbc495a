/*
 * Checks which entries a backup holds, what its file is called, and that a stopped or failed
 * backup leaves the folder as it was. The fixture files one set of entries, markers included, in
 * the batches of a test index; each test then calls write_backup_to or, where the questions
 * matter, write_backup_file, and compares the result, the bytes and the names in the folder. Full
 * disks are imitated in a child process, whose limits do not touch the parent.
 */
#include "indexdata/backup_writer.h"

#include "indexdata/entry_batches.h"
#include "indexdata/entry_store.h"
#include "indexdata/program_options.h"
#include "kill_at_random.h"
#include "pool_index_fixture.h"

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <set>

namespace veldor {
namespace {

using testing::Texts;

class BackupWriterTest : public testing::PoolIndexTest {
protected:
    BackupWriterTest()
    {
        BEEP_ON = 0;
        // Texts are filed in list order within their batch, which fixes the order of the backup
        // lines. One that entry_batch gives a negative number goes into the final batch.
        for (const std::string& text : entries)
            append_batch_record(entry_batch(text) < 0 ? final_batch : entry_batch(text), text,
                                entry_count);
    }

    // The files of the folder that are not batch files.
    std::set<std::string> other_files() const
    {
        std::set<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(folder.path())) {
            const std::string name = item.path().filename().string();
            if (name.find(".IND") == std::string::npos)
                names.insert(name);
        }
        return names;
    }

    // Must be declared before the list below, whose initialiser copies it. It has 6 + 58 = 64
    // characters and fills its record to the last byte.
    const std::string long_entry = "Zebra " + std::string(58, 'z');  // RECSIZE, no terminator
    const Texts entries = {"apple 1",    "? check the dates", "banana 2",
                           std::string(DELETED_MARKER), "*kw",         "#keyword expansion",
                           "delta 3",    "fig 4",             "? Query Deleted",
                           "egg 5",      long_entry,          "gnu 6"};
};

TEST_F(BackupWriterTest, AnAutomaticBackupHoldsEveryEntryByteForByteAndNoMarker)
{
    ASSERT_EQ(long_entry.size(), std::size_t{RECSIZE});
    // The result is the longest entry's length, here 64. Two of the twelve texts are markers, so
    // ten lines are written, batch by batch: "egg 5" follows "fig 4" as it was filed, and the
    // queries and keywords come last.
    EXPECT_EQ(write_backup_file(index, entry_count, BACKUP_AUTOMATIC), RECSIZE);
    EXPECT_EQ(folder.read("BOOK.000.vbk"),
              "apple 1\r\nbanana 2\r\ndelta 3\r\nfig 4\r\negg 5\r\ngnu 6\r\n" + long_entry +
                  "\r\n? check the dates\r\n*kw\r\n#keyword expansion\r\n");
    EXPECT_EQ(other_files(), (std::set<std::string>{"BOOK.000.vbk"}));
}

TEST_F(BackupWriterTest, ALetterRangeTakesItsBatchAndTheKeywordsButNoQueries)
{
    // 18 is the length of "#keyword expansion". Keyword records are taken whatever the last
    // letter, so they can be the longest even in a narrow range.
    EXPECT_EQ(write_backup_to(folder / "PART.VBK", entry_count, BACKUP_REPLACE, {'D', 'F'}), 18);
    EXPECT_EQ(folder.read("PART.VBK"), "delta 3\r\nfig 4\r\negg 5\r\n*kw\r\n#keyword expansion\r\n");
}

TEST_F(BackupWriterTest, ReplacingKeepsTheOldFileAsBak)
{
    // Both names exist beforehand: the older ".BAK" has to give way to the old backup, and no
    // "$$$" temporary may remain.
    folder.write("SAFE.VBK", "old backup\r\n");
    folder.write("SAFE.BAK", "older backup\r\n");
    ASSERT_GT(write_backup_to(folder / "SAFE.VBK", entry_count, BACKUP_REPLACE, {}), 0);
    EXPECT_EQ(folder.read("SAFE.BAK"), "old backup\r\n");
    EXPECT_EQ(folder.read("SAFE.VBK").substr(0, 9), "apple 1\r\n");
    EXPECT_EQ(other_files(), (std::set<std::string>{"SAFE.BAK", "SAFE.VBK"}));
}

TEST_F(BackupWriterTest, CumulativeBackupsDropTheOldestOnceTheLimitIsReached)
{
    // Numbers 0 to 4 are taken, so the new backup is first written as 5. The rotation then drops
    // "old 0" and moves the others down by one, which brings the new one to 4.
    for (int i = 0; i < 5; ++i)
        folder.write("BOOK.00" + std::to_string(i) + ".vbk", "old " + std::to_string(i));
    ASSERT_GT(write_backup_file(index, entry_count, BACKUP_AUTOMATIC), 0);
    EXPECT_EQ(folder.read("BOOK.000.vbk"), "old 1");
    EXPECT_EQ(folder.read("BOOK.003.vbk"), "old 4");
    EXPECT_EQ(folder.read("BOOK.004.vbk").substr(0, 9), "apple 1\r\n");
    EXPECT_EQ(other_files().size(), std::size_t{5});
}

TEST_F(BackupWriterTest, PageNumberOrderGivesPnoFiles)
{
    // The extension follows the sort setting, and numbered backups have it in lower case.
    ALLOW_SORT = 0;
    ASSERT_GT(write_backup_file(index, entry_count, BACKUP_AUTOMATIC), 0);
    EXPECT_EQ(other_files(), (std::set<std::string>{"BOOK.000.pno"}));
}

TEST_F(BackupWriterTest, F1StopsTheBackupAndLeavesNoFile)
{
    // The key is already waiting when the first entry is reached, so the walk stops there and the
    // uncommitted file is discarded.
    dev.key(plat::con::VK_F1);
    EXPECT_EQ(write_backup_to(folder / "SAFE.VBK", entry_count, BACKUP_REPLACE, {}),
              MSG_WRITING_BACKUP_INTERRUPTED);
    EXPECT_EQ(other_files(), std::set<std::string>{});
}

// A backup that fills the disk: the file-size limit of a child process makes the writes fail
// as a full disk would. Whatever the mode, the backups already there stay as they were and the
// failure is reported.
TEST_F(BackupWriterTest, ABackupThatFillsTheDiskLeavesThePreviousBackupsIntact)
{
    struct Case {
        int mode;
        std::string name;
    };
    const Case cases[] = {{BACKUP_REPLACE, folder / "SAFE.VBK"},
                          {BACKUP_CUMULATIVE, folder / "BOOK"},
                          {BACKUP_AUTOMATIC, index}};
    // One set serves all three cases, so a leftover temporary or an extra number in any mode would
    // show.
    const std::set<std::string> before = {"SAFE.VBK", "SAFE.BAK", "BOOK.000.vbk",
                                          "BOOK.001.vbk"};
    folder.write("SAFE.VBK", "previous backup\r\n");
    folder.write("SAFE.BAK", "the one before\r\n");
    folder.write("BOOK.000.vbk", "cumulative 0\r\n");
    folder.write("BOOK.001.vbk", "cumulative 1\r\n");
    // Two numbered backups exist already, so a rotation made before the new file was whole would
    // cost one of them.
    NUMBER_OF_CUMULATIVE_BACKUPS = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        dev.idle(1000).key(plat::con::VK_ESCAPE);  // closes the "Disk full" box
        // The limit holds for a whole process and would also stop the parent's own writes. SIGXFSZ
        // is ignored because by default it ends the process, whereas the write should fail and be
        // reported.
        ASSERT_TRUE(testing::child_succeeded(testing::fork_child([&] {
            ::signal(SIGXFSZ, SIG_IGN);
            // The backup needs 159 bytes and goes out in one piece at the end, since it is far
            // below the writer's chunk size. The limit of 40 falls inside the fifth line.
            const rlimit file_size{40, 40};
            ::setrlimit(RLIMIT_FSIZE, &file_size);
            return write_backup_to(c.name, entry_count, c.mode, {}) == MSG_DISK_FULL;
        })));
        EXPECT_EQ(other_files(), before);
        EXPECT_EQ(folder.read("SAFE.VBK"), "previous backup\r\n");
        EXPECT_EQ(folder.read("SAFE.BAK"), "the one before\r\n");
        EXPECT_EQ(folder.read("BOOK.000.vbk"), "cumulative 0\r\n");
        EXPECT_EQ(folder.read("BOOK.001.vbk"), "cumulative 1\r\n");
    }
}

TEST_F(BackupWriterTest, AFailedWriteIsReportedAsAFullDisk)
{
    ASSERT_TRUE(testing::child_succeeded(testing::fork_child([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit file_size{40, 40};
        ::setrlimit(RLIMIT_FSIZE, &file_size);
        // The box waits for a key that was not scripted, so the exception leaves its message on
        // the screen. A return without the exception would mean that no box was shown, and counts
        // as failure.
        try {
            write_backup_to(folder / "SAFE.VBK", entry_count, BACKUP_REPLACE, {});
        } catch (const plat::con::ScriptExhausted&) {
            // No key: the box stays open to be read.
            return screen_shows("Disk full - unable to complete backup file");
        }
        return false;
    })));
    // The exception unwinds through the writer, which must discard its unfinished file on that way
    // out too.
    EXPECT_EQ(other_files(), std::set<std::string>{});
}

TEST_F(BackupWriterTest, AFileThatCannotBeCreatedIsDirectoryFull)
{
    // The folder does not exist, so the file cannot be opened. This result comes back without a
    // box, so no key is scripted.
    EXPECT_EQ(write_backup_to(folder / "missing/SAFE.VBK", entry_count, BACKUP_REPLACE, {}),
              MSG_DIRECTORY_FULL);
}

TEST_F(BackupWriterTest, EntriesAreChosenByTheirSortLetter)
{
    struct Case {
        std::string text;
        LetterRange range;
        bool taken;
    };
    // "^Delta^ 3" is filed under D despite its first character, and "? Query relocated" is a
    // marker although it looks like a query. The last row fails because a range ending at 'Z' is
    // not the whole index.
    const Case cases[] = {
        {"apple", {'A', '['}, true},       {"apple", {'B', '['}, false},
        {"^Delta^ 3", {'D', 'F'}, true},  {"gnu", {'D', 'F'}, false},
        {"*kw", {'D', 'F'}, true},        {"? query", {'D', 'F'}, false},
        {"? query", {'A', '['}, true},    {std::string(MOVED_MARKER), {'A', '['}, false},
        {"? Query relocated", {'A', '['}, false}, {"", {'A', '['}, false},
        // No letter under the code page in force: kept by a backup of the whole index only.
        {"123", {'A', '['}, true},          {"\xB0 shade, 4", {'A', '['}, true},
        {"\xB0 shade, 4", {'A', 'Z'}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(backup_takes_entry(c.text, c.range), c.taken) << c.text;
}

}  // namespace
}  // namespace veldor

namespace veldor {
namespace {

TEST_F(BackupWriterTest, ABackupOnRequestAsksForTheNameAndTheOptions)
{
    dev.key(plat::con::VK_RETURN);  // the name offered: the index's own with ".VBK"
    dev.type("A").type("d").type("b").type("e").key(plat::con::VK_RETURN);  // letters D to E
    // "fig 4" lies in the same batch as "delta 3" and "egg 5" but is left out: the range is
    // checked for each entry, not just for the batch.
    EXPECT_EQ(write_backup_file(index, entry_count, BACKUP_REPLACE), 18);
    EXPECT_EQ(folder.read("BOOK.VBK"), "delta 3\r\negg 5\r\n*kw\r\n#keyword expansion\r\n");
}

TEST_F(BackupWriterTest, F1AtTheNameOrTheOptionsCancelsTheBackup)
{
    // The first call is abandoned at the name, the second accepts the name and is abandoned at the
    // options. The file is created only after both, so nothing is left behind.
    dev.key(plat::con::VK_F1);
    EXPECT_EQ(write_backup_file(index, entry_count, BACKUP_CUMULATIVE),
              MSG_WRITING_BACKUP_INTERRUPTED);
    dev.key(plat::con::VK_RETURN).key(plat::con::VK_F1);
    EXPECT_EQ(write_backup_file(index, entry_count, BACKUP_CUMULATIVE),
              MSG_WRITING_BACKUP_INTERRUPTED);
    EXPECT_EQ(other_files(), std::set<std::string>{});
}

}  // namespace
}  // namespace veldor

namespace veldor {
namespace {

TEST_F(BackupWriterTest, ABackupNamedLikeItsTemporaryReplacesItWhole)
{
    // The usual temporary would have this very name, and clearing a stale one first would delete
    // the backup being replaced; the writer must use another.
    folder.write("ODD.$$$", "old backup\r\n");
    ASSERT_GT(write_backup_to(folder / "ODD.$$$", entry_count, BACKUP_REPLACE, {}), 0);
    EXPECT_EQ(folder.read("ODD.BAK"), "old backup\r\n");
    EXPECT_EQ(folder.read("ODD.$$$").substr(0, 9), "apple 1\r\n");
    EXPECT_EQ(other_files(), (std::set<std::string>{"ODD.$$$", "ODD.BAK"}));
}

}  // namespace
}  // namespace veldor

/*
 * Checks the record windows by writing texts through a RecordWriter to a file in a temporary
 * folder and reading them back through a RecordWindow, as NUL-ended runs and as fixed records. The
 * record length is the global RECSIZE, which the writer and the reader both consult, so a test
 * that sets it does so before it writes. The later tests take files that are too short, unreadable
 * or unwritable and follow how the failure is reported.
 */
#include "sortmerge/record_window.h"

#include "console/program_exit.h"
#include "console_fixture.h"
#include "indexdata/index_definition.h"
#include "platform/key_layout.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

class RecordWindowTest : public testing::ConsoleTest {
protected:
    plat::fs::File open_file(const std::string& name, plat::fs::Access access)
    {
        plat::fs::OpenFlags flags;
        flags.access = access;
        // A file opened for reading only is not created, so it has to be in the folder already.
        flags.create = access != plat::fs::Access::read;
        return plat::fs::open(folder / name, flags);
    }

    // The writer keeps a pointer to the file, which must outlive it.
    static RecordWriter writer_for(plat::fs::File& file, WriteMode mode)
    {
        RecordWriter writer;
        writer.file = &file;
        writer.mode = mode;
        return writer;
    }

    // The number makes each text unique, so a skipped or repeated record shows. The padding varies
    // the length from one text to the next; the longest of the first 400 is entry 399 with 79 x's,
    // 88 characters, which still fits a record of 100.
    static std::vector<std::string> texts(int count)
    {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i)
            out.push_back("entry " + std::to_string(i) +
                          std::string(static_cast<std::size_t>(i % 80), 'x'));
        return out;
    }

    testing::TempFolder folder;
};

TEST_F(RecordWindowTest, RunFilesReadBackAcrossEveryKilobyte)
{
    // More than the writer's window holds, so that it is flushed several times.
    const auto written = texts(3000);
    plat::fs::File file = open_file("run", plat::fs::Access::read_write);
    RecordWriter writer = writer_for(file, WriteMode::terminated);
    for (const std::string& text : written)
        ASSERT_EQ(write_buffered_record(writer, text), RECORD_WRITTEN);
    ASSERT_TRUE(flush_record_writer(writer));

    // The smallest window allowed, so that the run is read in many moves and texts fall across
    // their edges.
    RecordWindow window{WINDOW_DATA};
    std::vector<std::string> read = {std::string(rewind_run(file, window, file.size()))};
    // Counted by the texts written, because past the end of the file the window goes on giving
    // empty texts.
    while (read.size() < written.size())
        read.emplace_back(next_window_record(file, window, RecordForm::terminated));
    EXPECT_EQ(read, written);
    EXPECT_FALSE(window.failed);
}

TEST_F(RecordWindowTest, FixedRecordsReadFromAnyRecordThroughEitherWindow)
{
    constexpr std::int32_t count = 700;
    // A record of 1500 bytes is longer than the kilobyte by which windows move. In the small
    // window the fourth record would end at 6000, past 5120: four kilobytes are dropped, the last
    // 1024 bytes move to the front, and the position goes from 4500 to 404.
    for (std::uint16_t length : {std::uint16_t{100}, std::uint16_t{300}, std::uint16_t{1500}}) {
        SCOPED_TRACE(length);
        RECSIZE = length;
        const auto written = texts(count);
        plat::fs::File file = open_file("batch" + std::to_string(length),
                                        plat::fs::Access::read_write);
        RecordWriter writer = writer_for(file, WriteMode::fixed);
        for (const std::string& text : written)
            ASSERT_EQ(write_buffered_record(writer, text), RECORD_WRITTEN);
        ASSERT_TRUE(flush_record_writer(writer));
        EXPECT_EQ(file.size(), std::int64_t{length} * count);

        for (std::size_t window_size : {WINDOW_DATA, STREAM_WINDOW_DATA}) {
            // Most of these records do not begin on a kilobyte: record 7 of 300 bytes is at 2100,
            // so the window is placed at 2048 with its position at 52.
            for (std::int32_t first : {0, 7, 89, count - 1}) {
                RecordWindow window{window_size};
                place_window(file, window, first, count);
                for (std::int32_t record = first; record < count; ++record)
                    ASSERT_EQ(read_window_record(file, window),
                              written[static_cast<std::size_t>(record)])
                        << window_size << " " << record;
                // Window space beyond the file's bytes is filled with zeros without a read being
                // asked for them, so reaching the last record is no failure.
                EXPECT_FALSE(window.failed);
            }
        }
    }
}

// A window told what its file holds fails where the file cannot give it, rather than read
// zeros in place of records: a read that fails, a batch file that ends before the records its
// header counts (its last record cut short by the file's end, even past its text: the bytes
// lost cannot be told from its padding), a run file that ends before the bytes written to it.
TEST_F(RecordWindowTest, AWindowFailsWhereTheFileCannotGiveWhatItHolds)
{
    RECSIZE = 100;
    constexpr std::int32_t count = 400;
    const auto written = texts(count);
    plat::fs::File batch = open_file("batch", plat::fs::Access::read_write);
    RecordWriter batch_writer = writer_for(batch, WriteMode::fixed);
    for (const std::string& text : written)
        ASSERT_EQ(write_buffered_record(batch_writer, text), RECORD_WRITTEN);
    ASSERT_TRUE(flush_record_writer(batch_writer));
    plat::fs::File run = open_file("run", plat::fs::Access::read_write);
    RecordWriter run_writer = writer_for(run, WriteMode::terminated);
    for (const std::string& text : written)
        ASSERT_EQ(write_buffered_record(run_writer, text), RECORD_WRITTEN);
    ASSERT_TRUE(flush_record_writer(run_writer));
    const std::int64_t run_length = run.size();

    // Records read until the window fails; the text of each read before that.
    const auto read_batch = [&](plat::fs::File& file, std::int32_t records) {
        RecordWindow window;
        place_window(file, window, 0, records);
        std::vector<std::string> read;
        while (!window.failed && read.size() < static_cast<std::size_t>(records)) {
            const std::string_view text = read_window_record(file, window);
            // Reading a record may move the window, and that move may be what fails; the text it
            // returned is then not to be used.
            if (!window.failed)
                read.emplace_back(text);
        }
        return read;
    };
    const auto read_run = [&](plat::fs::File& file, std::int64_t length) {
        RecordWindow window{WINDOW_DATA};
        std::vector<std::string> read;
        std::string_view text = rewind_run(file, window, length);
        while (!window.failed) {
            read.emplace_back(text);
            if (read.size() == written.size())
                break;
            text = next_window_record(file, window, RecordForm::terminated);
        }
        return read;
    };
    const std::vector<std::string> all(written.begin(), written.end());
    const std::vector<std::string> none;

    // A handle open for writing only makes the reads fail although the file itself is whole.
    plat::fs::File unreadable = open_file("batch", plat::fs::Access::write);
    EXPECT_EQ(read_batch(unreadable, count), none) << "a read that fails";
    EXPECT_EQ(read_run(unreadable, run_length), none) << "a run whose read fails";
    // 401 records of 100 bytes need 40,100 bytes and the file has 40,000, so placing the window
    // fails before a record is read.
    EXPECT_EQ(read_batch(batch, count + 1), none) << "a header counting a record more";
    EXPECT_EQ(read_batch(batch, count), all);
    EXPECT_EQ(read_run(run, run_length), all);
    // Cut short within its last kilobytes, the run gives what comes before and then fails.
    const std::vector<std::string> read = read_run(run, run_length + 10);
    // A failure is known as soon as the window is refilled, so whole texts brought in by that same
    // refill are not counted either. How many come before it depends on the window's moves, hence
    // only a shorter list with the same beginning is asked for.
    EXPECT_LT(read.size(), all.size());
    EXPECT_TRUE(std::equal(read.begin(), read.end(), all.begin()));

    // The last text has 88 characters, so a cut at byte 95 of its record takes only padding. Each
    // cut below is shorter than the one before, and the full read above has to come first.
    ASSERT_TRUE(batch.truncate(std::int64_t{count - 1} * RECSIZE + 95));
    EXPECT_EQ(read_batch(batch, count), none) << "the last record cut after its text";
    ASSERT_TRUE(batch.truncate(std::int64_t{count - 1} * RECSIZE + 3));
    EXPECT_EQ(read_batch(batch, count), none) << "the last record cut inside its text";
    ASSERT_TRUE(batch.truncate(std::int64_t{count - 1} * RECSIZE));
    EXPECT_EQ(read_batch(batch, count), none) << "a file without its last record";
}

TEST_F(RecordWindowTest, AnOverlengthRecordIsShownAndReported)
{
    RECSIZE = 20;
    plat::fs::File file = open_file("batch", plat::fs::Access::read_write);
    RecordWriter writer = writer_for(file, WriteMode::fixed);
    EXPECT_EQ(write_buffered_record(writer, std::string(21, 'l')), RECORD_OVERLENGTH);
    EXPECT_EQ(writer.window.position, 0u);
    // The message starts with a newline, which puts its text on row 1.
    EXPECT_EQ(dev.row_text(1), "Overlength entry");
    EXPECT_EQ(dev.row_text(2), std::string(21, 'l'));
    // A text of exactly RECSIZE characters is accepted; it fills the record and leaves no zero
    // after it.
    EXPECT_EQ(write_buffered_record(writer, std::string(20, 'f')), RECORD_WRITTEN);
}

TEST_F(RecordWindowTest, AShortWriteFailsTheMergeAndEndsTheSort)
{
    RECSIZE = 1000;
    folder.write("read-only", "");
    plat::fs::File file = open_file("read-only", plat::fs::Access::read);
    RecordWriter merge = writer_for(file, WriteMode::merge);
    int result = RECORD_WRITTEN;
    // The window takes 65 records of 1000 bytes in its 65,536; the 66th, at i = 65, does not fit
    // and forces the first write, which fails on this file.
    for (std::size_t i = 0; i <= merge.window.data_size() / RECSIZE && result == RECORD_WRITTEN;
         ++i)
        result = write_buffered_record(merge, "text");
    EXPECT_EQ(result, RECORD_WRITE_FAILED);

    RecordWriter sort = writer_for(file, WriteMode::fixed);
    // Gives the flush ten bytes to write, since a write of nothing would not come up short.
    sort.window.position = 10;
    // Queued before the flush, because the box is shown from within it.
    dev.key(plat::con::VK_ESCAPE);  // closes the "Disk full " box
    EXPECT_THROW(flush_record_writer(sort), ProgramExit);
}

}  // namespace
}  // namespace veldor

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
        flags.create = access != plat::fs::Access::read;
        return plat::fs::open(folder / name, flags);
    }

    static RecordWriter writer_for(plat::fs::File& file, WriteMode mode)
    {
        RecordWriter writer;
        writer.file = &file;
        writer.mode = mode;
        return writer;
    }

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

    RecordWindow window{WINDOW_DATA};
    std::vector<std::string> read = {std::string(rewind_run(file, window))};
    while (read.size() < written.size())
        read.emplace_back(next_window_record(file, window, RecordForm::terminated));
    EXPECT_EQ(read, written);
}

TEST_F(RecordWindowTest, FixedRecordsReadFromAnyRecordThroughEitherWindow)
{
    constexpr std::int32_t count = 700;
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
            for (std::int32_t first : {0, 7, 89, count - 1}) {
                RecordWindow window{window_size};
                place_window(file, window, first);
                for (std::int32_t record = first; record < count; ++record)
                    ASSERT_EQ(read_window_record(file, window),
                              written[static_cast<std::size_t>(record)])
                        << window_size << " " << record;
            }
        }
    }
}

TEST_F(RecordWindowTest, AnOverlengthRecordIsShownAndReported)
{
    RECSIZE = 20;
    plat::fs::File file = open_file("batch", plat::fs::Access::read_write);
    RecordWriter writer = writer_for(file, WriteMode::fixed);
    EXPECT_EQ(write_buffered_record(writer, std::string(21, 'l')), RECORD_OVERLENGTH);
    EXPECT_EQ(writer.window.position, 0u);
    EXPECT_EQ(dev.row_text(1), "Overlength entry");
    EXPECT_EQ(dev.row_text(2), std::string(21, 'l'));
    EXPECT_EQ(write_buffered_record(writer, std::string(20, 'f')), RECORD_WRITTEN);
}

TEST_F(RecordWindowTest, AShortWriteFailsTheMergeAndEndsTheSort)
{
    RECSIZE = 1000;
    folder.write("read-only", "");
    plat::fs::File file = open_file("read-only", plat::fs::Access::read);
    RecordWriter merge = writer_for(file, WriteMode::merge);
    int result = RECORD_WRITTEN;
    for (std::size_t i = 0; i <= merge.window.data_size() / RECSIZE && result == RECORD_WRITTEN;
         ++i)
        result = write_buffered_record(merge, "text");
    EXPECT_EQ(result, RECORD_WRITE_FAILED);

    RecordWriter sort = writer_for(file, WriteMode::fixed);
    sort.window.position = 10;
    dev.key(plat::con::VK_ESCAPE);  // closes the "Disk full " box
    EXPECT_THROW(flush_record_writer(sort), ProgramExit);
}

}  // namespace
}  // namespace veldor

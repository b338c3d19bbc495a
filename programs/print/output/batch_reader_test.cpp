// Reading a batch file's records for the output: in order, cut at the record length, from any
// entry on, and the damaged or missing files that end the program.

#include "output/batch_reader.h"

#include "console_fixture.h"
#include "temp_folder.h"

#include "console/program_exit.h"
#include "indexdata/batch_file.h"
#include "indexdata/index_definition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace veldor {
namespace {

constexpr std::uint16_t RECORD = 16;

class BatchReaderTest : public testing::ConsoleTest {
protected:
    BatchReaderTest() { RECSIZE = RECORD; }

    std::string index() const { return folder / "book"; }

    // Batch `batch` with a header counting `counted` entries and the records given.
    void write_batch(int batch, const std::vector<std::string>& records, std::int32_t counted)
    {
        BatchHeader header;
        header.record_count = counted + 1;
        const auto bytes = encode_batch_header(header);
        std::string file(bytes.begin(), bytes.end());
        file.resize(RECORD, '\0');
        for (std::string record : records) {
            record.resize(RECORD, '\0');
            file += record;
        }
        folder.write("book" + std::to_string(batch) + ".IND", file);
    }

    // The exit code and screen of a fatal end, or -1.
    int fatal_code(const std::function<void()>& run)
    {
        try {
            run();
        } catch (const ProgramExit& exit) {
            return exit.code;
        }
        return -1;
    }

    testing::TempFolder folder;
};

TEST_F(BatchReaderTest, RecordsComeInOrderCutAtTheRecordLengthFromAnyEntryOn)
{
    write_batch(1, {"apples, 3", "a record longer than sixteen", "apricots, 4"}, 3);
    BatchReader reader;
    ASSERT_EQ(reader.open(index(), 1), BatchReadResult::ok);
    EXPECT_EQ(reader.batch(), 1);
    EXPECT_EQ(reader.entry_count(), 3);
    EXPECT_EQ(reader.records_left(), 3);
    EXPECT_EQ(reader.next_batch_record(), "apples, 3");
    EXPECT_EQ(reader.next_batch_record(), "a record longer ");
    reader.go_to(1);
    EXPECT_EQ(reader.records_left(), 2);
    EXPECT_EQ(reader.next_batch_record(), "a record longer ");
    EXPECT_EQ(reader.next_batch_record(), "apricots, 4");
    EXPECT_EQ(reader.records_left(), 0);
    reader.go_to(0);
    EXPECT_EQ(reader.next_batch_record(), "apples, 3");
}

// Records are read ahead a block at a time: a batch of several blocks comes back whole and in
// order, and a read that gives less than its block (the file cut short under the reader) ends
// the program with no record served that the file does not hold.
TEST_F(BatchReaderTest, ABatchOfManyBlocksComesBackWholeAndAReadComingUpShortFails)
{
    std::vector<std::string> records;
    for (int i = 0; i < 10'000; ++i)
        records.push_back("entry " + std::to_string(i));
    write_batch(1, records, static_cast<std::int32_t>(records.size()));
    BatchReader reader;
    ASSERT_EQ(reader.open(index(), 1), BatchReadResult::ok);
    for (const std::string& record : records)
        ASSERT_EQ(reader.next_batch_record(), record);
    EXPECT_EQ(reader.records_left(), 0);
    // From any entry on, inside the block read last, behind it, at a block's edges, ahead.
    for (const std::int32_t entry : {9999, 9000, 0, 4095, 4096, 1, 7000, 7001, 8191, 8192}) {
        SCOPED_TRACE(entry);
        reader.go_to(entry);
        EXPECT_EQ(reader.records_left(), 10'000 - entry);
        for (std::int32_t next = entry; next < std::min(entry + 3, 10'000); ++next)
            ASSERT_EQ(reader.next_batch_record(), records[static_cast<std::size_t>(next)]);
    }

    ASSERT_EQ(reader.open(index(), 1), BatchReadResult::ok);
    folder.write("book1.IND", folder.read("book1.IND").substr(0, RECORD * 5000 + RECORD / 2));
    std::size_t served = 0;
    EXPECT_EQ(fatal_code([&] {
                  while (reader.next_batch_record() == records[served])
                      ++served;
              }),
              1);
    EXPECT_LT(served, 4999u);
    EXPECT_TRUE(screen_shows("Can't read file"));
}

TEST_F(BatchReaderTest, MissingShortOrTruncatedBatchesEndTheProgram)
{
    write_batch(1, {"apples, 3"}, 1);
    folder.write("book2.IND", std::string(10, '\0'));
    write_batch(3, {"cherries, 3"}, 2);
    write_batch(5, {"fruit, 3", "fruit, 4"}, 2);
    folder.write("book5.IND", folder.read("book5.IND").substr(0, RECORD * 2 + 3));
    write_batch(6, {"grapes, 3"}, -1);
    struct Case {
        int first, last;
        const char* message;
    };
    const Case cases[] = {
        {1, 2, "Can't read first record of file "},
        {3, 3, "Can't read file"},
        {4, 4, "Can't find file "},
        {5, 5, "Can't read file"},  // its last record cut short
        {6, 6, "Can't read file"},  // a header that counts not even its own record
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        clear_screen();
        EXPECT_EQ(fatal_code([&] { check_batch_files(index(), c.first, c.last); }), 1);
        EXPECT_TRUE(screen_shows(c.message)) << c.message;
    }
    EXPECT_EQ(fatal_code([&] { check_batch_files(index(), 1, 1); }), -1);

    // Opened for reading, a batch is judged as the check judges it.
    BatchReader reader;
    EXPECT_EQ(reader.open(index(), 3), BatchReadResult::short_record);
    EXPECT_EQ(reader.open(index(), 5), BatchReadResult::short_record);
    EXPECT_EQ(reader.open(index(), 4), BatchReadResult::missing);
    EXPECT_EQ(reader.batch(), 0);
}

}  // namespace
}  // namespace veldor

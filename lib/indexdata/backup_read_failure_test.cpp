// A backup read writes its records a block at a time: killed at any moment, or stopped by a
// full disk, it leaves every batch whole, its header counting records the file holds (the
// entries loaded first, in the order of the file), and an index that opens.

#include "indexdata/backup_reader.h"

#include "indexdata/entry_store.h"
#include "indexdata/program_options.h"
#include "indexdata/session.h"
#include "file_size_limit.h"
#include "kill_at_random.h"
#include "pool_index_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <string>

namespace veldor {
namespace {

using testing::Texts;

class BackupReadFailureTest : public testing::PoolIndexTest {
protected:
    BackupReadFailureTest() { BEEP_ON = 0; }

    std::string batch_name(int batch) const { return "BOOK" + std::to_string(batch) + ".IND"; }

    void load_file(const std::string& name)
    {
        plat::fs::Stream file = plat::fs::fopen(folder / name, "rb");
        ASSERT_TRUE(file);
        load_backup_stream(file, folder / name, entry_count, RestoreChoice{});
    }

    // The batches as their files hold them: each header's records, which the file must hold.
    std::array<Texts, final_batch + 1> batches_on_disk() const
    {
        std::array<Texts, final_batch + 1> batches{};
        for (int batch = 1; batch <= final_batch; ++batch) {
            const std::string bytes = folder.read(batch_name(batch));
            std::array<char, BATCH_HEADER_SIZE> head{};
            std::copy_n(bytes.begin(), std::min(bytes.size(), head.size()), head.begin());
            const BatchHeader header = decode_batch_header(head);
            EXPECT_GE(header.record_count, 1) << batch;
            EXPECT_LE(std::int64_t{header.record_count} * RECSIZE,
                      static_cast<std::int64_t>(bytes.size()))
                << "batch " << batch << " counts records its file lacks";
            for (std::int32_t record = 1;
                 record < header.record_count &&
                 std::size_t(record + 1) * RECSIZE <= bytes.size();
                 ++record) {
                const std::string text = bytes.substr(std::size_t(record) * RECSIZE, RECSIZE);
                batches[static_cast<std::size_t>(batch)].push_back(text.substr(0, text.find('\0')));
            }
        }
        return batches;
    }

    // Opens the index again as a program does (a header that counts more than its file holds
    // ends that), and gives the number of entries.
    std::int32_t reopened_entries()
    {
        reset_batch_files();
        const std::int32_t entries = open_batches(index);
        for (int batch = 1; batch <= final_batch; ++batch)
            close_batch_file(batch);
        return entries;
    }
};

TEST_F(BackupReadFailureTest, AReadKilledAtAnyMomentLeavesWholeBatchesOfTheFirstLinesLoaded)
{
    RECSIZE = 300;
    reset_batch_files();
    for (int batch = 1; batch <= final_batch; ++batch)
        std::filesystem::remove(folder / batch_name(batch));
    open_batches(index);
    entry_count = 1;
    for (const char* text : {"apple 1", "banana 2", "? query"})
        append_batch_record(store_batch(text), text, entry_count);
    for (int batch = 1; batch <= final_batch; ++batch)
        close_batch_file(batch);
    const auto old = batches_on_disk();
    std::map<int, std::string> before;
    for (int batch = 1; batch <= final_batch; ++batch)
        before[batch] = folder.read(batch_name(batch));

    // Many blocks of a few batches, every line its own.
    const char* heads[] = {"apricot", "bean", "sage", "tea", "melon"};
    constexpr int LINES = 30000;
    std::string backup;
    std::array<Texts, final_batch + 1> lines_of{};
    for (int i = 0; i < LINES; ++i) {
        const std::string line = std::string(heads[i % 5]) + " " + std::to_string(i) + ", " +
                                 std::to_string(i % 300 + 1);
        backup += line + "\r\n";
        lines_of[static_cast<std::size_t>(store_batch(line))].push_back(line);
    }
    folder.write("IN.VBK", backup);

    // Each batch holds its old records and then the first of its lines, in order.
    const auto loaded_entries = [&] {
        const auto batches = batches_on_disk();
        std::int32_t loaded = 0;
        for (int batch = 1; batch <= final_batch; ++batch) {
            const Texts& held = batches[static_cast<std::size_t>(batch)];
            const Texts& kept = old[static_cast<std::size_t>(batch)];
            const Texts& lines = lines_of[static_cast<std::size_t>(batch)];
            EXPECT_TRUE(held.size() >= kept.size() &&
                        std::equal(kept.begin(), kept.end(), held.begin()))
                << "batch " << batch;
            const std::size_t added = held.size() - std::min(held.size(), kept.size());
            EXPECT_LE(added, lines.size()) << "batch " << batch;
            EXPECT_TRUE(std::equal(held.begin() + static_cast<std::ptrdiff_t>(kept.size()),
                                   held.end(), lines.begin()))
                << "batch " << batch;
            loaded += static_cast<std::int32_t>(added);
        }
        EXPECT_EQ(reopened_entries(), 3 + loaded);
        return loaded;
    };

    testing::KillRounds rounds;
    rounds.work = [&] {
        reset_batch_files();
        entry_count = open_batches(index) + 1;
        plat::fs::Stream file = plat::fs::fopen(folder / "IN.VBK", "rb");
        load_backup_stream(file, folder / "IN.VBK", entry_count, RestoreChoice{});
        return start_mode == 0 && entry_count == 3 + LINES + 1;
    };
    rounds.whole_done = [&] { EXPECT_EQ(loaded_entries(), LINES); };
    rounds.restore = [&] {
        for (const auto& [batch, bytes] : before)
            folder.write(batch_name(batch), bytes);
    };
    int partly = 0;
    rounds.check = [&] {
        const std::int32_t loaded = loaded_entries();
        partly += loaded > 0 && loaded < LINES;
    };
    // Some kills must fall inside the writing; on a loaded machine the random moments may miss
    // it, so a few more are tried.
    for (int set = 0; set < 3 && partly == 0; ++set) {
        rounds.restore();
        testing::kill_at_random_moments(rounds, 10);
    }
    EXPECT_GT(partly, 0);
}

TEST_F(BackupReadFailureTest, AFullDiskStopsTheReadWithTheRecordsTheDiskTookKept)
{
    append_batch_record(1, "acorn 1", entry_count);
    std::string backup;
    Texts lines;
    for (int i = 0; i < 2000; ++i) {
        lines.push_back("apple " + std::to_string(i) + ", " + std::to_string(i + 1));
        backup += lines.back() + "\r\n";
    }
    folder.write("IN.VBK", backup);
    constexpr int TAKEN = 100;
    {
        // Room for a hundred records and part of the next one.
        const testing::FileSizeLimit disk_full(folder.read(batch_name(1)).size() +
                                               TAKEN * RECSIZE + RECSIZE / 2);
        load_file("IN.VBK");
    }
    EXPECT_EQ(start_mode, MSG_DISK_FULL);
    EXPECT_TRUE(screen_shows("Disk / is probably full"));
    EXPECT_TRUE(screen_shows("Can't copy from"));
    EXPECT_TRUE(screen_shows(lines[TAKEN]));
    EXPECT_EQ(entry_count, 1 + 1 + TAKEN);
    Texts expected = {"acorn 1"};
    expected.insert(expected.end(), lines.begin(), lines.begin() + TAKEN);
    EXPECT_EQ(disk_batch(1), expected);
    for (int batch = 1; batch <= final_batch; ++batch)
        close_batch_file(batch);
    EXPECT_EQ(batches_on_disk()[1], expected);
    EXPECT_EQ(reopened_entries(), 1 + TAKEN);
}

}  // namespace
}  // namespace veldor

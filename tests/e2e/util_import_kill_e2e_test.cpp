// vd9util killed at random moments while it loads a backup file into an index: the records
// are appended and on the disk before any header counts them, so after each kill every batch
// holds its old entries or its old entries and all its new ones, every record it counts whole.

#include "kill_at_random.h"
#include "util_program_fixture.h"

#include "indexdata/entry_batches.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;

constexpr int LINES = 6000;

class UtilImportKillTest : public testing::UtilProgramTest {
protected:
    // The backup file's lines by the batch they go to.
    static std::map<int, std::vector<std::string>> new_entries()
    {
        std::map<int, std::vector<std::string>> batches;
        for (int i = 0; i < LINES; ++i) {
            char text[64];
            std::snprintf(text, sizeof text, "%cword %05d, %d", 'a' + i % 26, i, i % 900 + 1);
            batches[entry_batch(text)].push_back(text);
        }
        return batches;
    }

    // Loading the file given with -K from the menu's R, in the child in place of the test.
    void load() const
    {
        const std::string dir = "-D" + folder.path().string();
        const std::string name = "-N" + index();
        const std::string file = "-K" + (folder.path() / "extra.vbk").string();
        if (::chdir(folder.path().c_str()) == 0)
            ::execl(program().c_str(), program().c_str(), dir.c_str(), name.c_str(),
                    file.c_str(), nullptr);
    }

    // The entries batch `batch` counts; every counted record must be on the disk.
    std::vector<std::string> counted_entries(int batch)
    {
        const std::string bytes = folder.read(batch_name(batch));
        std::array<char, BATCH_HEADER_SIZE> header{};
        std::copy_n(bytes.begin(), BATCH_HEADER_SIZE, header.begin());
        const auto count = static_cast<std::size_t>(decode_batch_header(header).record_count);
        EXPECT_LE(count * record_size, bytes.size()) << batch;
        std::vector<std::string> entries;
        for (std::size_t r = 1; r < count && (r + 1) * record_size <= bytes.size(); ++r) {
            const std::string record = bytes.substr(r * record_size, record_size);
            entries.push_back(record.substr(0, record.find('\0')));
        }
        return entries;
    }

    std::int32_t last_header_next_entry()
    {
        const std::string bytes = folder.read(batch_name(final_batch));
        std::array<char, BATCH_HEADER_SIZE> header{};
        std::copy_n(bytes.begin(), BATCH_HEADER_SIZE, header.begin());
        return decode_batch_header(header).next_entry_number;
    }
};

TEST_F(UtilImportKillTest, EachKilledLoadLeavesEveryBatchOldOrWithAllItsNewEntries)
{
    const auto added = new_entries();
    std::string file;
    for (int i = 0; i < LINES; ++i) {
        char text[64];
        std::snprintf(text, sizeof text, "%cword %05d, %d\r\n", 'a' + i % 26, i, i % 900 + 1);
        file += text;
    }
    const std::map<std::string, std::int64_t> sizes_before = [&] {
        make_index();
        std::map<std::string, std::int64_t> sizes;
        for (int batch = 1; batch <= final_batch; ++batch)
            sizes[batch_name(batch)] =
                static_cast<std::int64_t>(fs::file_size(folder / batch_name(batch)));
        return sizes;
    }();

    int old_rounds = 0;
    testing::KillRounds rounds;
    rounds.work = [&] {
        load();
        return false;
    };
    rounds.restore = [&] {
        for (const auto& entry : fs::directory_iterator(folder.path()))
            fs::remove(entry.path());
        make_index();
        folder.write("extra.vbk", file);
        folder.write("script.txt", "R\nwait 100\nEnter\nwait 100\nM\n");
    };
    rounds.restore();
    // From the first record appended to the last header written.
    rounds.started = [&] {
        for (const auto& [name, size] : sizes_before)
            if (static_cast<std::int64_t>(fs::file_size(folder / name)) != size)
                return true;
        return false;
    };
    rounds.ended = [&] { return last_header_next_entry() != 6; };
    const auto check_batches = [&](bool whole) {
        bool all_old = true;
        for (int batch = 1; batch <= final_batch; ++batch) {
            SCOPED_TRACE(batch);
            const auto fixture = fixture_entries().find(batch);
            std::vector<std::string> old = fixture == fixture_entries().end()
                                               ? std::vector<std::string>{}
                                               : fixture->second;
            std::vector<std::string> grown = old;
            const auto found = added.find(batch);
            if (found != added.end())
                grown.insert(grown.end(), found->second.begin(), found->second.end());
            const std::vector<std::string> entries = counted_entries(batch);
            EXPECT_TRUE(whole ? entries == grown : entries == old || entries == grown);
            all_old = all_old && entries == old;
        }
        return all_old;
    };
    rounds.whole_done = [&] { check_batches(true); };
    rounds.check = [&] { old_rounds += check_batches(false) ? 1 : 0; };
    testing::kill_at_random_moments(rounds, 16);
    EXPECT_GT(old_rounds, 0);
}

}  // namespace
}  // namespace veldor

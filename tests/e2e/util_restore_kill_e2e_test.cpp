// vd9util killed at random moments while it restores the alphabetical order of an index in
// page-number order: after the next touch of the index, each round reads as the page-order
// index, byte for byte, or as the restored one with every entry in its letter batch.

#include "kill_at_random.h"
#include "util_program_fixture.h"

#include "indexdata/entry_batches.h"
#include "indexdata/index_change.h"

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

constexpr int RESTORED_ENTRIES = 12000;

class UtilRestoreKillTest : public testing::UtilProgramTest {
protected:
    // The page-order batch 1 and an entry added to batch 3 since.
    static std::map<int, std::vector<std::string>> page_order_index()
    {
        std::vector<std::string> records;
        for (int i = 0; i < RESTORED_ENTRIES; ++i) {
            char text[64];
            std::snprintf(text, sizeof text, "a, %cword %05d, %d", 'a' + i % 26, i, i / 10 + 1);
            records.push_back(text);
        }
        return {{1, records}, {3, {"cows, 9"}}};
    }

    void restore_order() const
    {
        const std::string dir = "-D" + folder.path().string();
        const std::string name = "-N" + index();
        if (::chdir(folder.path().c_str()) == 0)
            ::execl(program().c_str(), program().c_str(), dir.c_str(), name.c_str(), "-A",
                    nullptr);
    }

    // The entries of the index's batches 1 to 11, sorted; each batch whole records holding
    // its header's count.
    std::vector<std::string> entries_read() const
    {
        std::vector<std::string> entries;
        const std::size_t length = static_cast<std::size_t>(record_size);
        for (int batch = 1; batch <= final_batch; ++batch) {
            const std::string bytes = folder.read(batch_name(batch));
            EXPECT_EQ(bytes.size() % length, 0u) << batch;
            std::array<char, BATCH_HEADER_SIZE> header{};
            std::copy_n(bytes.begin(), BATCH_HEADER_SIZE, header.begin());
            const std::size_t count =
                static_cast<std::size_t>(decode_batch_header(header).record_count);
            EXPECT_EQ(bytes.size() / length, count) << batch;
            for (std::size_t r = 1; r < count && (r + 1) * length <= bytes.size(); ++r) {
                const std::string record = bytes.substr(r * length, length);
                const std::string text = record.substr(0, record.find('\0'));
                EXPECT_TRUE(text == "cows, 9" || entry_batch(text) == batch) << text;
                entries.push_back(text);
            }
        }
        std::sort(entries.begin(), entries.end());
        return entries;
    }
};

TEST_F(UtilRestoreKillTest, EachKilledRestoreLeavesThePageOrderIndexOrTheRestoredOne)
{
    record_size = 60;
    const auto batches = page_order_index();
    std::vector<std::string> restored = {"cows, 9"};
    for (const std::string& record : batches.at(1))
        restored.push_back(record.substr(3));
    std::sort(restored.begin(), restored.end());

    std::map<std::string, std::string> page_order_files;
    int page_order_rounds = 0;
    testing::KillRounds rounds;
    rounds.work = [&] {
        restore_order();
        return false;
    };
    rounds.restore = [&] {
        for (const auto& entry : fs::directory_iterator(folder.path()))
            fs::remove(entry.path());
        make_index(0, batches, 11);
        folder.write("script.txt", "");
        page_order_files = index_files();
    };
    rounds.restore();
    rounds.started = [&] { return fs::exists(index() + ".chg1"); };
    rounds.ended = [&] { return !fs::exists(index() + ".chg1"); };
    rounds.whole_done = [&] { EXPECT_TRUE(entries_read() == restored); };
    rounds.check = [&] {
        // The next touch of the index finishes a committed change or drops a staged one.
        recover_index_change(index());
        if (index_files() == page_order_files) {
            ++page_order_rounds;
        } else {
            EXPECT_TRUE(entries_read() == restored);
            reset_library_state();
            EXPECT_EQ(read_handover_file(index()), 12);
            EXPECT_EQ(ALLOW_SORT, 2);
            reset_library_state();
        }
        for (const auto& entry : fs::directory_iterator(folder.path()))
            EXPECT_EQ(entry.path().filename().string().find(".chg"), std::string::npos)
                << entry.path();
    };
    testing::kill_at_random_moments(rounds, 20);
    EXPECT_GT(page_order_rounds, 0);
}

}  // namespace
}  // namespace veldor

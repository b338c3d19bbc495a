// vd9main killed at random moments of a replace-all without automatic sort, which rewrites each
// changed entry in its place in its batch: every record of every batch is then the entry as it
// was or as the replacement made it, and the index opens again with all its entries.

#include "indexdata/batch_file.h"
#include "indexdata/entry_store.h"
#include "indexdata/index_definition.h"
#include "indexdata/library_state.h"
#include "platform/memory_device.h"

#include "device_installed.h"
#include "edit_program_fixture.h"
#include "kill_at_random.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace veldor {
namespace {

constexpr int REPLACED_RECORD = 300;
constexpr int REPLACED_ENTRIES = 600;

std::string old_text(int i)
{
    return std::string(1, static_cast<char>('a' + i % 26)) + "entry " + std::to_string(i) +
           ", cat " + std::string(static_cast<std::size_t>(1 + i % 50), 'x') + ", " +
           std::to_string(i + 1);
}

std::string new_text(int i)
{
    std::string text = old_text(i);
    text.replace(text.find("cat"), 3, "big dog");
    return text;
}

class EditReplaceKillTest : public testing::EditProgramTest {
protected:
    // The entries, written into the batches with the library after the creation query.
    void write_entries()
    {
        plat::con::MemoryDevice device;
        const testing::DeviceInstalled installed{device};
        reset_library_state();
        RECSIZE = REPLACED_RECORD;
        ASSERT_EQ(open_batches(index()), 1);
        std::array<std::int32_t, final_batch + 1> records{};
        records[final_batch] = batch_table[final_batch].header.record_count - 1;
        for (int i = 0; i < REPLACED_ENTRIES; ++i) {
            const std::string text = old_text(i);
            const int batch = store_batch(text);
            ASSERT_EQ(write_batch_record(batch, ++records[static_cast<std::size_t>(batch)], text),
                      1);
        }
        for (int batch = 1; batch <= final_batch; ++batch)
            batch_table[static_cast<std::size_t>(batch)].header.record_count =
                records[static_cast<std::size_t>(batch)] + 1;
        write_all_batch_headers(REPLACED_ENTRIES + records[final_batch] + 1);
        reset_library_state();
    }

    // Every record of batches 1 to 10, as the files hold them.
    std::vector<std::string> records() const
    {
        std::vector<std::string> all;
        for (int batch = 1; batch <= 10; ++batch) {
            const std::string bytes = folder.read("book" + std::to_string(batch) + ".IND");
            for (std::size_t at = REPLACED_RECORD; at + REPLACED_RECORD <= bytes.size();
                 at += REPLACED_RECORD) {
                const std::string record = bytes.substr(at, REPLACED_RECORD);
                all.push_back(record.substr(0, record.find('\0')));
            }
        }
        return all;
    }

    void replace_all_in_child() const
    {
        const std::string dir = "-D" + folder.path().string();
        const std::string name = "-N" + index();
        if (::chdir(folder.path().c_str()) == 0)
            ::execl(program().c_str(), program().c_str(), dir.c_str(), name.c_str(), "-A",
                    nullptr);
    }
};

TEST_F(EditReplaceKillTest, AKilledReplaceAllLeavesEachRecordOldOrNew)
{
    make_index();
    write_entries();
    std::map<std::string, std::string> new_records;
    for (int i = 0; i < REPLACED_ENTRIES; ++i)
        new_records[old_text(i)] = new_text(i);
    const std::map<std::string, std::string> before = folder_files();
    const std::vector<std::string> old = records();
    // Inspect, Ctrl-A "cat" by "big dog" forward, A for all; the keys the run looks at between
    // entries come after a pause, and the program ends at the main menu once they run out.
    const std::string script = "wait 100\nI\nCtrl+A\ntype cat\nEnter\ntype big dog\nEnter\n+\n"
                               "wait 100\nA\nwait 100\nF1\n";
    const auto changed = [&] {
        int count = 0;
        for (const std::string& record : records())
            count += record.find("big dog") != std::string::npos;
        return count;
    };
    const auto each_old_or_new = [&] {
        const std::vector<std::string> now = records();
        ASSERT_EQ(now.size(), old.size());
        for (std::size_t i = 0; i < now.size(); ++i) {
            const auto to = new_records.find(old[i]);
            ASSERT_NE(to, new_records.end()) << old[i];
            EXPECT_TRUE(now[i] == old[i] || now[i] == to->second) << i << ": " << now[i];
        }
    };

    testing::KillRounds rounds;
    rounds.work = [&] {
        replace_all_in_child();
        return false;
    };
    rounds.whole_status = 1;
    rounds.restore = [&] {
        for (const auto& [name, bytes] : folder_files())
            if (!before.contains(name))
                std::filesystem::remove(folder / name);
        for (const auto& [name, bytes] : before)
            folder.write(name, bytes);
        folder.write("script.txt", script);
        std::filesystem::remove(folder / "script.txt.pos");
    };
    rounds.started = [&] { return changed() > 0; };
    rounds.ended = [&] { return changed() == REPLACED_ENTRIES; };
    rounds.whole_done = [&] { EXPECT_EQ(changed(), REPLACED_ENTRIES); };
    int partly = 0;
    rounds.check = [&] {
        each_old_or_new();
        const int now = changed();
        partly += now > 0 && now < REPLACED_ENTRIES;
    };
    rounds.restore();
    testing::kill_at_random_moments(rounds, 10);
    EXPECT_GT(partly, 0);
    // The index opens again after a kill.
    EXPECT_EQ(run("wait 100\nsnapshot menu\nQ\nEnter\n", {"-N" + index(), "-A"}), 1);
    EXPECT_NE(screen("menu").find("M A I N    M E N U"), std::string::npos) << screen("menu");
}

}  // namespace
}  // namespace veldor

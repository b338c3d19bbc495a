// vd9main killed at random moments while automatic sort writes every batch file from the memory
// pool, at Exit and Save and when automatic sort is switched off in the general options: each
// batch file is left as it was or as the save writes it, and the index opens again with all its
// entries and without the unfinished copies.

#include "indexdata/batch_file.h"
#include "indexdata/entry_store.h"
#include "indexdata/index_definition.h"
#include "indexdata/library_state.h"
#include "platform/memory_device.h"

#include "device_installed.h"
#include "edit_program_fixture.h"
#include "kill_at_random.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace veldor {
namespace {

constexpr int ENTRIES = 8000;

class EditExitKillTest : public testing::EditProgramTest {
protected:
    // Entries written into the index's batches with the library, each batch in the reverse of
    // its sorted order, so that the next session's automatic sort rearranges every batch.
    void write_entries()
    {
        // The library reports on a console, which none of this writing needs.
        plat::con::MemoryDevice device;
        const testing::DeviceInstalled installed{device};
        reset_library_state();
        RECSIZE = 300;
        ASSERT_EQ(open_batches(index()), 1);  // the query that recorded the index's creation
        std::array<std::int32_t, final_batch + 1> records{};
        records[final_batch] = batch_table[final_batch].header.record_count - 1;
        for (int i = ENTRIES; i > 0; --i) {
            const std::string text =
                std::string(1, static_cast<char>('a' + i % 26)) + "entry " + std::to_string(i);
            const int batch = store_batch(text);
            ASSERT_EQ(write_batch_record(batch, ++records[static_cast<std::size_t>(batch)], text),
                      1);
        }
        for (int batch = 1; batch <= final_batch; ++batch)
            batch_table[static_cast<std::size_t>(batch)].header.record_count =
                records[static_cast<std::size_t>(batch)] + 1;
        write_all_batch_headers(ENTRIES + records[final_batch] + 1);
        reset_library_state();
    }

    std::vector<std::string> batch_files() const
    {
        std::vector<std::string> batches;
        for (int batch = 1; batch <= final_batch; ++batch)
            batches.push_back(folder.read("book" + std::to_string(batch) + ".IND"));
        return batches;
    }

    // Exit and Save, in the child in place of the test: the program's path and arguments.
    void exit_and_save() const
    {
        const std::string dir = "-D" + folder.path().string();
        const std::string name = "-N" + index();
        if (::chdir(folder.path().c_str()) == 0)
            ::execl(program().c_str(), program().c_str(), dir.c_str(), name.c_str(), nullptr);
    }

    // The file numbers of the ten letter batches: a batch the save has put in place is a new
    // file under the old name.
    std::array<ino_t, 10> letter_batch_inodes() const
    {
        std::array<ino_t, 10> inodes{};
        for (std::size_t i = 0; i < inodes.size(); ++i) {
            struct stat status {};
            if (::stat((folder / ("book" + std::to_string(i + 1) + ".IND")).c_str(), &status) == 0)
                inodes[i] = status.st_ino;
        }
        return inodes;
    }

    // Runs the session `script`, which saves the index from the pool, killed at random moments
    // of the save: every batch is old or new and the index opens with all its entries.
    void kill_while_saving(const std::string& script)
    {
        make_index();
        write_entries();
        const std::map<std::string, std::string> before = folder_files();
        const std::vector<std::string> old = batch_files();
        std::vector<std::string> fresh;
        const auto reopens = [&] {
            EXPECT_EQ(run("wait 100\nsnapshot menu\nQ\nEnter\n", {"-N" + index()}), 1);
            const std::string menu = screen("menu");
            EXPECT_NE(menu.find("Total entries/Maximum " + std::to_string(ENTRIES) + "/"),
                      std::string::npos)
                << menu;
            // Saved again from the same entries, every batch is as the whole save wrote it.
            EXPECT_TRUE(batch_files() == fresh);
            // The copies of the index's files that the killed session left unfinished are gone:
            // only backups were added. (The folder is also the program folder, whose shared
            // "unicode.ini" is no index's to tidy.)
            for (const auto& [name, bytes] : folder_files()) {
                if (!before.contains(name) && name.starts_with("book")) {
                    EXPECT_NE(name.find(".vbk"), std::string::npos) << name;
                }
            }
        };

        testing::KillRounds rounds;
        rounds.work = [&] {
            exit_and_save();
            return false;
        };
        rounds.whole_status = 1;
        rounds.whole_done = [&] {
            fresh = batch_files();
            // Every letter batch was rewritten in sorted order.
            for (std::size_t i = 0; i < 10; ++i)
                EXPECT_TRUE(fresh[i] != old[i]) << "batch " << i + 1;
        };
        std::array<ino_t, 10> restored{};
        rounds.restore = [&] {
            for (const auto& [name, bytes] : folder_files())
                if (!before.contains(name))
                    std::filesystem::remove(folder / name);
            for (const auto& [name, bytes] : before)
                folder.write(name, bytes);
            folder.write("script.txt", script);
            restored = letter_batch_inodes();
        };
        // The kills are spread over the stretch in which the save puts the sorted letter batches in
        // place, from the first to the last: the rest of Exit and Save (the backup, the exit) is
        // long beside it, and the sort's workers make it short.
        const auto batches_replaced = [&] {
            const std::array<ino_t, 10> now = letter_batch_inodes();
            int replaced = 0;
            for (std::size_t i = 0; i < now.size(); ++i)
                replaced += now[i] != restored[i];
            return replaced;
        };
        rounds.started = [&] { return batches_replaced() > 0; };
        rounds.ended = [&] { return batches_replaced() == 10; };
        int mixed = 0;
        rounds.check = [&] {
            const std::vector<std::string> now = batch_files();
            int renewed = 0;
            for (std::size_t i = 0; i < now.size(); ++i) {
                EXPECT_TRUE(now[i] == old[i] || now[i] == fresh[i]) << "batch " << i + 1;
                renewed += now[i] == fresh[i] && fresh[i] != old[i];
            }
            if (renewed > 0 && renewed < 10)
                ++mixed;
            reopens();
        };
        // Some kills must fall inside the save, between the first batch put in place and the last;
        // on a loaded machine the random moments may miss that stretch, so a few more are tried.
        for (int set = 0; set < 3 && mixed == 0; ++set) {
            rounds.restore();
            testing::kill_at_random_moments(rounds, 12);
        }
        EXPECT_GT(mixed, 0);
    }
};

TEST_F(EditExitKillTest, AKilledExitAndSaveLeavesEachBatchOldOrNewAndTheIndexOpens)
{
    kill_while_saving("wait 100\nQ\nEnter\n");
}

TEST_F(EditExitKillTest, AKilledSaveAsAutosortIsSwitchedOffLeavesEachBatchOldOrNew)
{
    // General options 1, J: automatic sort off; the index is written from memory on leaving the
    // menu, then Exit and Save has nothing more to write.
    kill_while_saving("wait 100\nO\nJ\nn\nF1\nwait 100\nQ\nEnter\n");
}

}  // namespace
}  // namespace veldor

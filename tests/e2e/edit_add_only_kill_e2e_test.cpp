// vd9main killed at random moments while Add only, without automatic sort, appends hundreds of
// new entries to their batches as the screen ends: every batch file's header counts whole
// records that are there (a record cut short by the kill may follow them: the kernel stops a
// killed write at a page boundary, and the next append writes over it), the entries on disk are the ones typed first (the
// unwritten rest was only in memory), and the index opens again with as many entries as the
// headers count.

#include "indexdata/batch_file.h"

#include "edit_program_fixture.h"
#include "kill_at_random.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace veldor {
namespace {

constexpr int RECORD = 300;
constexpr int ENTRIES_BEFORE = 20;
constexpr int NEW_ENTRIES = 600;

std::string entry_text(int i)
{
    return std::string(1, static_cast<char>('a' + (i * 7) % 26)) + "entry " + std::to_string(i) +
           ", " + std::to_string(i + 1);
}

// The script that types entries `from` to `to` - 1 on the Add only screen and leaves it. The
// index is left with Exit and Save, or, when `quit` is false, the program ends at the main menu
// when the script runs out, soon after the screen has written its entries.
std::string typing_script(int from, int to, bool quit)
{
    std::string script = "wait 100\nA\n";
    for (int i = from; i < to; ++i)
        script += "type " + entry_text(i) + "\nEnter\n";
    return script + (quit ? "F1\nQ\nEnter\n" : "F1\n");
}

struct Batch {
    BatchHeader header;
    std::int64_t records_held = 0;
    std::vector<std::string> records;  // records 1 to the header's count - 1
};

class EditAddOnlyKillTest : public testing::EditProgramTest {
protected:
    Batch batch(int number) const
    {
        const std::string bytes = folder.read("book" + std::to_string(number) + ".IND");
        Batch b;
        std::array<char, BATCH_HEADER_SIZE> head{};
        std::copy_n(bytes.begin(), std::min(bytes.size(), head.size()), head.begin());
        b.header = decode_batch_header(head);
        b.records_held = static_cast<std::int64_t>(bytes.size()) / RECORD;
        for (std::int64_t r = 1; r < b.header.record_count && r < b.records_held; ++r) {
            const std::string record = bytes.substr(static_cast<std::size_t>(r) * RECORD, RECORD);
            b.records.push_back(record.substr(0, record.find('\0')));
        }
        return b;
    }

    std::vector<std::uintmax_t> batch_sizes() const
    {
        std::vector<std::uintmax_t> sizes;
        for (int number = 1; number <= final_batch; ++number)
            sizes.push_back(std::filesystem::file_size(
                folder / ("book" + std::to_string(number) + ".IND")));
        return sizes;
    }

    void add_only_without_automatic_sort() const
    {
        const std::string dir = "-D" + folder.path().string();
        const std::string name = "-N" + index();
        if (::chdir(folder.path().c_str()) == 0)
            ::execl(program().c_str(), program().c_str(), dir.c_str(), name.c_str(), "-A",
                    nullptr);
    }
};

TEST_F(EditAddOnlyKillTest, AKilledLeavingKeepsWholeBatchesWithTheFirstEntriesTyped)
{
    make_index();
    ASSERT_EQ(run(typing_script(0, ENTRIES_BEFORE, true), {"-N" + index(), "-A"}), 1);
    const std::map<std::string, std::string> before = folder_files();
    const std::vector<std::uintmax_t> sizes_before = batch_sizes();
    std::array<std::vector<std::string>, final_batch + 1> old{};
    for (int number = 1; number <= final_batch; ++number)
        old[static_cast<std::size_t>(number)] = batch(number).records;

    // What the batches hold: every batch whole and counted, its old records kept, its new ones
    // the typed entries of its letter in the order typed, all of them together the first
    // entries typed. Returns how many entries the index holds besides its first query.
    const auto expect_whole = [&] {
        std::array<std::vector<std::string>, final_batch + 1> added{};
        std::int32_t total = 0;
        std::int32_t latest_count = 0;
        for (int number = 1; number <= final_batch; ++number) {
            const Batch b = batch(number);
            EXPECT_GE(b.header.record_count, 1) << number;
            EXPECT_LE(b.header.record_count, b.records_held) << number;
            const auto& kept = old[static_cast<std::size_t>(number)];
            EXPECT_TRUE(b.records.size() >= kept.size() &&
                        std::equal(kept.begin(), kept.end(), b.records.begin()))
                << number;
            if (b.records.size() > kept.size())
                added[static_cast<std::size_t>(number)].assign(
                    b.records.begin() + static_cast<std::ptrdiff_t>(kept.size()),
                    b.records.end());
            total += b.header.record_count - 1;
            latest_count = std::max(latest_count, b.header.next_entry_number);
        }
        std::size_t typed = 0;
        for (const auto& new_records : added)
            typed += new_records.size();
        // Taken from the front of their batches' new records in the order typed, the first
        // `typed` entries use them all up.
        std::array<std::size_t, final_batch + 1> next{};
        for (std::size_t i = 0; i < typed; ++i) {
            const std::string text = entry_text(ENTRIES_BEFORE + static_cast<int>(i));
            std::size_t in = 1;
            while (in <= final_batch &&
                   (next[in] >= added[in].size() || added[in][next[in]] != text))
                ++in;
            if (in > final_batch) {
                ADD_FAILURE() << "typed entry " << i << " is not the next of its batch";
                break;
            }
            ++next[in];
        }
        // The header written last counts every entry on disk, the query that recorded the
        // index's creation with them.
        EXPECT_EQ(latest_count, total + 1);
        return total - 1;
    };
    const auto reopens = [&](std::int32_t total) {
        EXPECT_EQ(run("wait 100\nsnapshot menu\nQ\nEnter\n", {"-N" + index()}), 1);
        const std::string menu = screen("menu");
        EXPECT_NE(menu.find("Total entries/Maximum " + std::to_string(total) + "/"),
                  std::string::npos)
            << menu;
    };

    testing::KillRounds rounds;
    rounds.work = [&] {
        add_only_without_automatic_sort();
        return false;
    };
    rounds.whole_status = 1;
    rounds.whole_done = [&] {
        EXPECT_EQ(expect_whole(), ENTRIES_BEFORE + NEW_ENTRIES);
    };
    rounds.restore = [&] {
        for (const auto& [name, bytes] : folder_files())
            if (!before.contains(name))
                std::filesystem::remove(folder / name);
        for (const auto& [name, bytes] : before)
            folder.write(name, bytes);
        folder.write("script.txt", typing_script(ENTRIES_BEFORE, ENTRIES_BEFORE + NEW_ENTRIES, false));
    };
    // Leaving the screen has begun once a batch file grows, and its appending is over once the
    // files hold every new record; the program's exit after it takes longer.
    rounds.started = [&] { return batch_sizes() != sizes_before; };
    std::uintmax_t bytes_before = 0;
    for (const std::uintmax_t size : sizes_before)
        bytes_before += size;
    rounds.ended = [&] {
        std::uintmax_t bytes = 0;
        for (const std::uintmax_t size : batch_sizes())
            bytes += size;
        return bytes >= bytes_before + std::uintmax_t{NEW_ENTRIES} * RECORD;
    };
    std::int32_t partly = 0;
    rounds.check = [&] {
        const std::int32_t total = expect_whole();
        partly += total > ENTRIES_BEFORE && total < ENTRIES_BEFORE + NEW_ENTRIES;
        reopens(total);
    };
    // Some kills must fall inside the appending; on a loaded machine the random moments may
    // miss that stretch, so a few more are tried.
    for (int set = 0; set < 3 && partly == 0; ++set) {
        rounds.restore();
        testing::kill_at_random_moments(rounds, 12);
    }
    EXPECT_GT(partly, 0);
}

}  // namespace
}  // namespace veldor

// vd9main killed at random moments while its opening moves the entries an earlier version filed
// with the queries (they begin with a character's code) to their letters' batches: once the
// index is touched again, every such entry is with the queries or every one is under its
// letter, and no entry of the index is lost or doubled.

#include "edit_program_fixture.h"
#include "kill_at_random.h"
#include "slowed_renames.h"

#include "indexdata/batch_file.h"
#include "indexdata/index_change.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;

constexpr int LETTER_ENTRIES = 4000;
constexpr int CODED_ENTRIES = 300;

class EditRefileKillTest : public testing::EditProgramTest {
protected:
    // Letter batches large enough that copying them takes a while, and batch 11 with queries,
    // keyword records and entries beginning with a code of a character filed under A or O.
    static std::map<int, std::vector<std::string>> entries()
    {
        std::map<int, std::vector<std::string>> batches;
        for (int i = 0; i < LETTER_ENTRIES; ++i) {
            batches[1].push_back("apple " + std::to_string(i) + ", " + std::to_string(i % 90 + 1));
            batches[7].push_back("olive " + std::to_string(i) + ", " + std::to_string(i % 90 + 1));
        }
        batches[11] = {"? to check", "*kw", "#keyword text"};
        for (int i = 0; i < CODED_ENTRIES; ++i)
            batches[11].push_back((i % 2 ? "[alpha]-amylase " : "[omega]-3 acids ") +
                                  std::to_string(i) + ", " + std::to_string(i % 90 + 1));
        return batches;
    }

    // vd9main opening the index and leaving it with Exit and Save, in the child in place of the
    // test, with its renames slowed so that kills land while the batches are put in place.
    void open_and_leave() const
    {
        testing::slow_renames_of_next_program();
        const std::string dir = "-D" + folder.path().string();
        const std::string name = "-N" + index();
        if (::chdir(folder.path().c_str()) == 0)
            ::execl(program().c_str(), program().c_str(), dir.c_str(), name.c_str(), nullptr);
    }

    // Every entry of batches 1 to 11, sorted, and how many entries that begin with a code are
    // in batch 11.
    std::pair<std::vector<std::string>, std::size_t> stored() const
    {
        std::vector<std::string> all;
        std::size_t coded_with_queries = 0;
        for (int batch = 1; batch <= final_batch; ++batch) {
            const std::vector<std::string> held = batch_entries(batch);
            all.insert(all.end(), held.begin(), held.end());
            if (batch == final_batch)
                coded_with_queries = static_cast<std::size_t>(
                    std::count_if(held.begin(), held.end(),
                                  [](const std::string& e) { return e.starts_with("["); }));
        }
        std::sort(all.begin(), all.end());
        return {all, coded_with_queries};
    }
};

TEST_F(EditRefileKillTest, EachKilledOpeningLeavesEveryCodedEntryOnceWithTheQueriesOrUnderItsLetter)
{
    make_index();
    write_batches(entries());
    const std::map<std::string, std::string> before = folder_files();
    const std::vector<std::string> all = stored().first;
    // The box that names the entries moved, then the menu once the index is loaded.
    const std::string script = "wait 100\nEsc\nwait 100\nEsc\nQ\nEnter\n";

    int kept_rounds = 0;
    int moved_rounds = 0;
    testing::KillRounds rounds;
    rounds.work = [&] {
        open_and_leave();
        return false;
    };
    rounds.whole_status = 1;
    rounds.restore = [&] {
        for (const auto& [name, bytes] : folder_files())
            if (!before.contains(name))
                fs::remove(folder / name);
        for (const auto& [name, bytes] : before)
            folder.write(name, bytes);
        folder.write("script.txt", script);
        fs::remove(folder / "script.txt.pos");
    };
    rounds.restore();
    // From the first staged batch to the change put in place.
    rounds.started = [&] { return fs::exists(index() + ".chg1"); };
    rounds.ended = [&] { return !fs::exists(index() + ".chg1"); };
    rounds.whole_done = [&] {
        const auto [found, coded] = stored();
        EXPECT_EQ(coded, 0u);
        EXPECT_TRUE(found == all);
    };
    rounds.check = [&] {
        // The next touch of the index finishes a change killed once its journal was whole, and
        // drops the staged batches of one killed before.
        recover_index_change(index());
        const auto [found, coded] = stored();
        EXPECT_TRUE(coded == 0 || coded == CODED_ENTRIES) << coded;
        (coded == 0 ? moved_rounds : kept_rounds) += 1;
        EXPECT_TRUE(found == all) << found.size() << " entries of " << all.size();
        for (const auto& entry : fs::directory_iterator(folder.path()))
            EXPECT_EQ(entry.path().filename().string().find(".chg"), std::string::npos)
                << entry.path();
    };
    testing::kill_at_random_moments(rounds, 20);
    EXPECT_GT(kept_rounds, 0);
    EXPECT_GT(moved_rounds, 0);
}

}  // namespace
}  // namespace veldor

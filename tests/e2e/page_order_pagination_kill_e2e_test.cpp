// vd9pagi killed at random moments while its pass paginates an index: once the index is opened
// again, every batch is the old one or every batch the whole paginated one, never a batch half
// rewritten nor an index half paginated, and no copy of the pass is left beside it.

#include "kill_at_random.h"
#include "page_order_program_fixture.h"


#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;

constexpr int PAGINATED_ENTRIES = 30000;

class PaginationKillTest : public testing::PageOrderProgramTest {
protected:
    static std::map<int, std::vector<std::string>> chapter_entries()
    {
        std::map<int, std::vector<std::string>> batches;
        for (int i = 0; i < PAGINATED_ENTRIES; ++i) {
            const std::string word = {static_cast<char>('a' + i % 26),
                                      static_cast<char>('a' + i / 26 % 26),
                                      static_cast<char>('a' + i / 676 % 26)};
            batches[1 + i % 10].push_back(word + " entry, " + std::to_string(i % 3 + 1) + "|" +
                                          std::to_string(i % 90 + 1));
        }
        return batches;
    }

    void paginate() const
    {
        const std::string program = std::string(VELDOR_BIN_DIR) + "/vd9pagi.vdc";
        const std::string dir = "-D" + folder.path().string();
        const std::string name = "-N" + index();
        if (::chdir(folder.path().c_str()) == 0)
            ::execl(program.c_str(), program.c_str(), dir.c_str(), name.c_str(), nullptr);
    }

    std::map<int, std::string> batches() const
    {
        std::map<int, std::string> found;
        for (int batch = 1; batch < final_batch; ++batch)
            found[batch] = folder.read(batch_name(batch));
        return found;
    }

    // The pass has begun its new batches.
    bool change_under_way() const { return !page_order_leftovers().empty(); }
};

TEST_F(PaginationKillTest, TheIndexIsTheOldOneOrTheWholePaginatedOne)
{
    const auto entries = chapter_entries();
    std::map<int, std::string> old_batches;
    std::map<int, std::string> new_batches;
    testing::KillRounds rounds;
    rounds.work = [&] {
        paginate();
        return false;
    };
    rounds.restore = [&] {
        for (const auto& entry : fs::directory_iterator(folder.path()))
            fs::remove(entry.path());
        make_page_index(entries);
        folder.write("script.txt", "E\ntype 1\nEnter\ntype 20\nEnter\ntype 45\nEnter\nQ\nS\n"
                                   "Enter\nEnter\n");
    };
    rounds.restore();
    old_batches = batches();
    rounds.started = [&] { return change_under_way(); };
    rounds.whole_done = [&] {
        new_batches = batches();
        EXPECT_NE(new_batches[1], old_batches[1]);
    };
    int old_rounds = 0;
    rounds.check = [&] {
        // Opening the index finishes a pass killed while it put its batches in place, and
        // removes the new batches of one killed before.
        open_index_as_the_editor();
        EXPECT_EQ(page_order_leftovers(), std::vector<std::string>{});
        const std::map<int, std::string> found = batches();
        const bool is_old = found == old_batches;
        EXPECT_TRUE(is_old || found == new_batches);
        old_rounds += is_old ? 1 : 0;
    };
    testing::kill_at_random_moments(rounds, 20);
    // Most kills fall while the batches are paginated, before any is put in place.
    EXPECT_GT(old_rounds, 0);
}

}  // namespace
}  // namespace veldor

// vd9pgno killed at random moments while it puts an index into page order: after the next
// touch of the index, each round reads as the alphabetical index, byte for byte, or as the
// whole page-order index with its definition and hand-over file; never a mix. Opening the
// index then leaves nothing of the killed sort beside it.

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

constexpr int ENTRIES = 20000;

class PageOrderKillTest : public testing::PageOrderProgramTest {
protected:
    static std::map<int, std::vector<std::string>> many_entries()
    {
        std::map<int, std::vector<std::string>> batches;
        for (int i = 0; i < ENTRIES; ++i) {
            const std::string word = {static_cast<char>('a' + i % 26),
                                      static_cast<char>('a' + i / 26 % 26),
                                      static_cast<char>('a' + i / 676 % 26)};
            batches[1 + i % 10].push_back(word + " entry, " + std::to_string(i % 700 + 1) +
                                          ", " + std::to_string(i % 31 + 1));
        }
        batches[11] = {"? a query, 3"};
        return batches;
    }

    // The page sort with a small block, so that it writes run files, in the child in place of
    // the test.
    void sort_into_page_order() const
    {
        const std::string dir = "-D" + folder.path().string();
        const std::string name = "-N" + index();
        if (::chdir(folder.path().c_str()) == 0)
            ::execl(page_order_program().c_str(), page_order_program().c_str(), dir.c_str(),
                    name.c_str(), "-B", "-M300", nullptr);
    }

    // The batches, the definition's record length and sort state and the hand-over status as
    // the next program finds them.
    struct IndexState {
        std::map<int, std::string> batches;
        int record_length = 0;
        int allow_sort = 0;
        int status = 0;
        bool operator==(const IndexState&) const = default;
    };

    IndexState state()
    {
        IndexState found;
        reset_library_state();
        EXPECT_EQ(load_index_definition(index() + ".vd9"), 0);
        found.record_length = RECSIZE;
        found.allow_sort = ALLOW_SORT;
        reset_library_state();
        found.status = read_handover_file(index());
        reset_library_state();
        for (int batch = 1; batch <= final_batch; ++batch)
            found.batches[batch] = folder.read(batch_name(batch));
        return found;
    }
};

TEST_F(PageOrderKillTest, EachKilledSortLeavesTheOldIndexOrTheWholePageOrderOne)
{
    const auto batches = many_entries();
    IndexState old_index;
    IndexState new_index;
    int old_rounds = 0;
    int new_rounds = 0;
    testing::KillRounds rounds;
    rounds.work = [&] {
        sort_into_page_order();
        return false;
    };
    rounds.restore = [&] {
        for (const auto& entry : fs::directory_iterator(folder.path()))
            fs::remove(entry.path());
        make_page_index(batches);
        folder.write("script.txt", "wait 100\nx\n");
    };
    rounds.restore();
    old_index = state();
    ASSERT_EQ(old_index.record_length, 100);
    // From the first run file to the change put in place; a kill past it leaves the new index.
    rounds.started = [&] { return fs::exists(index() + "PGNO1.$$$"); };
    rounds.ended = [&] {
        std::error_code ignored;
        return fs::file_size(batch_file_name(index(), 2), ignored) == 103;
    };
    rounds.whole_done = [&] {
        new_index = state();
        EXPECT_EQ(new_index.record_length, 103);
        EXPECT_EQ(new_index.allow_sort, 0);
        EXPECT_EQ(new_index.status, 11);
        EXPECT_EQ(new_index.batches[1].size(), (2u * ENTRIES + 1) * 103);
    };
    rounds.check = [&] {
        const IndexState found = state();
        const bool is_old = found == old_index;
        const bool is_new = found == new_index;
        EXPECT_TRUE(is_old || is_new) << "record length " << found.record_length
                                      << ", sort state " << found.allow_sort;
        (is_old ? old_rounds : new_rounds) += 1;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            EXPECT_EQ(entry.path().filename().string().find(".chg"), std::string::npos)
                << entry.path();
        // Opening the index removes the run files and copies the killed sort left.
        open_index_as_the_editor();
        EXPECT_EQ(page_order_leftovers(), std::vector<std::string>{});
    };
    testing::kill_at_random_moments(rounds, 20);
    EXPECT_GT(old_rounds, 0);
}

}  // namespace
}  // namespace veldor

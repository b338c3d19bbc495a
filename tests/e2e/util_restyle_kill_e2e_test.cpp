// vd9util killed at random moments while it restyles an index: each batch is left as it was or
// wholly restyled, never with a record half written.

#include "kill_at_random.h"
#include "util_program_fixture.h"

#include "indexdata/entry_batches.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace veldor {
namespace {

constexpr int RESTYLED_ENTRIES = 12000;

class UtilRestyleKillTest : public testing::UtilProgramTest {
protected:
    static std::map<int, std::vector<std::string>> many_entries()
    {
        std::map<int, std::vector<std::string>> batches;
        for (int i = 0; i < RESTYLED_ENTRIES; ++i) {
            char text[64];
            std::snprintf(text, sizeof text, "%cword %05d, %d.%d", 'a' + i % 26, i, i % 9 + 1,
                          i % 900 + 1);
            batches[entry_batch(text)].push_back(text);
        }
        return batches;
    }

    // Restyling with level 1 in bold face, in the child in place of the test.
    void restyle() const
    {
        const std::string dir = "-D" + folder.path().string();
        const std::string name = "-N" + index();
        if (::chdir(folder.path().c_str()) == 0)
            ::execl(program().c_str(), program().c_str(), dir.c_str(), name.c_str(), nullptr);
    }

    std::map<int, std::string> batches_read() const
    {
        std::map<int, std::string> read;
        for (int batch = 1; batch <= final_batch; ++batch)
            read[batch] = folder.read(batch_name(batch));
        return read;
    }
};

TEST_F(UtilRestyleKillTest, EachKilledRestylingLeavesEveryBatchOldOrNew)
{
    const auto entries = many_entries();
    const std::string script = "S\nDown\nDown\nH\nEnter\nEnter\nwait 100\nx\nM\n";
    std::map<int, std::string> old_batches;
    std::map<int, std::string> new_batches;
    int restyled_batches = 0;
    testing::KillRounds rounds;
    rounds.work = [&] {
        restyle();
        return false;
    };
    rounds.restore = [&] {
        make_index(1, entries);
        folder.write("script.txt", script);
    };
    rounds.restore();
    old_batches = batches_read();
    rounds.whole_done = [&] {
        new_batches = batches_read();
        for (int batch = 1; batch < final_batch; ++batch)
            EXPECT_NE(new_batches[batch], old_batches[batch]) << batch;
        EXPECT_EQ(new_batches[final_batch], old_batches[final_batch]);
    };
    rounds.check = [&] {
        for (const auto& [batch, bytes] : batches_read()) {
            EXPECT_TRUE(bytes == old_batches[batch] || bytes == new_batches[batch]) << batch;
            restyled_batches += bytes != old_batches[batch];
        }
    };
    testing::kill_at_random_moments(rounds, 20);
    // Some kills land in the restyling pass, after some batches were replaced.
    EXPECT_GT(restyled_batches, 0);
}

}  // namespace
}  // namespace veldor

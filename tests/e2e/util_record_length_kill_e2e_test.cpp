// vd9util killed at random moments while it changes the record length of an index: after the
// next touch of the index, each round reads as the old index or the new one, every batch of
// one record length, and no entry is lost (an entry too long for the new length is in the list
// file, only in the new index).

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
#include <sstream>
#include <string>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;

constexpr int ENTRIES = 12000;
constexpr int OLD_LENGTH = 120;
constexpr int NEW_LENGTH = 40;

class UtilRecordLengthKillTest : public testing::UtilProgramTest {
protected:
    // Entries enough that the copy takes a while; every seventh too long for the new length.
    static std::map<int, std::vector<std::string>> many_entries()
    {
        std::map<int, std::vector<std::string>> batches;
        for (int i = 0; i < ENTRIES; ++i) {
            char text[96];
            std::snprintf(text, sizeof text, "%cword %05d%s, %d", 'a' + i % 26, i,
                          i % 7 == 0 ? " with a long subheading past the new length" : "",
                          i % 900 + 1);
            batches[entry_batch(text)].push_back(text);
        }
        return batches;
    }

    // Reducing to the new length with the list, in the child in place of the test.
    void reduce() const
    {
        const std::string dir = "-D" + folder.path().string();
        const std::string name = "-N" + index();
        if (::chdir(folder.path().c_str()) == 0)
            ::execl(program().c_str(), program().c_str(), dir.c_str(), name.c_str(), nullptr);
    }

    // The entries of the index as its definition's record length reads them, with the listed
    // ones, sorted; and that length. Every batch must be whole records of that length, holding
    // its header's count.
    std::pair<int, std::vector<std::string>> entries_read()
    {
        reset_library_state();
        EXPECT_EQ(load_index_definition(index() + ".vd9"), 0);
        const int length = RECSIZE;
        reset_library_state();
        std::vector<std::string> entries;
        for (int batch = 1; batch <= final_batch; ++batch) {
            const std::string bytes = folder.read(batch_name(batch));
            EXPECT_EQ(bytes.size() % static_cast<std::size_t>(length), 0u) << batch;
            std::array<char, BATCH_HEADER_SIZE> header{};
            std::copy_n(bytes.begin(), BATCH_HEADER_SIZE, header.begin());
            const std::size_t count =
                static_cast<std::size_t>(decode_batch_header(header).record_count);
            EXPECT_EQ(bytes.size() / static_cast<std::size_t>(length), count) << batch;
            for (std::size_t r = 1; r < count && (r + 1) * length <= bytes.size(); ++r) {
                const std::string record = bytes.substr(r * length, length);
                entries.push_back(record.substr(0, record.find('\0')));
            }
        }
        if (fs::exists(index() + "!!.VBK")) {
            std::istringstream list(folder.read("book!!.VBK"));
            for (std::string line; std::getline(list, line);)
                entries.push_back(line.substr(0, line.size() - 1));
        }
        std::sort(entries.begin(), entries.end());
        return {length, entries};
    }
};

TEST_F(UtilRecordLengthKillTest, EachKilledChangeLeavesTheOldIndexOrTheNewOneWithEveryEntry)
{
    record_size = OLD_LENGTH;
    const auto batches = many_entries();
    std::vector<std::string> all;
    for (const auto& [batch, entries] : batches)
        all.insert(all.end(), entries.begin(), entries.end());
    std::sort(all.begin(), all.end());
    const std::string script =
        "C\nY\nBackspace\nBackspace\nBackspace\n4\n0\nEnter\nL\nwait 100\nx\nM\n";

    int old_rounds = 0;
    int new_rounds = 0;
    testing::KillRounds rounds;
    rounds.work = [&] {
        reduce();
        return false;
    };
    rounds.restore = [&] {
        for (const auto& entry : fs::directory_iterator(folder.path()))
            fs::remove(entry.path());
        make_index(1, batches);
        folder.write("script.txt", script);
    };
    rounds.restore();
    // From the first staged file to the change put in place.
    rounds.started = [&] { return fs::exists(index() + ".chg1"); };
    rounds.ended = [&] { return !fs::exists(index() + ".chg1"); };
    rounds.whole_done = [&] {
        const auto [length, entries] = entries_read();
        EXPECT_EQ(length, NEW_LENGTH);
        EXPECT_TRUE(entries == all);
    };
    rounds.check = [&] {
        const auto [length, entries] = entries_read();
        EXPECT_TRUE(length == OLD_LENGTH || length == NEW_LENGTH) << length;
        (length == OLD_LENGTH ? old_rounds : new_rounds) += 1;
        EXPECT_TRUE(entries == all) << entries.size() << " entries of " << all.size();
        EXPECT_EQ(length == OLD_LENGTH, !fs::exists(index() + "!!.VBK"));
        for (const auto& entry : fs::directory_iterator(folder.path()))
            EXPECT_EQ(entry.path().filename().string().find(".chg"), std::string::npos)
                << entry.path();
    };
    testing::kill_at_random_moments(rounds, 20);
    // The kills are spread over the copy and a little past it: some leave the old index.
    EXPECT_GT(old_rounds, 0);
}

}  // namespace
}  // namespace veldor

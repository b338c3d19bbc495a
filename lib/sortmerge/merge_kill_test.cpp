// A merge killed at any moment leaves every batch file whole, the old one or the merged one,
// batch 12 of the cross-references included, and loses no page reference of any heading.

#include "indexdata/batch_file.h"
#include "indexdata/index_definition.h"
#include "folder_listing.h"
#include "kill_at_random.h"
#include "sort_batch_fixture.h"
#include "sortmerge/merge_driver.h"
#include "sortmerge/merge_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace veldor {
namespace {

constexpr int ENTRIES_PER_BATCH = 400;

// Each heading's pages, over a batch's records.
using Pairs = std::map<std::string, std::vector<std::string>>;

class MergeKillTest : public testing::SortBatchTest {
protected:
    void build_index()
    {
        reset_batch_files();
        ASSERT_EQ(open_batches(index), 0);
        std::int32_t total = 0;
        for (int batch = 1; batch <= 10; ++batch) {
            // Sorted: heading k holds entries with pages k, k + 7, k + 14 ... one per record.
            std::vector<std::string> texts;
            for (int i = 0; i < ENTRIES_PER_BATCH; ++i) {
                const int heading = i / 4;
                texts.push_back(std::string(1, batch_letters[batch - 1]) + "x" +
                                std::to_string(1000 + heading) + " " +
                                std::to_string(heading + 7 * (i % 4) + 1));
            }
            for (std::size_t i = 0; i < texts.size(); ++i)
                ASSERT_EQ(write_batch_record(batch, static_cast<std::int32_t>(i) + 1, texts[i]), 1);
            BatchHeader& header = batch_table[static_cast<std::size_t>(batch)].header;
            header.record_count = ENTRIES_PER_BATCH + 1;
            header.sorted_word_by_word = ENTRIES_PER_BATCH - 1;
            total += ENTRIES_PER_BATCH;
        }
        write_all_batch_headers(total + 1);
        close_all_batches();
    }

    Pairs pairs_of(const std::string& bytes)
    {
        Pairs pairs;
        std::array<char, BATCH_HEADER_SIZE> header_bytes{};
        std::copy_n(bytes.begin(), header_bytes.size(), header_bytes.begin());
        const BatchHeader header = decode_batch_header(header_bytes);
        for (std::int32_t r = 1; r < header.record_count; ++r) {
            const std::string record = bytes.substr(static_cast<std::size_t>(r) * RECSIZE, RECSIZE);
            const std::string text = record.substr(0, record.find('\0'));
            const std::size_t space = text.find(' ');
            auto& pages = pairs[text.substr(0, space)];
            for (std::size_t at = space + 1; at != std::string::npos && at <= text.size();) {
                const std::size_t end = text.find(", ", at);
                pages.push_back(text.substr(at, end == std::string::npos ? end : end - at));
                at = end == std::string::npos ? end : end + 2;
            }
            std::sort(pages.begin(), pages.end());
        }
        return pairs;
    }
};

TEST_F(MergeKillTest, EveryBatchIsTheOldOrTheMergedOneAndNoPageIsLost)
{
    build_index();
    // The editing program's part, as a stand-in: one cross-reference record per heading.
    record_cross_references = [](std::string_view heading, std::span<const PageRef>, int,
                                 std::int32_t count) {
        return write_batch_record(cross_reference_batch, count, heading) == 1 ? count + 1 : count;
    };
    CROSS_REFERENCE = 1;
    folder.write(batch_name(cross_reference_batch), "an earlier merge's cross-references");
    std::map<int, std::string> before;
    std::map<int, Pairs> expected;
    for (int batch = 1; batch <= 10; ++batch) {
        before[batch] = folder.read(batch_name(batch));
        expected[batch] = pairs_of(before[batch]);
    }
    before[cross_reference_batch] = folder.read(batch_name(cross_reference_batch));
    std::map<int, std::string> after;
    testing::KillRounds rounds;
    rounds.work = [&] {
        dev.idle(100000);
        for (int i = 0; i < 8; ++i)
            dev.type("\n");
        return merge_index(index, true) == 0;
    };
    rounds.whole_done = [&] {
        for (int batch = 1; batch <= 10; ++batch) {
            after[batch] = folder.read(batch_name(batch));
            ASSERT_NE(after[batch], before[batch]);
            EXPECT_EQ(pairs_of(after[batch]), expected[batch]);
        }
        // One record for each of the 100 headings of each batch, and the header.
        after[cross_reference_batch] = folder.read(batch_name(cross_reference_batch));
        EXPECT_EQ(after[cross_reference_batch].size(),
                  static_cast<std::size_t>(10 * ENTRIES_PER_BATCH / 4 + 1) * RECSIZE);
    };
    rounds.restore = [&] {
        for (const auto& [batch, bytes] : before)
            folder.write(batch_name(batch), bytes);
        std::filesystem::remove(index + ".$$$");
        reopen_index();
    };
    rounds.check = [&] {
        for (int batch = 1; batch <= 10; ++batch) {
            const std::string now = folder.read(batch_name(batch));
            EXPECT_TRUE(now == before[batch] || now == after[batch]) << "batch " << batch;
            EXPECT_EQ(pairs_of(now), expected[batch]) << "batch " << batch;
        }
        const std::string now = folder.read(batch_name(cross_reference_batch));
        EXPECT_TRUE(now == before[cross_reference_batch] || now == after[cross_reference_batch])
            << "batch 12";
        reopen_index();
    };
    testing::kill_at_random_moments(rounds, 15);

    // The new batch 12 files that killed merges left beside it, the next merge removes. The
    // kills need not have caught a merge writing batch 12, so one such file is left for sure.
    const auto leftovers = [&] {
        std::size_t count = 0;
        for (const std::string& name : testing::names_besides_batches(folder))
            count += name.starts_with(batch_name(cross_reference_batch) + ".") ? 1 : 0;
        return count;
    };
    folder.write(batch_name(cross_reference_batch) + ".veldor-part-k1lLed", "half a batch");
    ASSERT_GT(leftovers(), 0u);
    rounds.restore();
    EXPECT_TRUE(testing::child_succeeded(testing::fork_child(rounds.work)));
    EXPECT_EQ(leftovers(), 0u);
    EXPECT_EQ(testing::names_besides_batches(folder), testing::Texts{});
}

}  // namespace
}  // namespace veldor

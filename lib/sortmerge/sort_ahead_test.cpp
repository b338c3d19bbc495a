#include "sortmerge/sort_ahead.h"

#include "indexdata/entry_batches.h"
#include "indexdata/index_definition.h"
#include "indexdata/page_ref_record.h"
#include "console/recovery_jump.h"
#include "folder_listing.h"
#include "platform/key_layout.h"
#include "sort_batch_fixture.h"
#include "sortmerge/batch_sort.h"
#include "sortmerge/merge_driver.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/sort_definition.h"
#include "sortmerge/sort_driver.h"
#include "sortmerge/sort_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::Texts;

// Entries of an index's shape spread over every batch: reused headings (which the merge joins),
// subheadings, page ranges, roman pages, cross-references, markup, and deletion markers; and
// what the merge reports: headings that differ only in case, unmatched markup, ranges that run
// backwards, pages out of range, and one heading with too many references for one record.
std::map<int, Texts> index_entries()
{
    static const char* const words[] = {"apple",  "Abbey",   "bridge", "Castle", "dog",
                                        "Eel",    "fig",     "Gate",   "hill",   "Inn",
                                        "jar",    "Kettle",  "lamp",   "Mill",   "nut",
                                        "Oak",    "pear",    "Quay",   "river",  "Sea",
                                        "tower",  "Union",   "vale",   "Wharf",  "yard",
                                        "zinc",   "\x82t\x82", "Ober",  "\x90lan", "1066",
                                        "oak",    "^big",    "Hill"};
    static const char* const pages[] = {"12", "3-5", "iv", "101", "7", "ix-xi", "2", "44",
                                        "^see also^ Town; ~Village~", "^see^ City", "66-64",
                                        "200"};
    std::map<int, Texts> batches;
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    for (int i = 0; i < 700; ++i) {
        std::string entry = words[next(std::size(words))];
        if (next(3) == 0)
            entry += std::string(", ") + words[next(std::size(words))];
        if (next(9) == 0)
            entry += ", ~bold~";
        entry += std::string(" ") + pages[next(std::size(pages))];
        const int batch = entry_batch(entry);
        if (batch > 0)
            batches[batch].push_back(entry);
    }
    for (int page = 1; page <= 400; ++page)
        batches[letter_batch('M')].push_back("Mint " + std::to_string(page * 7 % 900 + 1));
    batches[letter_batch('Z')].push_back(std::string(DELETED_MARKER));
    batches[letter_batch('A')].push_back(std::string(MOVED_MARKER));
    return batches;
}

struct Settings {
    const char* name;
    std::int16_t sort_flag;
    std::int16_t instasort;
    std::int16_t re_sort;
    // The sorted-prefix word each batch claims.
    std::int32_t claimed_sorted;
    std::size_t pool_bytes;
    std::int32_t pool_slots;
    // The merge tags bad ranges and pages out of range, and tells headings apart by case.
    bool tags = false;
    bool respect_case = false;
};

class SortAheadTest : public testing::SortBatchTest {
protected:
    // The batch files and the screen after a sort and merge on `threads` workers.
    struct Result {
        std::map<std::string, std::string> sorted_files;
        std::map<std::string, std::string> files;
        std::vector<std::string> sort_screen;
        std::vector<std::string> merge_screen;
    };

    // Every file after the sort and after the merge, and both screens, as one thread left them.
    static void expect_same(const Result& together, const Result& alone)
    {
        EXPECT_EQ(together.sorted_files, alone.sorted_files);
        for (const auto& [name, bytes] : alone.files)
            EXPECT_EQ(together.files.at(name), bytes) << name;
        EXPECT_EQ(together.sort_screen, alone.sort_screen);
        EXPECT_EQ(together.merge_screen, alone.merge_screen);
    }

    void write_index(const Settings& settings)
    {
        reset_batch_files();
        for (int batch = 1; batch <= cross_reference_batch; ++batch)
            std::filesystem::remove(batch_file_name(index, batch));
        ASSERT_EQ(open_batches(index), 0);
        std::int32_t entries = 0;
        for (const auto& [batch, texts] : index_entries()) {
            for (std::size_t i = 0; i < texts.size(); ++i)
                ASSERT_EQ(write_batch_record(batch, static_cast<std::int32_t>(i) + 1, texts[i]),
                          1);
            BatchHeader& header = batch_table[static_cast<std::size_t>(batch)].header;
            header.record_count = static_cast<std::int32_t>(texts.size()) + 1;
            header.sorted_word_by_word = settings.claimed_sorted;
            header.sorted_letter_by_letter = settings.claimed_sorted;
            entries += static_cast<std::int32_t>(texts.size());
        }
        write_all_batch_headers(entries + 1);
        close_all_batches();
    }

    Result sort_and_merge(const Settings& settings, int threads)
    {
        sort_worker_threads = threads;
        SORT_FLAG = settings.sort_flag;
        INSTASORT = settings.instasort;
        RE_SORT = settings.re_sort;
        TAG_BAD_PAGE_RANGES = settings.tags ? 1 : 0;
        TAG_PAGES_OUT_OF_RANGE = settings.tags ? 1 : 0;
        HIGHEST_ACCEPTABLE_PAGE = 100;
        RESPECT_CASE = settings.respect_case ? 1 : 0;
        CROSS_REFERENCE = 1;
        // Each cross-reference's kind and target beside its heading, as batch 12 keeps them.
        record_cross_references = [](std::string_view heading, std::span<const PageRef> list,
                                     int n, std::int32_t count) {
            for (int i = 1; i <= n; ++i) {
                const PageRef& ref = list[static_cast<std::size_t>(i)];
                const std::string record = std::string(heading) + " " +
                                           std::to_string(ref.ref_kind) + " " +
                                           std::string(ref.page);
                if (ref.ref_kind != REF_PAGE &&
                    write_batch_record(cross_reference_batch, count, record) == 1)
                    ++count;
            }
            return count;
        };
        allocate_memory_pool(settings.pool_bytes, settings.pool_slots);
        write_index(settings);
        Result result;
        EXPECT_EQ(sort_index(index, SORT_CHAINED), SORT_RESULT_DONE_MERGE_NEXT);
        result.sort_screen = dev.text();
        for (int batch = 1; batch <= cross_reference_batch; ++batch)
            result.sorted_files[batch_name(batch)] = folder.read(batch_name(batch));
        dev.idle(1000);
        for (int i = 0; i < 20; ++i)
            dev.type("\n");
        EXPECT_EQ(merge_index(index, true), 0);
        result.merge_screen = dev.text();
        for (int batch = 1; batch <= cross_reference_batch; ++batch)
            result.files[batch_name(batch)] = folder.read(batch_name(batch));
        return result;
    }
};

// The pools: one that holds every batch in each worker's share; one whose shares are too small
// for the larger batches, which the driver then sorts with the whole pool; one whose table is
// too small for the larger batches, which go through the disk sort; one whose merge shares are
// too small for the largest heading's references, which the driver then merges alone.
const Settings settings_cases[] = {
    {"word by word", 0, 0, 1, 0, 1 << 20, 20000},
    {"letter by letter", 1, 0, 1, 0, 1 << 20, 20000},
    {"automatic sort", 0, 1, 1, 0, 1 << 20, 20000},
    {"letter by letter, automatic sort", 1, 1, 1, 0, 1 << 20, 20000},
    {"sorted prefixes kept", 0, 0, 0, 3, 1 << 20, 20000},
    {"shares too small", 0, 0, 1, 0, 40000, 4000},
    {"disk sort for large batches", 1, 1, 1, 0, 1 << 16, 60},
    {"tags and case", 0, 1, 1, 0, 1 << 20, 20000, true, true},
    {"merge shares too small", 0, 0, 1, 0, 64000, 4000, true},
};

TEST_F(SortAheadTest, WorkersLeaveEveryBatchAndTheScreenAsOneBatchAfterAnotherDoes)
{
    for (const Settings& settings : settings_cases) {
        SCOPED_TRACE(settings.name);
        const Result alone = sort_and_merge(settings, 1);
        const std::string& xrefs = alone.files.at(batch_name(cross_reference_batch));
        ASSERT_NE(xrefs.find(" 1 ~Village~"), std::string::npos)
            << "batch 12 holds cross-references, a reference's second target too";
        for (const int threads : {2, 4}) {
            SCOPED_TRACE(threads);
            const Result together = sort_and_merge(settings, threads);
            expect_same(together, alone);
        }
    }
}

// Batches the workers' shares cannot hold are sorted by the driver with the whole pool, their
// keys weighed and sorted in ranges on several threads and the ranges merged: with any number of
// threads, and the weights in the pool's free room, beside the pool or in chunks, the files and
// the screens are those one thread leaves.
TEST_F(SortAheadTest, TheDriversSortOnSeveralThreadsLeavesWhatOneThreadDoes)
{
    const Settings driver_cases[] = {
        {"largest batch too large for a share", 0, 0, 1, 0, 8000, 4000},
        {"largest batch too large, letter by letter, automatic sort", 1, 1, 1, 0, 8000, 4000},
        {"largest batch too large, sorted prefixes kept", 0, 0, 0, 3, 8000, 4000, true},
    };
    parallel_sort_min_entries = 1;
    for (const Settings& settings : driver_cases) {
        SCOPED_TRACE(settings.name);
        for (const std::size_t budget : {SORT_WEIGHTS_BYTES, std::size_t{2048}, std::size_t{1}}) {
            SCOPED_TRACE(budget);
            sort_weights_budget = budget;
            const Result alone = sort_and_merge(settings, 1);
            for (const int threads : {2, 3, 4}) {
                SCOPED_TRACE(threads);
                const Result together = sort_and_merge(settings, threads);
                expect_same(together, alone);
            }
        }
    }
}

// A sort abandoned while workers sort ahead leaves the batches before it sorted, the others as
// they were, and nothing beside them.
TEST_F(SortAheadTest, AbandonedSortLeavesLaterBatchesAsTheyWere)
{
    const Settings settings = settings_cases[0];
    sort_worker_threads = 4;
    SORT_FLAG = 0;
    RE_SORT = 1;
    write_index(settings);
    std::map<std::string, std::string> before;
    for (int batch = 1; batch <= final_batch; ++batch)
        before[batch_name(batch)] = folder.read(batch_name(batch));
    dev.key(plat::con::VK_F1).type("Y");
    EXPECT_THROW(sort_index(index, SORT_CHAINED), RecoveryJump);
    for (const auto& [name, bytes] : before)
        EXPECT_EQ(folder.read(name), bytes) << name;
    EXPECT_EQ(testing::names_besides_batches(folder), Texts{});
}

}  // namespace
}  // namespace veldor

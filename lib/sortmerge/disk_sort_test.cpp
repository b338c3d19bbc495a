#include "sortmerge/disk_sort.h"
#include "sortmerge/entry_order.h"

#include "console/program_exit.h"
#include "console/recovery_jump.h"
#include "indexdata/entry_batches.h"
#include "indexdata/memory_pool.h"
#include "indexdata/message_codes.h"
#include "platform/key_layout.h"
#include "sortmerge/abandon_sort.h"
#include "sortmerge/batch_sort.h"
#include "sortmerge/run_files.h"
#include "sortmerge/run_heads.h"
#include "sortmerge/sort_settings.h"
#include "folder_listing.h"
#include "kill_at_random.h"
#include "sort_batch_fixture.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::Texts;

constexpr std::size_t window_room = WINDOW_DATA + 2;

class DiskSortTest : public testing::SortBatchTest {
protected:
    // The pool's end as allocated (its table included), which a sort must give back.
    std::uint32_t pool_end_at_start = 0;

    // The batch file after the in-memory sort of `texts`.
    std::string sorted_in_memory(const Texts& texts, std::int32_t s)
    {
        allocate_memory_pool(1 << 20, 20000);
        write_batch(texts, s);
        EXPECT_GE(sort_and_rewrite_batch(index, 1, s), 0);
        return folder.read("BOOK1.IND");
    }

    // The batch file after the disk sort of `texts` in a pool whose table holds `capacity` - 1
    // entries.
    std::string sorted_on_disk(const Texts& texts, std::int32_t s, std::int32_t capacity)
    {
        allocate_memory_pool(13 * window_room + (1 << 16), capacity);
        pool_end_at_start = pool_end;
        write_batch(texts, s);
        EXPECT_EQ(disk_sort_batch(index, 1, s), 0);
        EXPECT_FALSE(batch_table[1].file.is_open());
        EXPECT_EQ(pool_end, pool_end_at_start);
        EXPECT_EQ(other_files(), Texts{});
        return folder.read("BOOK1.IND");
    }

    Texts other_files() const { return testing::names_besides_batches(folder); }

    bool shown(std::string_view text) const
    {
        const auto rows = dev.text();
        return std::any_of(rows.begin(), rows.end(), [&](const std::string& row) {
            return row.find(text) != std::string::npos;
        });
    }

    // `count` entries "entry <n>" in descending order, so that every block has to move.
    static Texts descending(int count)
    {
        Texts texts;
        for (int i = count; i > 0; --i)
            texts.push_back("entry " + std::to_string(i));
        return texts;
    }
};

TEST_F(DiskSortTest, LowestHeadIsTheFirstOfTheLowestKeys)
{
    struct Case {
        std::vector<std::pair<bool, std::string>> heads;
        std::size_t lowest;
    };
    const Case cases[] = {
        {{}, 0},
        {{{false, "a"}, {false, "b"}}, 0},
        {{{true, "b"}, {true, "a"}, {true, "c"}}, 2},
        {{{true, "b"}, {true, "a"}, {true, "a"}}, 2},
        {{{false, "a"}, {true, "c"}, {true, "c"}}, 2},
        {{{true, "c"}, {true, "a"}, {false, ""}, {true, ""}}, 4},  // an empty key sorts first
        {{{true, "a"}, {true, "a"}}, 1},
        {{{true, "ab"}, {true, "a"}}, 2},
    };
    for (const Case& c : cases) {
        std::vector<RunHead> heads;
        for (const auto& [live, weights] : c.heads)
            heads.push_back({live, weights, weights});
        EXPECT_EQ(lowest_run_head(heads), c.lowest) << heads.size();
    }
}

TEST_F(DiskSortTest, RunFilesLieBesideTheIndex)
{
    EXPECT_EQ(run_file_name("/books/Index", 3), "/books/Index3.$$$");
    EXPECT_EQ(run_file_name("/x", 11), "/x11.$$$");
}

// Random batches through many runs: the disk sort must write exactly the file the in-memory
// sort writes, whatever the settings, record lengths, duplicates, empty records, markers and
// sorted prefixes.
TEST_F(DiskSortTest, ManyRunsGiveTheInMemorySortByteForByte)
{
    const Texts words = {
        "apple", "Apple", "apple pie", "applesauce", "Chapter 9", "Chapter 10", "Louis XIV",
        "{The }Beatles", "O'Brien", "OBrien", "New York", "Newark", "St. Paul", "the end",
        "1.25", "1.5", "a-1", "{Mc}Donald", "", "\x84l\x82ve", "|pipe", "IV, introduction",
        "war ^see also^ peace", "zzzz !!! DELETED !!!"};
    std::mt19937 random(20261214);
    const auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    for (int round = 0; round < 48; ++round) {
        SCOPED_TRACE(round);
        SORT_FLAG = static_cast<std::int16_t>(round % 2);
        WIGGLY_MOVE = static_cast<std::int16_t>(round / 2 % 2);
        SORT_NUMBERS = static_cast<std::int16_t>(round / 4 % 2);
        set_sort_comparison();
        RECSIZE = static_cast<std::uint16_t>(round % 3 == 0 ? 1100 : 24 + pick(40));
        // Markers are dropped from the end of each block, and the in-memory sort drops them
        // from the end of the batch: the two agree when nothing sorts after a marker.
        const bool markers = round % 4 < 2;
        Texts pool_words;
        for (const std::string& word : words)
            if (markers ? compare_entries(word, MARKER_PREFIX) <= 0 || is_sorting_marker(word)
                        : !is_sorting_marker(word))
                pool_words.push_back(word);
        const auto capacity = static_cast<std::int32_t>(3 + pick(12));
        Texts texts(1 + pick(12 * static_cast<std::size_t>(capacity - 1)));
        for (std::string& text : texts) {
            text = pool_words[pick(pool_words.size())];
            if (pick(2))
                text += ", " + pool_words[pick(pool_words.size())];
            if (pick(3))
                text += " " + std::to_string(1 + pick(400));
            text.resize(std::min<std::size_t>(text.size(), RECSIZE));
        }
        // A third of the rounds have a sorted prefix (without markers, which the in-memory sort
        // would move to the end).
        std::int32_t s = 0;
        if (round % 3 == 1) {
            const auto prefix = static_cast<std::ptrdiff_t>(pick(texts.size()) + 1);
            std::replace_if(texts.begin(), texts.begin() + prefix, is_sorting_marker, "x 1");
            std::stable_sort(texts.begin(), texts.begin() + prefix,
                             [](const std::string& a, const std::string& b) {
                                 return compare_entry_order(a, b) < 0;
                             });
            s = static_cast<std::int32_t>(prefix) - 1;
        }
        const std::string expected = sorted_in_memory(texts, s);
        // Some blocks' keys weighed a few at a time, as in a block too large for their weights.
        sort_weights_budget = round / 8 % 2 ? 64 : SORT_WEIGHTS_BYTES;
        EXPECT_EQ(sorted_on_disk(texts, s, capacity), expected);
    }
}

TEST_F(DiskSortTest, TheHeaderCountsWhatTheMergeWrote)
{
    RECSIZE = 40;
    allocate_memory_pool(13 * window_room + 4096, 4);  // three entries a block
    pool_end_at_start = pool_end;
    write_batch({"pear 1", "zzzz !!! DELETED !!!", "fig 2", "kiwi 3", "zzzz !!! DELETED !!!",
                 "apple 4", "zzzz !!! DELETED !!!", "lime 5"});
    ASSERT_EQ(disk_sort_batch(index, 1, 0), 0);
    EXPECT_EQ(records_on_disk(), (Texts{"apple 4", "fig 2", "kiwi 3", "lime 5", "pear 1"}));
    const BatchHeader expected{6, 6, 4, 0, 0};
    EXPECT_EQ(batch_table[1].header, expected);
    EXPECT_TRUE(shown("Disk sort operating"));
    EXPECT_TRUE(shown(" Final block. Number of entries 2"));
    EXPECT_TRUE(shown(" 5        Entries written"));
    EXPECT_EQ(sort_run_count, -1);
}

TEST_F(DiskSortTest, BlocksShrinkAsTheRunWindowsTakeThePool)
{
    // Entries of 1,001 bytes in a pool that, with the first window set aside, holds 18 of them;
    // each run's window takes five more, so the blocks hold 18, 13, 8 and 3 entries, and no
    // block fits once a fourth run is written.
    RECSIZE = 1100;
    Texts texts;
    for (int i = 43; i > 0; --i)
        texts.push_back("entry " + std::to_string(1000 + i) + std::string(989, 'a'));
    const std::size_t pool = 4 * window_room + 3 * 1050;
    allocate_memory_pool(pool, 20000);
    pool_end_at_start = pool_end;
    write_batch(texts);
    const std::string before = folder.read("BOOK1.IND");
    EXPECT_EQ(disk_sort_batch(index, 1, 0), DISK_SORT_RESULT_NO_ROOM);
    EXPECT_TRUE(shown(" Writing temporary file No 4"));
    EXPECT_EQ(folder.read("BOOK1.IND"), before);
    EXPECT_EQ(other_files(), Texts{});
    EXPECT_EQ(pool_end, pool_end_at_start);

    texts.erase(texts.begin());
    write_batch(texts);
    ASSERT_EQ(disk_sort_batch(index, 1, 0), 0);
    EXPECT_TRUE(shown(" Final block. Number of entries 3"));
    std::reverse(texts.begin(), texts.end());
    EXPECT_EQ(records_on_disk(), texts);
    EXPECT_EQ(pool_end, pool_end_at_start);
}

TEST_F(DiskSortTest, AnUnsortedTailThatFitsNeedsNoRunFile)
{
    const Texts texts = {"apple 1", "cherry 2", "fig 3", "grape 4", "banana 5", "date 6"};
    const std::string expected = sorted_in_memory(texts, 3);
    allocate_memory_pool(13 * window_room, 3);  // the two entries of the tail
    pool_end_at_start = pool_end;
    write_batch(texts, 3);
    ASSERT_EQ(disk_sort_batch(index, 1, 3), 0);
    EXPECT_FALSE(shown("Sorting temporary file"));
    EXPECT_TRUE(shown(" Final block. Number of entries 2"));
    EXPECT_EQ(folder.read("BOOK1.IND"), expected);
}

TEST_F(DiskSortTest, ATwelfthRunIsRefusedAndTheBatchLeftAlone)
{
    allocate_memory_pool(13 * window_room + 4096, 3);  // two entries a block
    pool_end_at_start = pool_end;
    write_batch(descending(25));
    const std::string before = folder.read("BOOK1.IND");
    const BatchHeader header = batch_table[1].header;
    EXPECT_EQ(disk_sort_batch(index, 1, 0), MSG_TOO_MANY_TEMPORARY_FILES);
    EXPECT_TRUE(shown(" Writing temporary file No 11"));
    EXPECT_EQ(folder.read("BOOK1.IND"), before);
    EXPECT_EQ(batch_table[1].header, header);
    EXPECT_EQ(other_files(), Texts{});
    EXPECT_EQ(sort_run_count, -1);
    EXPECT_EQ(pool_end, pool_end_at_start);

    // Eleven runs and a last block are allowed.
    write_batch(descending(24));
    EXPECT_EQ(disk_sort_batch(index, 1, 0), 0);
}

TEST_F(DiskSortTest, APoolWithoutRoomForOneRecordRefusesTheSort)
{
    struct Case {
        std::size_t bytes;
        std::int32_t capacity;
    };
    for (const Case c : {Case{13 * window_room, 1}, Case{window_room + 8, 100},
                         Case{window_room / 2, 100}}) {
        SCOPED_TRACE(c.bytes);
        allocate_memory_pool(c.bytes, c.capacity);
        pool_end_at_start = pool_end;
        write_batch(descending(5));
        const std::string before = folder.read("BOOK1.IND");
        EXPECT_EQ(disk_sort_batch(index, 1, 0), DISK_SORT_RESULT_NO_ROOM);
        EXPECT_EQ(folder.read("BOOK1.IND"), before);
        EXPECT_EQ(pool_end, pool_end_at_start);
        EXPECT_EQ(other_files(), Texts{});
    }
}

// A folder cannot be what a killed sort left: the sort refuses the name and leaves it.
TEST_F(DiskSortTest, ATemporaryNameInUseIsNotTakenOver)
{
    for (const char* name : {"BOOK2.$$$", "BOOK.!!!"}) {
        SCOPED_TRACE(name);
        std::filesystem::create_directory(folder / name);
        folder.write(std::string(name) + "/kept", "someone else's");
        allocate_memory_pool(13 * window_room + 4096, 3);
        pool_end_at_start = pool_end;
        write_batch(descending(7));
        const std::string before = folder.read("BOOK1.IND");
        EXPECT_EQ(disk_sort_batch(index, 1, 0), MSG_DISK_OR_DIRECTORY_FULL);
        EXPECT_EQ(folder.read("BOOK1.IND"), before);
        EXPECT_EQ(folder.read(std::string(name) + "/kept"), "someone else's");
        EXPECT_EQ(other_files(), Texts{name});
        std::filesystem::remove_all(folder / name);
    }
}

// The run files and the merged file a killed sort left are this batch's own (its file is held
// open by this program): the next sort deletes them, and only them, and sorts.
TEST_F(DiskSortTest, WhatAKilledSortLeftIsClearedBeforeTheNextSort)
{
    const Texts texts = descending(40);
    const std::string expected = sorted_in_memory(texts, 0);
    const Texts leftovers = {"BOOK.!!!",  "BOOK1.$$$", "BOOK11.$$$", "BOOK2.$$$",
                             "BOOK3.IND.veldor-part-a1B2c3", "BOOK7.$$$",
                             "BOOK12.IND.veldor-part-Zz09Az"};
    const Texts not_ours = {"BOOK.SRT",   "BOOK12.$$$", "BOOK3.IND.backup",
                            "BOOK3.IND.veldor-part-a1B2c", "BOOKS1.$$$", "book1.$$$"};
    for (const Texts* names : {&leftovers, &not_ours})
        for (const std::string& name : *names)
            folder.write(name, "half a run");
    allocate_memory_pool(13 * window_room + 4096, 6);  // five entries a block: runs 1 to 7
    pool_end_at_start = pool_end;
    write_batch(texts);
    ASSERT_EQ(disk_sort_batch(index, 1, 0), 0);
    EXPECT_EQ(folder.read("BOOK1.IND"), expected);
    EXPECT_EQ(other_files(), not_ours);
    for (const std::string& name : not_ours)
        EXPECT_EQ(folder.read(name), "half a run") << name;
}

TEST_F(DiskSortTest, AnAbandonedSortDeletesItsRunFilesOnly)
{
    folder.write("BOOK.SRT", "the user's sort settings");
    allocate_memory_pool(13 * window_room + 4096, 6);  // five entries a block
    pool_end_at_start = pool_end;
    write_batch(descending(40));
    const std::string before = folder.read("BOOK1.IND");
    INSTASORT = 1;
    abandon_check_every = 1;
    // Each record loaded (and the one that no longer fits) and each entry sorted after the
    // first looks at the keyboard once, ten times a block: the Esc arrives in the fifth block.
    dev.type(std::string(45, 'x')).key(plat::con::VK_ESCAPE).type("y");
    EXPECT_THROW(disk_sort_batch(index, 1, 0), RecoveryJump);
    EXPECT_TRUE(shown(" Writing temporary file No 4"));
    EXPECT_FALSE(shown(" Writing temporary file No 5"));
    EXPECT_TRUE(shown("Sorting interrupted"));
    EXPECT_EQ(folder.read("BOOK1.IND"), before);
    EXPECT_EQ(other_files(), Texts{"BOOK.SRT"});
    EXPECT_EQ(folder.read("BOOK.SRT"), "the user's sort settings");
    EXPECT_EQ(INSTASORT, 1);
    EXPECT_EQ(pool_end, pool_end_at_start);
    EXPECT_FALSE(batch_table[1].file.is_open());
}

// A full disk, while a run or the merged file is written, ends the program ("Disk full ") with
// the batch file as it was and no temporary file left.
TEST_F(DiskSortTest, AFullDiskEndsTheSortWithTheBatchLeftAlone)
{
    RECSIZE = 64;
    write_batch(descending(3000));
    const std::string old = folder.read("BOOK1.IND");
    allocate_memory_pool(13 * window_room + (1 << 16), 400);
    pool_end_at_start = pool_end;
    for (const rlim_t limit : {rlim_t{2048}, rlim_t{64 * 1024}}) {
        SCOPED_TRACE(limit);
        const pid_t child = ::fork();
        if (child == 0) {
            // A file size limit makes the writes fail as a full disk would.
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit file_size{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &file_size);
            // The sort swallows a key at each record, the "Disk full " box all but its Esc.
            dev.type(std::string(20000, 'x')).key(plat::con::VK_ESCAPE);
            try {
                disk_sort_batch(index, 1, 0);
            } catch (const ProgramExit& exit) {
                ::_exit(exit.code == 1 ? 0 : 2);
            }
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(folder.read("BOOK1.IND"), old);
        EXPECT_EQ(other_files(), Texts{});
    }
}

// A sort killed at any moment leaves the old batch file or the sorted one, never a mix. The
// moments are random, from the first run file's appearance to a little past the sort's length.
TEST_F(DiskSortTest, AKilledSortLeavesTheOldBatchOrTheNewOne)
{
    RECSIZE = 64;
    const Texts texts = descending(3000);
    const std::string sorted = sorted_in_memory(texts, 0);
    write_batch(texts);
    const std::string old = folder.read("BOOK1.IND");
    allocate_memory_pool(13 * window_room + (1 << 16), 400);
    testing::kill_at_random_moments(
        {.work = [&] { return disk_sort_batch(index, 1, 0) == 0; },
         .whole_done = [&] { EXPECT_EQ(folder.read("BOOK1.IND"), sorted); },
         .restore =
             [&] {
                 for (const std::string& name : other_files())
                     std::filesystem::remove(folder / name);
                 folder.write("BOOK1.IND", old);
             },
         .started = [&] { return std::filesystem::exists(folder / "BOOK1.$$$"); },
         .check =
             [&] {
                 const std::string after = folder.read("BOOK1.IND");
                 EXPECT_TRUE(after == old || after == sorted);
             }},
        12);
}

}  // namespace
}  // namespace veldor

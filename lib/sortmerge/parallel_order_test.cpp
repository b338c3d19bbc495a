/*
 * Checks that weighing and ordering keys on several threads gives what one thread gives. Seeded
 * random entries are weighed into one room, ordered, and compared with a reference order worked
 * out from separate weight strings. Other cases make the room too small or let the check throw, so
 * that a refusal and an exception must both reach the caller.
 */
#include "sortmerge/parallel_order.h"

#include "library_fixture.h"
#include "sortmerge/entry_order.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sort_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace veldor {
namespace {

// Entries with many equal keys (the same heading with other page references), keys that share
// their first eight weights and differ later, and keys shorter than eight weights.
struct Entries {
    // Slot 0 is a placeholder: key i has its text in slot i + 1, the numbering weigh_keys works
    // with.
    explicit Entries(std::size_t count, std::uint32_t seed)
    {
        static const char* const headings[] = {"apple", "Apple", "applesauce", "apples",
                                               "Chapter 9", "Chapter 10", "pear, ripe",
                                               "pear, ripe, sliced", "pear", "x", "{The} end"};
        std::mt19937 random(seed);
        table.push_back(0);
        lengths.push_back(0);
        for (std::size_t i = 0; i < count; ++i) {
            const std::string entry = std::string(headings[random() % std::size(headings)]) +
                                      " " + std::to_string(random() % 50);
            table.push_back(static_cast<std::uint32_t>(bytes.size()));
            lengths.push_back(static_cast<std::uint32_t>(entry.size()));
            bytes += entry;
            bytes += '\0';
        }
    }
    EntryTexts texts() const { return {bytes.data(), table, lengths}; }

    std::string bytes;
    std::vector<std::uint32_t> table;
    std::vector<std::uint32_t> lengths;
};

// The order std::stable_sort gives by the weights of the keys, keys 0 to prefix - 1 kept first
// among their equals.
std::vector<std::uint32_t> expected_order(const Entries& entries, std::size_t prefix)
{
    const std::size_t n = entries.table.size() - 1;
    std::vector<std::string> weights(n);
    for (std::size_t i = 0; i < n; ++i)
        weights[i] = entry_order(entries.texts().text(i + 1));
    std::vector<std::uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    const auto less = [&](std::uint32_t a, std::uint32_t b) { return weights[a] < weights[b]; };
    std::sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(prefix));
    std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(prefix), order.end(), less);
    // Equal keys are taken from the first range first, so a prefix key stays ahead of its equals
    // after the prefix.
    std::inplace_merge(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(prefix),
                       order.end(), less);
    return order;
}

class ParallelOrderTest : public testing::LibraryTest {
protected:
    ParallelOrderTest() { set_sort_comparison(); }
};

TEST_F(ParallelOrderTest, AnyNumberOfThreadsGivesTheStableSortsOrder)
{
    // With fewer keys than threads the thread count is lowered: 2 entries on 8 threads are weighed
    // in 2 parts. With 5000 keys, 3 threads and no prefix, the runs start at 0, 1666 and 3333, so
    // the last one is carried over in the first merge round.
    for (const std::size_t n : {0, 1, 2, 7, 300, 5000}) {
        const Entries entries(n, static_cast<std::uint32_t>(n));
        for (const std::size_t threads : {1, 2, 3, 4, 8}) {
            SCOPED_TRACE(std::to_string(n) + " entries, threads " + std::to_string(threads));
            // weigh_keys shares the room by an estimate of 2 * length + 3 bytes an entry. Here
            // each NUL is counted twice as well, which leaves 2n + 1 bytes over; the last 1 keeps
            // the room from being empty when n is 0.
            std::vector<char> room(2 * entries.bytes.size() + 3 * n + 1);
            WeighedKeys keys(n, room);
            ASSERT_TRUE(weigh_keys(keys, entries.texts(), n, threads, room.size(),
                                   [](std::size_t) {}));
            // A prefix in order already: the order of its keys.
            const std::size_t prefix = std::min<std::size_t>(n, 5);
            std::vector<std::uint32_t> head(prefix);
            std::iota(head.begin(), head.end(), 0u);
            // stable_key_order relies on the prefix being in order, so one is claimed only where
            // the first keys happen to be; equal neighbours pass.
            const bool sorted = std::is_sorted(head.begin(), head.end(), [&](auto a, auto b) {
                return keys.less(a, b);
            });
            for (const std::size_t claimed : {std::size_t{0}, sorted ? prefix : 0})
                EXPECT_EQ(stable_key_order(keys, n, claimed, threads),
                          expected_order(entries, claimed));
        }
    }
}

TEST_F(ParallelOrderTest, WeightsThatDoNotFitTheirPartAreToldNotWritten)
{
    const Entries entries(400, 7);
    std::vector<char> room(entries.bytes.size() / 3);
    for (const std::size_t threads : {1, 4}) {
        WeighedKeys keys(400, room);
        EXPECT_FALSE(weigh_keys(keys, entries.texts(), 400, threads, room.size(),
                                [](std::size_t) {}));
    }
}

// The check runs on the calling thread; what it throws ends the weighing on every thread and
// reaches the caller.
TEST_F(ParallelOrderTest, ACheckThatThrowsStopsEveryPart)
{
    const Entries entries(5000, 3);
    std::vector<char> room(entries.bytes.size() + 1);
    WeighedKeys keys(5000, room);
    // A plain counter is enough: only part 0 is given this check, and it runs on the calling
    // thread.
    std::size_t checks = 0;
    EXPECT_THROW(weigh_keys(keys, entries.texts(), 5000, 4, room.size(),
                            [&](std::size_t key) {
                                ++checks;
                                if (key == 10)
                                    throw std::runtime_error("abandoned");
                            }),
                 std::runtime_error);
    // Keys 0 to 10 were checked once each, the one that threw included.
    EXPECT_EQ(checks, 11u);
}

}  // namespace
}  // namespace veldor

#include "sortmerge/parallel_order.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <numeric>
#include <thread>

namespace veldor {

namespace {

// Thrown in a helper's job when another part has failed: it ends quietly.
struct PartStopped {};

// The bounds of `parts` ranges of [first, last), as even as counts allow.
std::vector<std::size_t> even_bounds(std::size_t first, std::size_t last, std::size_t parts)
{
    std::vector<std::size_t> bounds;
    for (std::size_t part = 0; part <= parts; ++part)
        bounds.push_back(first + (last - first) * part / parts);
    return bounds;
}

}  // namespace

void run_in_parts(std::size_t parts, std::atomic<bool>& stop,
                  const std::function<void(std::size_t part)>& job)
{
    std::exception_ptr failure;
    std::mutex failure_mutex;
    const auto run = [&](std::size_t part) {
        try {
            job(part);
        } catch (const PartStopped&) {
        } catch (...) {
            stop = true;
            const std::lock_guard lock(failure_mutex);
            if (!failure)
                failure = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    {
        // However this thread leaves, the helpers are joined first.
        struct Join {
            std::vector<std::thread>& threads;
            ~Join()
            {
                for (std::thread& thread : threads)
                    thread.join();
            }
        } join{helpers};
        for (std::size_t part = 1; part < parts; ++part)
            helpers.emplace_back(run, part);
        run(0);
    }
    if (failure)
        std::rethrow_exception(failure);
}

bool weigh_keys(WeighedKeys& keys, const EntryTexts& texts, std::size_t n, std::size_t threads,
                std::size_t limit, const std::function<void(std::size_t key)>& check)
{
    const std::size_t room = keys.room_size();
    threads = std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(n, 1));
    if (threads == 1)
        return keys.weigh(texts, 0, n, 0, room, limit, check) == n;
    const std::vector<std::size_t> ranges = even_bounds(0, n, threads);
    // The room shared as an estimate of the ranges' orders goes: an entry's order holds its
    // key's weights and its heading's text with three bytes a level, about twice its text. A key
    // can pass its entry (padded numbers, changed words): a range whose orders pass its share
    // fails here, and the caller weighs them all on one thread.
    std::vector<std::uint64_t> bytes(threads + 1, 0);
    for (std::size_t part = 0; part < threads; ++part) {
        bytes[part + 1] = bytes[part];
        for (std::size_t i = ranges[part]; i < ranges[part + 1]; ++i)
            bytes[part + 1] += 2 * std::uint64_t{texts.lengths[i + 1]} + 3;
    }
    std::atomic<bool> stop = false;
    std::atomic<bool> fitted = true;
    run_in_parts(threads, stop, [&](std::size_t part) {
        const auto begin = static_cast<std::size_t>(bytes[part] * room / bytes[threads]);
        const auto end = static_cast<std::size_t>(bytes[part + 1] * room / bytes[threads]);
        const std::function<void(std::size_t)> stop_point = [&](std::size_t) {
            if (stop)
                throw PartStopped{};
        };
        const std::size_t last = ranges[part + 1];
        if (keys.weigh(texts, ranges[part], last, begin, end, end - begin,
                       part == 0 ? check : stop_point) != last)
            fitted = false;
    });
    return fitted;
}

std::vector<std::uint32_t> stable_key_order(const WeighedKeys& keys, std::size_t n,
                                            std::size_t prefix, std::size_t threads)
{
    const auto less = [&keys](std::uint32_t a, std::uint32_t b) { return keys.less(a, b); };
    std::vector<std::uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    prefix = std::min(prefix, n);
    threads = std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(n - prefix, 1));
    const std::vector<std::size_t> ranges = even_bounds(prefix, n, threads);
    std::atomic<bool> stop = false;
    run_in_parts(threads, stop, [&](std::size_t part) {
        std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(ranges[part]),
                         order.begin() + static_cast<std::ptrdiff_t>(ranges[part + 1]), less);
    });

    // The runs, the prefix first, merged a pair at a time, the earlier run first among equals.
    std::vector<std::size_t> runs = {0};
    for (const std::size_t bound : ranges)
        if (bound > runs.back())
            runs.push_back(bound);
    std::vector<std::uint32_t> merged(n);
    while (runs.size() > 2) {
        const std::size_t pairs = (runs.size() - 1) / 2;
        run_in_parts(pairs, stop, [&](std::size_t pair) {
            const auto at = [](std::vector<std::uint32_t>& v, std::size_t i) {
                return v.begin() + static_cast<std::ptrdiff_t>(i);
            };
            const std::size_t first = runs[2 * pair];
            const std::size_t middle = runs[2 * pair + 1];
            const std::size_t last = runs[2 * pair + 2];
            std::merge(at(order, first), at(order, middle), at(order, middle), at(order, last),
                       at(merged, first), less);
        });
        // An odd run out is carried over as it is.
        const std::size_t carried = runs[2 * pairs];
        std::copy(order.begin() + static_cast<std::ptrdiff_t>(carried), order.end(),
                  merged.begin() + static_cast<std::ptrdiff_t>(carried));
        order.swap(merged);
        std::vector<std::size_t> joined;
        for (std::size_t i = 0; i < runs.size(); i += 2)
            joined.push_back(runs[i]);
        if (joined.back() != n)
            joined.push_back(n);
        runs.swap(joined);
    }
    return order;
}

}  // namespace veldor

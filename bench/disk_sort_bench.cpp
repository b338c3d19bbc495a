// The disk sort of one batch, forced by a pool too small for it: the lines of a text file
// become batch 1 of a new index in a temporary folder, and a pool whose table holds a share of
// them makes the sort write `runs` run files and merge them with the last block; or a pool of
// a given size, whatever the batch's. Prints the milliseconds the sort of the batch took
// (blocks, runs, merge and replacing the batch file), the process's peak resident memory and
// the pool's size, both in KB.
//
//   disk_sort_bench <lines file> [record length] [runs, 1 to 11] [0 word by word | 1 letter]
//                   [pool MB, 0 for the runs' share]

#include "bench_batch.h"
#include "indexdata/memory_pool.h"
#include "sortmerge/disk_sort.h"
#include "sortmerge/record_window.h"
#include "sortmerge/sort_comparison.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>

using namespace veldor;

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <lines file> [record length] [runs] [sort flag]\n",
                     argv[0]);
        return 2;
    }
    const auto record_length = static_cast<std::uint16_t>(argc > 2 ? std::atoi(argv[2]) : 300);
    const auto sort_flag = static_cast<std::int16_t>(argc > 4 ? std::atoi(argv[4]) : 0);
    bench::BenchBatch batch(argv[1], record_length, sort_flag);
    const int runs = std::clamp(argc > 3 ? std::atoi(argv[3]) : 8, 1, 11);
    // Blocks of a (runs + 1)th of the entries: the last one may come out a little shorter.
    const std::int32_t entries = batch.records - 1;
    const std::int32_t block = (entries + runs) / (runs + 1);
    const std::size_t pool_mb = argc > 5 ? static_cast<std::size_t>(std::atoi(argv[5])) : 0;
    if (pool_mb > 0) {
        // A slot for every 64 bytes: the table takes a sixteenth of the pool.
        const std::size_t pool = pool_mb << 20;
        const auto slots = static_cast<std::int32_t>(pool / 64);
        allocate_memory_pool(pool - pool / 16, slots);
    } else {
        const std::size_t pool = static_cast<std::size_t>(block) * (RECSIZE + 8) +
                                 13 * (WINDOW_DATA + 2) + (1 << 20);
        allocate_memory_pool(pool, block + 1);
    }
    const std::size_t pool_bytes = pool_end;  // the table included
    set_sort_comparison();
    const auto start = std::chrono::steady_clock::now();
    const int result = disk_sort_batch(batch.index, 1, 0);
    const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                              start).count();
    if (result != 0)
        return 1;
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("%.1f %ld %zu\n", ms, usage.ru_maxrss, pool_bytes / 1024);
    return 0;
}

// Sorts one batch the way the sort does it: the lines of a text file become batch 1 of a new
// index in a temporary folder, which is then loaded, sorted in memory and written anew. Prints
// the milliseconds the sort of the batch took (loading, sorting and rewriting).
//
//   batch_sort_bench <lines file> [record length] [0 word by word | 1 letter by letter]

#include "bench_batch.h"
#include "indexdata/memory_pool.h"
#include "sortmerge/batch_sort.h"
#include "sortmerge/sort_comparison.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace veldor;

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <lines file> [record length] [sort flag]\n", argv[0]);
        return 2;
    }
    const auto record_length = static_cast<std::uint16_t>(argc > 2 ? std::atoi(argv[2]) : 300);
    const auto sort_flag = static_cast<std::int16_t>(argc > 3 ? std::atoi(argv[3]) : 0);
    bench::BenchBatch batch(argv[1], record_length, sort_flag);
    const std::size_t pool = static_cast<std::size_t>(batch.records) * (RECSIZE + 8) + (1 << 20);
    allocate_memory_pool(pool, batch.records + 2);
    set_sort_comparison();
    const auto start = std::chrono::steady_clock::now();
    const std::int32_t s = sort_and_rewrite_batch(batch.index, 1, 0);
    const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                              start).count();
    if (s < 0)
        return 1;
    std::printf("%.1f\n", ms);
    return 0;
}

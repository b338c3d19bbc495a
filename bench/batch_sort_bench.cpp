// Sorts one batch the way the sort does it: the lines of a text file become batch 1 of a new
// index in a temporary folder, which is then loaded, sorted in memory and written anew. Prints
// the milliseconds the sort of the batch took (loading, sorting and rewriting).
//
//   batch_sort_bench <lines file> [record length] [0 word by word | 1 letter by letter]

#include "indexdata/batch_file.h"
#include "indexdata/index_definition.h"
#include "indexdata/library_state.h"
#include "indexdata/memory_pool.h"
#include "platform/console_device.h"
#include "platform/memory_device.h"
#include "sortmerge/batch_sort.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sort_settings.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace veldor;

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <lines file> [record length] [sort flag]\n", argv[0]);
        return 2;
    }
    plat::con::MemoryDevice dev({80, 25});
    plat::con::set_device(&dev);
    reset_library_state();
    RECSIZE = static_cast<std::uint16_t>(argc > 2 ? std::atoi(argv[2]) : 300);
    SORT_FLAG = static_cast<std::int16_t>(argc > 3 ? std::atoi(argv[3]) : 0);

    std::string pattern = (std::filesystem::temp_directory_path() / "veldor-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return 1;
    const std::string index = pattern + "/BENCH";
    open_batches(index);
    std::ifstream in(argv[1]);
    std::string line;
    std::int32_t record = 1;
    while (std::getline(in, line))
        write_batch_record(1, record++, line);
    batch_table[1].header.record_count = record;
    write_all_batch_headers(record);

    const std::size_t pool = static_cast<std::size_t>(record) * (RECSIZE + 8) + (1 << 20);
    allocate_memory_pool(pool, record + 2);
    set_sort_comparison();
    const auto start = std::chrono::steady_clock::now();
    const std::int32_t s = sort_and_rewrite_batch(index, 1, 0);
    const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                              start).count();
    std::filesystem::remove_all(pattern);
    if (s < 0)
        return 1;
    std::printf("%.1f\n", ms);
    return 0;
}

#pragma once
// The setting of the sort benchmarks: an in-memory console, the lines of a text file as batch 1
// of a new index in a temporary folder (removed at the end), and the sort settings.

#include "indexdata/batch_file.h"
#include "indexdata/index_definition.h"
#include "indexdata/library_state.h"
#include "platform/console_device.h"
#include "platform/memory_device.h"
#include "sortmerge/sort_settings.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace veldor::bench {

class BenchBatch {
public:
    BenchBatch(const char* lines_file, std::uint16_t record_length, std::int16_t sort_flag)
        : dev_({80, 25})
    {
        plat::con::set_device(&dev_);
        reset_library_state();
        RECSIZE = record_length;
        SORT_FLAG = sort_flag;
        std::string pattern =
            (std::filesystem::temp_directory_path() / "veldor-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        folder_ = pattern;
        index = pattern + "/BENCH";
        open_batches(index);
        std::ifstream in(lines_file);
        std::string line;
        std::int32_t record = 1;
        while (std::getline(in, line))
            write_batch_record(1, record++, line);
        batch_table[1].header.record_count = record;
        write_all_batch_headers(record);
        records = record;
    }
    ~BenchBatch()
    {
        reset_library_state();
        plat::con::set_device(nullptr);
        std::filesystem::remove_all(folder_);
    }
    BenchBatch(const BenchBatch&) = delete;
    BenchBatch& operator=(const BenchBatch&) = delete;

    std::string index;
    // The batch's record count (entries + 1).
    std::int32_t records = 0;

private:
    plat::con::MemoryDevice dev_;
    std::string folder_;
};

}  // namespace veldor::bench

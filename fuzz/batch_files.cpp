// Batch files from outside: the input is batch 1 of an index (its first byte chooses the record
// length, and with its top bit a pool so small that the batch is sorted on disk, through run
// files), the other batches are created. Opening reads the header, every entry is read, and the
// batch is sorted and written anew; the sorted batch must hold the same records, markers at the
// ends of blocks aside, in the sort's order (entry_order.h): each entry with or after the one
// before it. A disk sort that refuses leaves the batch file as it was; none leaves a temporary file.
// Damaged files may end the program; they may not crash it.

#include "console/program_exit.h"
#include "console/recovery_jump.h"
#include "fuzz_support.h"
#include "indexdata/batch_file.h"
#include "indexdata/entry_batches.h"
#include "indexdata/index_definition.h"
#include "indexdata/library_state.h"
#include "indexdata/memory_pool.h"
#include "platform/console_device.h"
#include "platform/memory_device.h"
#include "sortmerge/batch_sort.h"
#include "sortmerge/disk_sort.h"
#include "sortmerge/entry_order.h"
#include "sortmerge/sort_comparison.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace veldor;

namespace {

constexpr std::int32_t entries_read_at_most = 4000;

std::vector<std::string> records_of(std::int32_t count)
{
    std::vector<std::string> out;
    for (std::int32_t entry = 1; entry <= std::min(count, entries_read_at_most); ++entry)
        out.emplace_back(get_entry_text(entry));
    return out;
}

std::string file_bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sorts batch 1 in memory, or on disk when `block` (entries a pool load holds) is above 0.
// The new sorted-prefix word, or below 0 when the batch was left as it was.
std::int32_t sort_batch(const std::string& index, std::int32_t block)
{
    if (block == 0)
        return sort_and_rewrite_batch(index, 1, 0);
    const std::string before = file_bytes(batch_file_name(index, 1));
    allocate_memory_pool(1 << 18, block + 1);
    if (disk_sort_batch(index, 1, 0) == 0)
        return std::max(batch_table[1].header.record_count - 2, 0);
    fuzz::expect(file_bytes(batch_file_name(index, 1)) == before);
    return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto& folder = fuzz::scratch_folder();
    for (int batch = 1; batch <= final_batch; ++batch)
        std::filesystem::remove(batch_file_name(folder / "IDX", batch));
    {
        std::ofstream out(folder / "IDX1.IND", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data) + 1, static_cast<std::streamsize>(size - 1));
    }
    plat::con::MemoryDevice dev({80, 25});
    plat::con::set_device(&dev);
    reset_library_state();
    RECSIZE = static_cast<std::uint16_t>(24 + data[0] % 64);
    allocate_memory_pool(1 << 18, 5000);
    set_sort_comparison();
    try {
        open_batches(folder / "IDX");
        const std::int32_t entries = batch_table[1].header.record_count - 1;
        std::vector<std::string> before = records_of(entries);
        const std::int32_t block = data[0] & 0x80 ? 1 + ((data[0] >> 4) & 7) : 0;
        const std::int32_t s = sort_batch(folder / "IDX", block);
        if (s >= 0 && entries <= entries_read_at_most) {
            open_batch_file(folder / "IDX", 1);
            const std::int32_t kept = batch_table[1].header.record_count - 1;
            std::vector<std::string> after = records_of(kept);
            for (std::int32_t i = 1; i < kept; ++i)
                fuzz::expect(compare_entry_order(after[i - 1], after[i]) <= 0);
            // What went is markers; what stayed is what was there.
            std::sort(before.begin(), before.end());
            std::vector<std::string> sorted_after = after;
            std::sort(sorted_after.begin(), sorted_after.end());
            fuzz::expect(std::includes(before.begin(), before.end(), sorted_after.begin(),
                                       sorted_after.end()));
            const auto markers = std::count_if(before.begin(), before.end(), is_sorting_marker);
            fuzz::expect(static_cast<std::size_t>(kept + markers) >= before.size());
        }
    } catch (const ProgramExit&) {
    } catch (const plat::con::ScriptExhausted&) {
    } catch (const RecoveryJump&) {
    }
    fuzz::expect(fuzz::only_batch_files(folder.path()));
    reset_library_state();
    plat::con::set_device(nullptr);
    return 0;
}

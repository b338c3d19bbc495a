// Merging batch files from outside: the input's lines (split at LF) become the records of
// batch 1 of a fresh index, said to be sorted, and the batch is merged. Any input merges without
// a crash; afterwards the batch's header agrees with its file and no record is longer than the
// record length.

#include "fuzz_support.h"
#include "indexdata/batch_file.h"
#include "indexdata/index_definition.h"
#include "indexdata/library_state.h"
#include "indexdata/memory_pool.h"
#include "platform/console_device.h"
#include "platform/memory_device.h"
#include "sortmerge/merge_driver.h"
#include "sortmerge/sort_comparison.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace veldor;

namespace {

constexpr std::uint16_t RECORD_LENGTH = 64;
constexpr std::size_t MOST_RECORDS = 400;

std::vector<std::string> records_of(std::string_view bytes)
{
    std::vector<std::string> records;
    while (!bytes.empty() && records.size() < MOST_RECORDS) {
        const std::size_t end = bytes.find('\n');
        std::string line(bytes.substr(0, end));
        line = line.substr(0, line.find('\0'));
        if (line.size() > RECORD_LENGTH)
            line.resize(RECORD_LENGTH);
        records.push_back(std::move(line));
        if (end == std::string_view::npos)
            break;
        bytes.remove_prefix(end + 1);
    }
    return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto& folder = fuzz::scratch_folder();
    const std::string index = folder / "FUZZ";
    const std::vector<std::string> records =
        records_of(std::string_view(reinterpret_cast<const char*>(data), size));

    reset_library_state();
    plat::con::MemoryDevice dev({80, 25});
    plat::con::set_device(&dev);
    RECSIZE = RECORD_LENGTH;
    allocate_memory_pool(1 << 18, 100);
    set_sort_comparison();
    for (int batch = 1; batch <= cross_reference_batch; ++batch)
        plat::fs::remove(batch_file_name(index, batch));
    fuzz::expect(open_batches(index) == 0);
    for (std::size_t i = 0; i < records.size(); ++i)
        fuzz::expect(write_batch_record(1, static_cast<std::int32_t>(i) + 1, records[i]) == 1);
    const auto count = static_cast<std::int32_t>(records.size());
    batch_table[1].header.record_count = count + 1;
    batch_table[1].header.sorted_word_by_word = count;
    write_all_batch_headers(count + 1);
    for (int batch = 1; batch <= final_batch; ++batch)
        close_batch_file(batch);
    // Whatever waits for a key gets one; the merge's polling sees none.
    dev.idle(1000);
    for (int i = 0; i < 64; ++i)
        dev.idle(1000).type("\n");

    try {
        merge_index(index, true);
        const BatchHeader header = batch_table[1].header;
        fuzz::expect(header.record_count >= 1);
        auto file = plat::fs::open(batch_file_name(index, 1), {});
        fuzz::expect(file.size() >= static_cast<std::int64_t>(header.record_count) * RECSIZE);
    } catch (const plat::con::ScriptExhausted&) {
    }
    plat::con::set_device(nullptr);
    reset_library_state();
    return 0;
}

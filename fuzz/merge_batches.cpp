// Merging batch files from outside: the input's lines (split at LF), put in order as the sort
// would, become the records of batch 1 of a fresh index, said to be sorted, and the batch is
// merged, with the records the merge holds back for its ordering pass many or (the input's
// first byte odd) one. Any input merges without a crash; afterwards the batch's header agrees
// with its file and the records it counts as sorted are in order.

#include "fuzz_support.h"
#include "indexdata/batch_file.h"
#include "indexdata/index_definition.h"
#include "indexdata/library_state.h"
#include "indexdata/memory_pool.h"
#include "platform/console_device.h"
#include "platform/memory_device.h"
#include "sortmerge/merge_driver.h"
#include "sortmerge/merge_passes.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sorted_prefix.h"

#include <algorithm>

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

std::string batch_bytes(const std::string& index)
{
    auto file = plat::fs::open(batch_file_name(index, 1), {});
    std::string bytes(static_cast<std::size_t>(std::max<std::int64_t>(file.size(), 0)), '\0');
    fuzz::expect(file.read(bytes.data(), bytes.size()) == static_cast<long>(bytes.size()));
    return bytes;
}

std::string_view record_at(std::string_view bytes, std::int32_t number)
{
    const std::string_view record = bytes.substr(static_cast<std::size_t>(number) * RECSIZE, RECSIZE);
    return record.substr(0, record.find('\0'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto& folder = fuzz::scratch_folder();
    const std::string index = folder / "FUZZ";

    reset_library_state();
    plat::con::MemoryDevice dev({80, 25});
    plat::con::set_device(&dev);
    RECSIZE = RECORD_LENGTH;
    allocate_memory_pool(1 << 18, 100);
    set_sort_comparison();
    merge_held_records = size > 0 && data[0] % 2 != 0 ? 1 : MERGE_HELD_RECORDS;
    std::vector<std::string> records =
        records_of(std::string_view(reinterpret_cast<const char*>(data), size));
    std::stable_sort(records.begin(), records.end(), [](const std::string& a, const std::string& b) {
        return compare_entries(a, b) < 0;
    });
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

    try {
        // Whatever waits for a key gets one; the merge's polling sees none.
        dev.idle(1000);
        for (int i = 0; i < 64; ++i)
            dev.idle(1000).type("\n");
        merge_index(index, true);
        const BatchHeader header = batch_table[1].header;
        fuzz::expect(header.record_count >= 1);
        const std::string bytes = batch_bytes(index);
        fuzz::expect(bytes.size() >= static_cast<std::size_t>(header.record_count) * RECSIZE);
        const std::int32_t sorted = current_sorted_prefix(header);
        for (std::int32_t r = 2; r <= sorted + 1 && r < header.record_count; ++r)
            fuzz::expect(compare_entries(record_at(bytes, r - 1), record_at(bytes, r)) <= 0);
    } catch (const plat::con::ScriptExhausted&) {
    }
    plat::con::set_device(nullptr);
    reset_library_state();
    return 0;
}

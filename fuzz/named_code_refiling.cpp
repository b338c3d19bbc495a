// Batch 11 from outside, as the opening refiles it: the input's first byte chooses the record
// length, the rest are the records of batch 11, one a line (a record ends at its first NUL, as
// it is read). Batches 1 and 7 hold an entry each. Once the entries that begin with a named
// code filed under a letter are moved, the index holds the same entries, batch 11 none of
// them, every batch its header's records whole, and no staged file is left.

#include "fuzz_support.h"
#include "indexdata/batch_file.h"
#include "indexdata/entry_batches.h"
#include "indexdata/index_definition.h"
#include "indexdata/library_state.h"
#include "indexdata/memory_pool.h"
#include "indexdata/named_code_refiling.h"
#include "indexdata/sort_letter.h"
#include "platform/console_device.h"
#include "platform/memory_device.h"

#include "batch_file_bytes.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace veldor;

namespace {

constexpr std::size_t most_records = 400;

std::vector<std::string> lines_of(std::string_view text)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size() && lines.size() < most_records;) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Every entry of batches 1 to 11 as read, sorted.
std::vector<std::string> all_entries()
{
    std::vector<std::string> entries;
    for (std::int32_t entry = 1; entry < entry_count; ++entry)
        entries.emplace_back(get_entry_text(entry));
    std::sort(entries.begin(), entries.end());
    return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto& folder = fuzz::scratch_folder();
    const std::string index = folder / "IDX";
    plat::con::MemoryDevice dev({80, 25});
    plat::con::set_device(&dev);
    for (int i = 0; i < 4; ++i)
        dev.idle(10).key(plat::con::VK_ESCAPE);
    reset_library_state();
    RECSIZE = static_cast<std::uint16_t>(24 + data[0] % 64);
    const std::map<int, std::vector<std::string>> batches = {
        {1, {"apples, 1"}},
        {7, {"owls, 7"}},
        {final_batch,
         lines_of(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1))}};
    for (const auto& [batch, bytes] : testing::index_batch_bytes(batches, RECSIZE)) {
        std::ofstream out(batch_file_name(index, batch), std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // The entries are read from the batches, as the opening reads them.
    INSTASORT = 0;
    entry_count = open_batches(index) + 1;
    const std::vector<std::string> before = all_entries();
    const NamedCodeRefiling refiling = refile_named_code_entries(index);
    fuzz::expect(refiling.outcome == NamedCodeRefiling::Outcome::none ||
                 refiling.outcome == NamedCodeRefiling::Outcome::moved);
    fuzz::expect(all_entries() == before);
    const std::int32_t first = batch_first_entry(final_batch);
    for (std::int32_t entry = first; entry < entry_count; ++entry) {
        const std::string text(get_entry_text(entry));
        const int batch = entry_batch(text);
        fuzz::expect(!begins_with_named_code(text) || batch < 1 || batch == final_batch);
    }
    for (int batch = 1; batch <= final_batch; ++batch)
        fuzz::expect(batch_header_fits(batch_table[static_cast<std::size_t>(batch)].header,
                                       static_cast<std::int64_t>(std::filesystem::file_size(
                                           batch_file_name(index, batch)))));
    fuzz::expect(fuzz::only_batch_files(folder.path()));
    reset_library_state();
    plat::con::set_device(nullptr);
    for (int batch = 1; batch <= final_batch; ++batch)
        std::filesystem::remove(batch_file_name(index, batch));
    return 0;
}

#pragma once
// The small index the cross-reference targets work on: a few entries in their letter batches,
// and batch 12 holding records taken from the fuzzer's bytes as they are, code bytes or none.

#include "fuzz_support.h"
#include "indexdata/batch_file.h"
#include "indexdata/entry_batches.h"
#include "indexdata/index_definition.h"
#include "indexdata/library_state.h"
#include "indexdata/memory_pool.h"
#include "platform/memory_device.h"
#include "sortmerge/sort_comparison.h"
#include "xref/xref_records.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veldor::fuzz {

inline constexpr std::uint16_t XREF_RECORD_LENGTH = 48;
inline constexpr std::size_t XREF_MOST_RECORDS = 200;

// The input's lines (split at LF), each cut at a NUL and to the record length.
inline std::vector<std::string> xref_records_of(std::string_view bytes)
{
    std::vector<std::string> records;
    while (!bytes.empty() && records.size() < XREF_MOST_RECORDS) {
        const std::size_t end = bytes.find('\n');
        std::string line(bytes.substr(0, end));
        line = line.substr(0, line.find('\0'));
        if (line.size() > XREF_RECORD_LENGTH)
            line.resize(XREF_RECORD_LENGTH);
        records.push_back(std::move(line));
        if (end == std::string_view::npos)
            break;
        bytes.remove_prefix(end + 1);
    }
    return records;
}

// What a cross-reference target reads from the fuzzer's bytes: the first chooses the settings,
// the rest are batch 12's records.
struct XrefInput {
    std::uint8_t settings = 0;
    std::vector<std::string> records;
};

inline XrefInput xref_input_of(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    XrefInput out;
    if (!input.empty()) {
        out.settings = static_cast<std::uint8_t>(input.front());
        input.remove_prefix(1);
    }
    out.records = xref_records_of(input);
    return out;
}

// Entries that the records' targets and referring headings may name, sorted in their batches;
// among them headings that begin with an accented capital and with a replacement code, filed
// under their letters.
inline const std::array<std::string, 10> xref_entries = {
    "[alpha]-amylase ^see^ Enzyme", "Apple 3", "Apple pie, 5", "Cat ^see^ Dog",
    "Cow ^see also^ Dog", "Dog 7", "\x90lan ^see^ Boat", "Pear ^see also^ Apple", "Plum",
    "Zebra ^see^ Horse"};

// A fresh index "<scratch>/XREF" with the entries above and `records` as batch 12, its batches
// closed; the index path is set.
inline void make_xref_index(const std::vector<std::string>& records)
{
    const std::string index = scratch_folder() / "XREF";
    index_path = index;
    RECSIZE = XREF_RECORD_LENGTH;
    allocate_memory_pool(1 << 18, 100);
    set_sort_comparison();
    for (int batch = 1; batch <= cross_reference_batch; ++batch)
        plat::fs::remove(batch_file_name(index, batch));
    expect(open_batches(index) == 0);
    std::int32_t entries = 0;
    for (const std::string& entry : xref_entries) {
        const int batch = entry_batch(entry);
        BatchHeader& header = batch_table[static_cast<std::size_t>(batch)].header;
        expect(write_batch_record(batch, header.record_count, entry) == 1);
        header.sorted_word_by_word = header.record_count - 1;
        ++header.record_count;
        ++entries;
    }
    write_all_batch_headers(entries + 1);
    // Batch 12 as a merge leaves it: unsorted, its header counting the records.
    BatchHeader& xref = batch_table[cross_reference_batch].header;
    xref = BatchHeader{};
    xref.next_entry_number = entries + 1;
    xref.record_count = static_cast<std::int32_t>(records.size()) + 1;
    const auto header = encode_batch_header(xref);
    std::string bytes(header.begin(), header.end());
    bytes.resize(RECSIZE, '\0');
    for (std::string record : records) {
        record.resize(RECSIZE, '\0');
        bytes += record;
    }
    plat::fs::File file = plat::fs::open(batch_file_name(index, cross_reference_batch),
                                         {plat::fs::Access::read_write, true, false, true});
    expect(file.write(bytes.data(), bytes.size()) == static_cast<long>(bytes.size()));
    for (int batch = 1; batch <= final_batch; ++batch)
        close_batch_file(batch);
}

// One input's run: the library's state and the cross-reference records fresh, an 80 x 25
// console in memory (`dev`, for the keys the run reads), and the index above made with
// `records` as batch 12; all put back when the run ends.
class XrefIndexRun {
public:
    explicit XrefIndexRun(const std::vector<std::string>& records)
    {
        reset_library_state();
        reset_xref_records();
        plat::con::set_device(&dev);
        make_xref_index(records);
    }
    ~XrefIndexRun()
    {
        plat::con::set_device(nullptr);
        reset_xref_records();
        reset_library_state();
    }
    XrefIndexRun(const XrefIndexRun&) = delete;
    XrefIndexRun& operator=(const XrefIndexRun&) = delete;

    plat::con::MemoryDevice dev{{80, 25}};
};

// The letter batches' records, to see that every one stays within the record length.
inline bool xref_entries_fit()
{
    for (int batch = 1; batch <= final_batch; ++batch) {
        auto file = plat::fs::open(batch_file_name(index_path, batch), {});
        const std::int32_t count = batch_table[static_cast<std::size_t>(batch)].header.record_count;
        if (file.size() < static_cast<std::int64_t>(count) * RECSIZE)
            return false;
    }
    return true;
}

}  // namespace veldor::fuzz

// Keyword records of the final batch from outside. The first byte chooses the record length,
// the first record scanned, and whether the rest is the whole batch file as it lies on disk
// or its records, one a line. Scanning never crashes (a damaged batch may end the program);
// from records it gives exactly the pairs of a '*' record followed by a '#' record whose key
// is not yet listed, in order, and applying those keywords to each record gives what plain
// replacement gives, within the record length.

#include "console/program_exit.h"
#include "console/recovery_jump.h"
#include "fuzz_support.h"
#include "indexdata/batch_file.h"
#include "indexdata/final_batch_keywords.h"
#include "indexdata/index_definition.h"
#include "indexdata/library_state.h"
#include "indexdata/word_lists.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace veldor;

namespace {

constexpr std::size_t records_at_most = 2000;

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The records as the batch gives them back: cut to the record length, ended at a NUL.
std::vector<std::string> records_of(std::string_view lines)
{
    std::vector<std::string> records;
    std::size_t from = 0;
    while (from <= lines.size() && records.size() < records_at_most) {
        const std::size_t end = std::min(lines.find('\n', from), lines.size());
        std::string record(lines.substr(from, end - from).substr(0, RECSIZE));
        record.resize(std::strlen(record.c_str()));
        records.push_back(std::move(record));
        from = end + 1;
    }
    return records;
}

// The pairs a scan from `first` adds to an empty list.
Pairs expected_pairs(const std::vector<std::string>& records, std::size_t first)
{
    Pairs pairs;
    for (std::size_t r = first; r < records.size(); ++r) {
        if (!records[r].starts_with('*'))
            continue;
        if (r + 1 >= records.size())
            break;
        const std::string& text = records[++r];
        if (!text.starts_with('#'))
            continue;
        const std::string key = records[r - 1].substr(1);
        bool listed = false;
        for (const auto& pair : pairs)
            listed = listed || pair.first == key;
        if (!listed)
            pairs.emplace_back(key, text.substr(1));
    }
    return pairs;
}

Pairs listed_pairs()
{
    Pairs pairs;
    for (int n = 1; n <= keyword_list_count(keyword_table); ++n)
        pairs.emplace_back(*keyword_list_key(keyword_table, n),
                           *keyword_list_expansion(keyword_table, n));
    return pairs;
}

// Writes the records (record 0 stands for the header) into batch 11 of a new index.
void write_records(const std::string& index, const std::vector<std::string>& records)
{
    fuzz::expect(open_batches(index) == 0);
    for (std::size_t r = 1; r < records.size(); ++r)
        fuzz::expect(write_batch_record(final_batch, static_cast<std::int32_t>(r), records[r]) == 1);
    batch_table[final_batch].header.record_count = static_cast<std::int32_t>(records.size());
    write_all_batch_headers(static_cast<std::int32_t>(records.size()));
}

// The keywords applied to each record give what plain replacement gives, or leave the record
// as it was when that would pass the record length.
void check_applied(const std::vector<std::string>& records)
{
    const Pairs pairs = listed_pairs();
    std::array<char, ENTRY_BUFFER_SIZE> text{};
    for (const std::string& record : records) {
        std::copy(record.begin(), record.end(), text.begin());
        std::size_t length = record.size();
        const int result = keyword_list_apply(keyword_table, text, length);
        const auto expected = fuzz::replace_keywords_plainly(record, pairs, RECSIZE);
        fuzz::expect(result == (expected ? 1 : -9));
        fuzz::expect(std::string_view(text.data(), length) == expected.value_or(record));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto& folder = fuzz::scratch_folder();
    const std::string index = folder / "IDX";
    for (int batch = 1; batch <= cross_reference_batch; ++batch)
        std::filesystem::remove(batch_file_name(index, batch));
    reset_library_state();
    RECSIZE = static_cast<std::uint16_t>(24 + data[0] % 64);
    const std::int32_t first = 1 + ((data[0] >> 6) & 1);
    const bool whole_file = data[0] & 0x80;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::vector<std::string> records = whole_file ? std::vector<std::string>{}
                                                        : records_of(rest);
    try {
        fuzz::run_with_keys([&] {
            if (whole_file) {
                std::ofstream(batch_file_name(index, final_batch), std::ios::binary)
                    .write(rest.data(), static_cast<std::streamsize>(rest.size()));
                open_batches(index);
            } else {
                write_records(index, records);
            }
            fuzz::expect(scan_final_batch_keywords(first) == 0);
        });
    } catch (const ProgramExit&) {
        fuzz::expect(whole_file);
    } catch (const RecoveryJump&) {
        fuzz::expect(whole_file);
    }
    if (!whole_file) {
        fuzz::expect(listed_pairs() == expected_pairs(records, static_cast<std::size_t>(first)));
        check_applied(records);
    }
    reset_library_state();
    return 0;
}

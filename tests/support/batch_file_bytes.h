#pragma once
// The bytes of a sorted batch file as the sort leaves it, for tests and fuzz targets that give
// the output program an index: the header record, then one fixed record a text.

#include "indexdata/batch_file.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace veldor::testing {

// `records` in the order given, each cut or padded to `record_size`; the header counts them as
// sorted word by word and names `next_entry` as the next entry number.
inline std::string batch_file_bytes(const std::vector<std::string>& records,
                                    std::int32_t next_entry, std::size_t record_size)
{
    BatchHeader header;
    header.next_entry_number = next_entry;
    header.record_count = static_cast<std::int32_t>(records.size()) + 1;
    header.sorted_word_by_word = static_cast<std::int32_t>(records.size());
    const auto header_bytes = encode_batch_header(header);
    std::string bytes(header_bytes.begin(), header_bytes.end());
    bytes.resize(record_size, '\0');
    for (std::string record : records) {
        record.resize(record_size, '\0');
        bytes += record;
    }
    return bytes;
}

// The bytes of batches 1 to 11 of an index holding `batches` (none for a batch not named), by
// batch number, each header counting the whole index's entries.
inline std::map<int, std::string> index_batch_bytes(
    const std::map<int, std::vector<std::string>>& batches, std::size_t record_size)
{
    std::int32_t total = 0;
    for (const auto& [batch, entries] : batches)
        total += static_cast<std::int32_t>(entries.size());
    std::map<int, std::string> files;
    for (int batch = 1; batch <= final_batch; ++batch) {
        const auto found = batches.find(batch);
        files[batch] = batch_file_bytes(
            found == batches.end() ? std::vector<std::string>{} : found->second, total + 1,
            record_size);
    }
    return files;
}

// The index path as the output's default heading shows it: each '/' a blank, none leading.
inline std::string path_in_heading(const std::string& index_path)
{
    std::string shown;
    for (const char c : index_path)
        if (c != '/')
            shown += c;
        else if (!shown.empty())
            shown += ' ';
    return shown;
}

}  // namespace veldor::testing

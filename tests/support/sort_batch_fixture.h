#pragma once
// An index in a temporary folder whose batch 1 a sort test fills, with a look at the batch
// file as it stands on disk.

#include "console_fixture.h"
#include "indexdata/batch_file.h"
#include "indexdata/index_definition.h"
#include "indexdata/memory_pool.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sorted_prefix.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace veldor::testing {

using Texts = std::vector<std::string>;

class SortBatchTest : public ConsoleTest {
protected:
    explicit SortBatchTest(plat::con::Size size = {80, 40}) : ConsoleTest(size)
    {
        index = folder / "BOOK";
        allocate_memory_pool(1 << 20, 20000);
        set_sort_comparison();
    }

    // Batch 1 of a new index holding `texts` in record order, with sorted-prefix word `s`.
    void write_batch(const Texts& texts, std::int32_t s = 0)
    {
        reset_batch_files();
        for (int batch = 1; batch <= final_batch; ++batch)
            std::filesystem::remove(batch_file_name(index, batch));
        ASSERT_EQ(open_batches(index), 0);
        for (std::size_t i = 0; i < texts.size(); ++i)
            ASSERT_EQ(write_batch_record(1, static_cast<std::int32_t>(i) + 1, texts[i]), 1);
        batch_table[1].header.record_count = static_cast<std::int32_t>(texts.size()) + 1;
        batch_table[1].header.sorted_word_by_word = s;
        batch_table[1].header.sorted_letter_by_letter = 7;
        write_all_batch_headers(static_cast<std::int32_t>(texts.size()) + 1);
    }

    // A new index whose batches hold the texts given, each batch sorted whole in the order in
    // force (SORT_FLAG); the batches are left closed.
    void write_batches(const std::map<int, Texts>& batches)
    {
        reset_batch_files();
        for (int batch = 1; batch <= cross_reference_batch; ++batch)
            std::filesystem::remove(batch_file_name(index, batch));
        ASSERT_EQ(open_batches(index), 0);
        std::int32_t entries = 0;
        for (const auto& [batch, texts] : batches) {
            for (std::size_t i = 0; i < texts.size(); ++i)
                ASSERT_EQ(write_batch_record(batch, static_cast<std::int32_t>(i) + 1, texts[i]), 1);
            BatchHeader& header = batch_table[static_cast<std::size_t>(batch)].header;
            header.record_count = static_cast<std::int32_t>(texts.size()) + 1;
            current_sorted_prefix(header) = static_cast<std::int32_t>(texts.size()) - 1;
            entries += static_cast<std::int32_t>(texts.size());
        }
        write_all_batch_headers(entries + 1);
        close_all_batches();
    }

    // A letter of each of batches 1 to 10.
    static constexpr char batch_letters[] = "ABCDGJMPST";

    static std::string batch_name(int batch) { return "BOOK" + std::to_string(batch) + ".IND"; }

    static void close_all_batches()
    {
        for (int batch = 1; batch <= final_batch; ++batch)
            close_batch_file(batch);
    }

    // Opens the index as a session would, taking the headers from the files, and closes it.
    void reopen_index()
    {
        reset_batch_files();
        EXPECT_GT(open_batches(index), 0);
        close_all_batches();
    }

    // The records of a batch as its file holds them now.
    Texts records_on_disk(int batch = 1)
    {
        const std::string bytes = folder.read(batch_name(batch));
        std::array<char, BATCH_HEADER_SIZE> header_bytes{};
        std::copy_n(bytes.begin(), header_bytes.size(), header_bytes.begin());
        const BatchHeader header = decode_batch_header(header_bytes);
        Texts out;
        // A record may fill the record length, without a NUL after it.
        for (std::int32_t record = 1; record < header.record_count; ++record) {
            const char* text = bytes.c_str() + static_cast<std::size_t>(record) * RECSIZE;
            out.emplace_back(text, std::find(text, text + RECSIZE, '\0'));
        }
        return out;
    }

    // The rows that are not blank from the first that begins with `first` on.
    std::vector<std::string> rows_from(std::string_view first) const
    {
        const std::vector<std::string> rows = dev.text();
        const auto start = std::find_if(rows.begin(), rows.end(), [first](const std::string& row) {
            return row.rfind(first, 0) == 0;
        });
        std::vector<std::string> shown;
        std::copy_if(start, rows.end(), std::back_inserter(shown),
                     [](const std::string& row) { return !row.empty(); });
        return shown;
    }

    // The first row of a report under the index's name.
    std::string index_line() const { return "Index - " + index; }

    TempFolder folder;
    std::string index;
};

}  // namespace veldor::testing

#pragma once
// The output run in-process over a small index into quick files: the index's batch files of a
// test's entries beside copies of the prepared files the build puts in the program folder,
// TZ=UTC, a console in memory, and the output's state at its start values, left so afterwards.

#include "batch_file_bytes.h"
#include "temp_folder.h"

#include "state/entry_buffer.h"
#include "layout/heading_layout.h"
#include "options/layout_options.h"
#include "locators/locator_format.h"
#include "state/output_state.h"
#include "pagesort/page_sort.h"
#include "codes/replacement_codes.h"

#include "console/screen.h"
#include "indexdata/entry_batches.h"
#include "indexdata/folders.h"
#include "indexdata/index_definition.h"
#include "indexdata/library_state.h"
#include "indexdata/program_options.h"
#include "indexdata/unicode_table.h"
#include "platform/memory_device.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sort_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#ifndef VELDOR_PREPARED_DIR
#error "VELDOR_PREPARED_DIR names the folder of the built prepared files"
#endif

namespace veldor::testing {

// A file's whole contents, as bytes.
inline std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class QuickFileTest : public ::testing::Test {
protected:
    // The index's entries, each batch's in the order given; its record length; the prepared
    // files copied beside it (the program opens them unshared, so each test has its own).
    virtual std::vector<std::string> index_entries() const = 0;
    virtual std::size_t record_size() const = 0;
    virtual std::vector<std::string> prepared_files() const = 0;

    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        saved_tz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
        setenv("TZ", "UTC", 1);
        tzset();
        plat::con::set_device(&screen);
        write_index();
        reset_layout_options();
        reset_merge_settings();
        reset_sort_settings();
        reset_output_state();
        reset_heading_layout();
        reset_format_locator_state();
        reset_replacement_codes();
        allocate_page_sort_table();
        allocate_entry_buffer(0);
        start_fixed_codes();
        console_init();
    }
    void TearDown() override
    {
        output_state.out_file = plat::fs::Stream();
        reset_output_state();
        reset_replacement_codes();
        reset_entry_buffer();
        reset_layout_options();
        reset_unicode_codes();
        reset_library_state();
        plat::con::set_device(nullptr);
        if (saved_tz_)
            setenv("TZ", saved_tz_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    std::string index() const { return folder / "book"; }

    // `text` with the heading's index path as "@INDEX@".
    std::string with_index_mark(std::string text) const
    {
        const std::string path = path_in_heading(index());
        if (const auto at = text.find(path); at != std::string::npos)
            text.replace(at, path.size(), "@INDEX@");
        return text;
    }

    plat::con::MemoryDevice screen;
    TempFolder folder;

private:
    void write_index()
    {
        const std::vector<std::string> entries = index_entries();
        std::map<int, std::vector<std::string>> batches;
        for (const std::string& entry : entries)
            batches[entry_batch(entry)].push_back(entry);
        for (int batch = 1; batch <= final_batch; ++batch)
            folder.write(std::filesystem::path(batch_file_name(index(), batch)).filename().string(),
                         batch_file_bytes(batches[batch],
                                          static_cast<std::int32_t>(entries.size()) + 1,
                                          record_size()));
        reset_library_state();
        RECSIZE = static_cast<std::int16_t>(record_size());
        for (const std::string& name : prepared_files())
            std::filesystem::copy_file(std::filesystem::path(VELDOR_PREPARED_DIR) / name,
                                       folder.path() / name);
        default_dir = folder.path().string();
        index_path = index();
        set_sort_comparison();
    }

    std::optional<std::string> saved_tz_;
};

}  // namespace veldor::testing

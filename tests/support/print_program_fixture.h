#pragma once
// vd9print run headless in a test's folder, as the launcher runs it after vd9main, on a small
// sorted index: the batch files of a few entries and the hand-over file vd9main leaves, written
// with the library's own writer. Key scripts in, screens and files out.

#include "batch_file_bytes.h"
#include "headless_fixture.h"
#include "indexdata/batch_file.h"
#include "indexdata/entry_batches.h"
#include "indexdata/folders.h"
#include "indexdata/handover_file.h"
#include "indexdata/index_definition.h"
#include "indexdata/library_state.h"
#include "indexdata/program_options.h"
#include "console/screen.h"
#include "sortmerge/collation_tables.h"
#include "sortmerge/sort_comparison.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#ifndef VELDOR_BIN_DIR
#error "VELDOR_BIN_DIR names the folder of the built programs"
#endif

namespace veldor::testing {

// The P command taken through the printer check, the heading and the printer layout with
// Enter, then the note on the kept PDF file, whose key is the last before the menu's.
inline constexpr const char* PRINT_SCRIPT =
    "P\nEnter\nEnter\nEnter\nwait 100\nEnter\nM\n";

class PrintProgramTest : public HeadlessProgramTest {
protected:
    // The record length of the fixture index.
    static constexpr std::int16_t FIXTURE_RECSIZE = 100;
    // The country the hand-over file carries: not the library's default, so that a test sees
    // which one the program took.
    static constexpr std::int16_t FIXTURE_COUNTRY = 0;

    // The fixture's entries by batch, each batch in sorted order.
    static const std::map<int, std::vector<std::string>>& fixture_entries()
    {
        static const std::map<int, std::vector<std::string>> entries = {
            {1, {"apples, 3", "apricots, 12-14"}},
            {2, {"bananas, 7"}},
            {3, {"cherries, 22"}},
            {4, {"fruit, 1, 9", "fruit, tropical, 30"}},
            {7, {"melons, 40"}},
        };
        return entries;
    }

    static std::string program() { return std::string(VELDOR_BIN_DIR) + "/vd9print.vdc"; }

    std::string index() const { return folder / "book"; }

    // The index path as the default heading shows it.
    std::string path_in_heading() const { return testing::path_in_heading(index()); }

    // Runs vd9print in the test's folder on `script`, with the default folder and `arguments`;
    // its exit status.
    int run(const std::string& script, std::vector<std::string> arguments)
    {
        return run_in_folder(program(), script, arguments);
    }

    // Runs vd9print on the fixture index as the launcher starts it.
    int run_on_index(const std::string& script, std::vector<std::string> arguments = {})
    {
        arguments.insert(arguments.begin(), "-N" + index());
        return run(script, std::move(arguments));
    }

    // The index's batch files 1 to 11 with `batches` (the fixture's entries unless given) and
    // its hand-over file with `status`. The hand-over file's bytes.
    std::string make_index(std::int16_t status,
                           const std::map<int, std::vector<std::string>>& batches =
                               fixture_entries())
    {
        for (const auto& [batch, bytes] : index_batch_bytes(batches, record_size))
            folder.write(std::filesystem::path(batch_file_name(index(), batch)).filename().string(),
                         bytes);
        reset_library_state();
        // The tables of the code page the editing program runs in without a veldor.ini.
        tables_follow_code_page(code_page);
        RECSIZE = record_size;
        COUNTRY_CODE = FIXTURE_COUNTRY;
        INDEX_DESCRIPTION = "Fruit for the print tests";
        default_dir = folder.path().string();
        set_sort_comparison();
        handover_settings();
        EXPECT_EQ(write_handover_file(index(), status), 0);
        const std::string bytes = folder.read("book.tmp");
        reset_library_state();
        return bytes;
    }

    // The index of `entries`, kept as given (not merged), each in its letter's batch, with the
    // prepared files of the quick text.
    void make_unmerged_index(const std::vector<std::string>& entries)
    {
        std::map<int, std::vector<std::string>> batches;
        for (const std::string& entry : entries)
            batches[entry_batch(entry)].push_back(entry);
        record_size = 300;
        make_index(7, batches);
        for (const char* name : {"TXTDEFAULT.VWP", "rtfv9init.txt"})
            std::filesystem::copy_file(std::filesystem::path(VELDOR_BIN_DIR) / name,
                                       folder.path() / name,
                                       std::filesystem::copy_options::overwrite_existing);
    }

    std::string handover() const { return folder.read("book.tmp"); }

    // The quick text file (T) of the index made with `quick_setup` as TXTDEFAULT.QSU: its lines,
    // as the file's code page writes them, without their control characters.
    std::vector<std::string> quick_text_file(const std::string& quick_setup)
    {
        folder.write("TXTDEFAULT.QSU", quick_setup);
        std::filesystem::remove(folder / "book.000.TXT");
        EXPECT_EQ(run_on_index("wait 100\nEnter\n", {"-T"}), 0) << folder.read("dump.txt");
        std::vector<std::string> lines;
        std::istringstream in(folder.read("book.000.TXT"));
        for (std::string line; std::getline(in, line);) {
            std::erase_if(line, [](char c) { return c >= 0 && c < ' '; });
            lines.push_back(line);
        }
        return lines;
    }

    // Settings of the editing program a test hands over besides the fixture's own.
    virtual void handover_settings() {}

    // The record length make_index writes the index with.
    std::int16_t record_size = FIXTURE_RECSIZE;

    // The screen dumped under `label` ("exit" for the last one).
    std::string screen(const std::string& label) const
    {
        return dumped_screen(folder.read("dump.txt"), label);
    }
};

}  // namespace veldor::testing

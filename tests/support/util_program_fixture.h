#pragma once
// vd9util run headless in a test's folder, as the launcher runs it after vd9main, on a small
// index: the batch files, the definition file and the hand-over file vd9main leaves, written
// with the library's own writers. Key scripts in, screens and files out.

#include "batch_file_bytes.h"
#include "headless_fixture.h"
#include "indexdata/batch_file.h"
#include "indexdata/folders.h"
#include "indexdata/handover_file.h"
#include "indexdata/index_definition.h"
#include "indexdata/library_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#ifndef VELDOR_BIN_DIR
#error "VELDOR_BIN_DIR names the folder of the built programs"
#endif

namespace veldor::testing {

class UtilProgramTest : public HeadlessProgramTest {
protected:
    // The fixture's entries by batch.
    static const std::map<int, std::vector<std::string>>& fixture_entries()
    {
        static const std::map<int, std::vector<std::string>> entries = {
            {1, {"apples, 3", "apricots, 12-14"}},
            {2, {"bananas, 7"}},
            {4, {"fruit, 1, 9"}},
            {7, {"melons, 40"}},
        };
        return entries;
    }

    static std::string program() { return std::string(VELDOR_BIN_DIR) + "/vd9util.vdc"; }

    std::string index() const { return folder / "book"; }

    // Runs vd9util on the index as the launcher starts it, with `arguments` after -N; its exit
    // status.
    int run_on_index(const std::string& script, std::vector<std::string> arguments = {})
    {
        arguments.insert(arguments.begin(), "-N" + index());
        return run_in_folder(program(), script, arguments);
    }

    // The index's batch files 1 to 11 with `batches`, written with `record_size`, its
    // definition file and its hand-over file with `status`, both with that record length,
    // `allow_sort` and the test's own hand-over settings.
    void make_index(std::int16_t allow_sort = 1,
                    const std::map<int, std::vector<std::string>>& batches = fixture_entries(),
                    std::int16_t status = 10)
    {
        for (const auto& [batch, bytes] : index_batch_bytes(batches, record_size))
            folder.write(batch_name(batch), bytes);
        reset_library_state();
        RECSIZE = record_size;
        ALLOW_SORT = allow_sort;
        INDEX_DESCRIPTION = "Fruit for the utility tests";
        default_dir = folder.path().string();
        handover_settings();
        write_index_definition(index() + ".vd9");
        EXPECT_EQ(write_handover_file(index(), status), 0);
        reset_library_state();
    }

    std::string batch_name(int batch) const
    {
        return std::filesystem::path(batch_file_name(index(), batch)).filename().string();
    }

    // Every file of the test's folder but the script, its position and the screen dump, by
    // name.
    std::map<std::string, std::string> index_files() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            const std::string name = entry.path().filename().string();
            if (name != "script.txt" && name != "script.txt.pos" && name != "dump.txt")
                files[name] = folder.read(name);
        }
        return files;
    }

    // Settings of the editing program a test hands over besides the fixture's own.
    virtual void handover_settings() {}

    // The record length make_index writes the index with.
    std::int16_t record_size = 100;

    // The screen dumped under `label` ("exit" for the last one).
    std::string screen(const std::string& label) const
    {
        return dumped_screen(folder.read("dump.txt"), label);
    }
};

}  // namespace veldor::testing

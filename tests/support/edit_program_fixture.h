#pragma once
// vd9main run headless in a test's folder, as the launcher runs it: key scripts in, screens and
// files out. The program runs in UTC, so that the dates and times its fake clock gives are the
// same on every machine.

#include "headless_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#ifndef VELDOR_BIN_DIR
#error "VELDOR_BIN_DIR names the folder of the built programs"
#endif

namespace veldor::testing {

class EditProgramTest : public HeadlessProgramTest {
protected:
    static std::string program() { return std::string(VELDOR_BIN_DIR) + "/vd9main.vdc"; }

    // Runs vd9main in the test's folder on `script`; its exit status.
    int run(const std::string& script, std::vector<std::string> arguments)
    {
        return run_in_folder(program(), script, arguments);
    }

    std::string index() const { return folder / "book"; }

    // The value of a row of the index's definition file.
    std::string definition_row(const std::string& key)
    {
        std::istringstream lines(folder.read("book.vd9"));
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string first, value;
            if (words >> first >> value && first == key)
                return value;
        }
        return "(no row " + key + ")";
    }

    // A new index of record length 300, made by a first run that leaves with Exit and Save.
    void make_index()
    {
        ASSERT_EQ(run("Enter\nEnter\nQ\nEnter\n", {"-N" + index()}), 1);
        ASSERT_TRUE(std::filesystem::exists(index() + ".vd9"));
    }

    // Every file of the test's folder by name, with its bytes.
    std::map<std::string, std::string> folder_files() const
    {
        std::map<std::string, std::string> all;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            all[entry.path().filename().string()] = folder.read(entry.path().filename().string());
        return all;
    }

    // The screen dumped under `label` ("exit" for the last one).
    std::string screen(const std::string& label) const
    {
        return dumped_screen(folder.read("dump.txt"), label);
    }
};

}  // namespace veldor::testing

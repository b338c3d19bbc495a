#pragma once
// Programs started by a test run headless on a key script in the test's folder
// ("script.txt"), dumping their screens to "dump.txt" there.

#include "platform/process.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace veldor::testing {

// The screen dumped under `label` in the text of a dump file ("exit" for the last one).
inline std::string dumped_screen(const std::string& dump, const std::string& label)
{
    const std::string heading = label == "exit" ? " exit ===\n" : " snapshot " + label + " ===\n";
    const auto at = dump.find(heading);
    if (at == std::string::npos)
        return "(no screen " + label + ")";
    const auto start = at + heading.size();
    const auto end = dump.find("\n=== ", start);
    return dump.substr(start, end == std::string::npos ? end : end - start);
}

// Row `row` of a dumped screen (empty past its last row).
inline std::string dumped_screen_row(const std::string& screen, int row)
{
    std::istringstream lines(screen);
    std::string line;
    for (int i = 0; i <= row; ++i)
        if (!std::getline(lines, line))
            return {};
    return line;
}

class HeadlessProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("VELDOR_CONSOLE_NESTED");
        setenv("VELDOR_CONSOLE", ("script:" + folder / "script.txt").c_str(), 1);
        setenv("VELDOR_SCREEN_DUMP", (folder / "dump.txt").c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("VELDOR_CONSOLE");
        unsetenv("VELDOR_SCREEN_DUMP");
    }

    // Runs `program` in the test's folder on `script`, with that folder as its default folder
    // and `arguments`; its exit status. It runs in UTC, so that the dates and times its fake
    // clock gives are the same on every machine.
    int run_in_folder(const std::string& program, const std::string& script,
                      const std::vector<std::string>& arguments)
    {
        folder.write("script.txt", script);
        std::filesystem::remove(folder / "dump.txt");
        std::filesystem::remove(folder / "script.txt.pos");
        std::vector<std::string> command = {
            "sh", "-c", "cd \"$1\" && shift && TZ=UTC0 exec \"$0\" \"$@\"", program,
            folder.path().string(), "-D" + folder.path().string()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return plat::proc::run_filter(command, {}, nullptr, 20'000);
    }

    TempFolder folder;
};

}  // namespace veldor::testing

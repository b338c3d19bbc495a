#pragma once
// Programs started by a test run headless on a key script in the test's folder
// ("script.txt"), dumping their screens to "dump.txt" there.

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace veldor::testing {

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

    TempFolder folder;
};

}  // namespace veldor::testing

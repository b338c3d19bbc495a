#pragma once
// A console test whose settings files start from the program's start values, with a folder
// for the files written and read.

#include "console_fixture.h"
#include "files/settings_files.h"
#include "temp_folder.h"

#include <string>

namespace veldor::testing {

class SettingsFilesTest : public ConsoleTest {
protected:
    SettingsFilesTest() { reset_settings_files(); }
    ~SettingsFilesTest() override { reset_settings_files(); }

    // `name` in the folder, opened for binary reading.
    plat::fs::File open_file(const std::string& name) const
    {
        return plat::fs::open(folder / name, plat::fs::OpenFlags{});
    }

    TempFolder folder;
};

}  // namespace veldor::testing

#pragma once
// A small index open in a temporary folder (which is also the default folder), as the editing
// program holds it in its main menu, and a way to run the program's parts on scripted keys
// until the program ends or the keys run out.

#include "console/program_exit.h"
#include "help_system_fake.h"
#include "indexdata/entry_store.h"
#include "indexdata/folders.h"
#include "indexdata/program_options.h"
#include "platform/key_layout.h"
#include "platform/memory_device.h"
#include "pool_index_fixture.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace veldor::testing {

class EditSessionTest : public PoolIndexTest {
protected:
    EditSessionTest()
    {
        default_dir = folder.path().string();
        program_dir = default_dir;
        SAVE_INTERVAL = 300;
    }

    void add(std::string_view text)
    {
        EXPECT_EQ(add_entry_to_batch(store_batch(text), text, entry_count), 0) << text;
    }

    // Runs `part`: the exit code when it ended the program, nothing when the keys ran out.
    static std::optional<int> run(const std::function<void()>& part)
    {
        try {
            part();
        } catch (const ProgramExit& exit) {
            return exit.code;
        } catch (const plat::con::ScriptExhausted&) {
        }
        return std::nullopt;
    }

    bool exists(std::string_view name) const
    {
        return std::filesystem::exists(folder.path() / name);
    }

    // The bottom row, where the main menu reports the last action.
    std::string bottom_row() const { return dev.row_text(screen_rows - 1); }

    HelpSystemFake help;
};

}  // namespace veldor::testing

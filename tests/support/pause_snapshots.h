#pragma once
// The screens a scripted run on the in-memory device shows at each pause of its script: the key
// reader's idle hook takes them. Once the script is used up the run ends, as a read past its end
// ends it when no idle hook is set.

#include "console/program_hooks.h"
#include "indexdata/program_options.h"
#include "platform/memory_device.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace veldor::testing {

class PauseSnapshots {
public:
    explicit PauseSnapshots(plat::con::MemoryDevice& dev)
    {
        device() = &dev;
        shots().clear();
        SAVE_INTERVAL = 1;
        idle_autosave = [] {
            if (device()->script_finished())
                throw plat::con::ScriptExhausted("the script is used up");
            if (shots().empty() || shots().back() != device()->text())
                shots().push_back(device()->text());
        };
    }
    ~PauseSnapshots() { idle_autosave = nullptr; }
    PauseSnapshots(const PauseSnapshots&) = delete;
    PauseSnapshots& operator=(const PauseSnapshots&) = delete;

    static std::vector<std::vector<std::string>>& shots()
    {
        static std::vector<std::vector<std::string>> taken;
        return taken;
    }

private:
    static plat::con::MemoryDevice*& device()
    {
        static plat::con::MemoryDevice* watched = nullptr;
        return watched;
    }
};

// Whether a row of a screen contains `text`.
inline bool shows(const std::vector<std::string>& rows, std::string_view text)
{
    return std::any_of(rows.begin(), rows.end(),
                       [&](const std::string& row) { return row.find(text) != std::string::npos; });
}

}  // namespace veldor::testing

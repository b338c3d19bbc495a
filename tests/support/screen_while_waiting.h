#pragma once
// The screen as it was while a program waited for a key: the key reader's idle hook copies it
// the first time it runs after a pause in the script (`dev.idle(...)`), so that boxes which are
// closed again before the program returns can be checked.

#include "console/key_reader.h"
#include "indexdata/program_options.h"
#include "platform/memory_device.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veldor::testing {

class ScreenWhileWaiting {
public:
    explicit ScreenWhileWaiting(plat::con::MemoryDevice& dev)
    {
        watched() = &dev;
        seen().clear();
        SAVE_INTERVAL = 1;
        idle_autosave = [] {
            if (seen().empty()) {
                seen() = watched()->text();
                seen_attrs() = watched()->attrs();
            }
        };
    }
    ~ScreenWhileWaiting()
    {
        idle_autosave = nullptr;
        watched() = nullptr;
    }
    ScreenWhileWaiting(const ScreenWhileWaiting&) = delete;
    ScreenWhileWaiting& operator=(const ScreenWhileWaiting&) = delete;

    // Empty until a pause came.
    const std::vector<std::string>& text() const { return seen(); }
    bool shows(std::string_view part) const
    {
        for (const std::string& row : seen())
            if (row.find(part) != std::string::npos)
                return true;
        return false;
    }
    // The attribute of a cell as it was; 0 until a pause came.
    std::uint16_t attr_at(int col, int row) const
    {
        const auto& rows = seen_attrs();
        if (seen().empty() || static_cast<std::size_t>(row) >= rows.size() ||
            static_cast<std::size_t>(col) >= rows[static_cast<std::size_t>(row)].size())
            return 0;
        return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    }
    // Takes the next copy at the next pause.
    void clear() { seen().clear(); }

private:
    static std::vector<std::string>& seen()
    {
        static std::vector<std::string> rows;
        return rows;
    }
    static std::vector<std::vector<std::uint16_t>>& seen_attrs()
    {
        static std::vector<std::vector<std::uint16_t>> attrs;
        return attrs;
    }
    static plat::con::MemoryDevice*& watched()
    {
        static plat::con::MemoryDevice* device = nullptr;
        return device;
    }
};

}  // namespace veldor::testing

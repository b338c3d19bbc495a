#pragma once
// What the fuzz targets share: one temporary folder per process for the files a target reads
// and writes (removed when the process ends), the check that stops the run when a property
// fails, and reading a file on an in-memory console.

#include "platform/console_device.h"
#include "platform/files.h"
#include "platform/memory_device.h"
#include "temp_folder.h"

#include <cstdlib>
#include <functional>
#include <string>

namespace veldor::fuzz {

inline const testing::TempFolder& scratch_folder()
{
    static const testing::TempFolder once;
    return once;
}

inline void expect(bool property)
{
    if (!property)
        std::abort();
}

// Reads the file `name` with `read`, on an in-memory console with a few keys for any message
// that waits on the way; false when the keys ran out before the reading ended.
inline bool read_with_keys(const std::string& name,
                           const std::function<void(plat::fs::Stream&)>& read)
{
    plat::con::MemoryDevice dev({80, 25});
    plat::con::set_device(&dev);
    for (int i = 0; i < 8; ++i)
        dev.type("x");
    bool finished = true;
    auto stream = plat::fs::fopen(name, "rb");
    try {
        read(stream);
    } catch (const plat::con::ScriptExhausted&) {
        finished = false;
    }
    plat::con::set_device(nullptr);
    return finished;
}

}  // namespace veldor::fuzz

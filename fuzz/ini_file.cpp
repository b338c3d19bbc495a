// veldor.ini from outside: any input is read or refused without a crash. A file that was read
// gives values within their ranges or the values before; written out again and read back, it
// gives the same values.

#include "console/screen.h"
#include "fuzz_support.h"
#include "indexdata/folders.h"
#include "indexdata/ini_file.h"
#include "indexdata/library_state.h"
#include "platform/console_device.h"
#include "platform/memory_device.h"

#include <cstdint>
#include <string>
#include <string_view>

using namespace veldor;

namespace {

struct Values {
    std::int16_t width = 100;
    std::int16_t height = 30;
    std::int16_t page = 850;
    std::int16_t font_size = 0;
    std::string name;
    bool operator==(const Values&) const = default;
};

int read(Values& values)
{
    return read_ini_file(values.width, values.height, values.page, values.font_size, values.name);
}

bool in_range(std::int16_t value, std::int16_t before, int low, int high)
{
    return value == before || (value >= low && value <= high);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto& folder = fuzz::scratch_folder();
    folder.write("veldor.ini", std::string_view(reinterpret_cast<const char*>(data), size));
    plat::con::MemoryDevice dev({200, 100});
    plat::con::set_device(&dev);
    reset_library_state();
    default_dir = folder.path().string();
    Values values;
    int result = 0;
    try {
        result = read(values);
    } catch (const plat::con::ScriptExhausted&) {
        // A file that ends early is reported in a box that waits for a key.
    }
    if (result == 1) {
        const Values start;
        fuzz::expect(in_range(values.width, start.width, 80, INT16_MAX));
        fuzz::expect(in_range(values.height, start.height, 25, INT16_MAX));
        fuzz::expect(in_range(values.page, start.page, 437, INT16_MAX));
        fuzz::expect(in_range(values.font_size, start.font_size, 6, 36));
        // Written from those values and read back, the file gives them again; a name is one
        // line, so one that holds a line end cannot come back whole.
        if (values.name.find_first_of("\r\n\x1a") == std::string::npos &&
            !values.name.starts_with(";") && values.width <= 200 && values.height <= 100) {
            console_resize(values.width, values.height);
            code_page = values.page;
            console_font_size = values.font_size;
            write_ini_file(folder / "veldor.ini", values.name);
            Values again;
            fuzz::expect(read(again) == 1);
            // The size asked for is the setting kept, whatever size the console took.
            fuzz::expect(again.width == values.width && again.height == values.height);
            fuzz::expect(again.page == values.page && again.font_size == values.font_size);
            fuzz::expect(again.name == values.name);
        }
    }
    plat::con::set_device(nullptr);
    return 0;
}

// Console scripts: any bytes must parse or be refused with ScriptError. Whatever parses must
// keep within the bounds and queue, without throwing, exactly the items the parser counted on
// an in-memory console of the script's size.

#include "platform/console_script.h"
#include "platform/memory_device.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace veldor::plat::con;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    Script script;
    try {
        script = parse_script(input);
    } catch (const ScriptError&) {
        return 0;
    }
    const Size screen = script.size.value_or(Size{80, 25});
    if (screen.cols > max_script_extent || screen.rows > max_script_extent)
        std::abort();
    MemoryDevice device(screen);
    // As the programs ask for resizes, so that a resize line brings its record.
    device.set_input_mode(INPUT_WINDOW);
    for (const ScriptLine& line : script.lines) {
        const std::size_t items = script_line_items(line);
        if (items > max_line_items)
            std::abort();
        queue_script_line(device, line);
        if (device.script_items() != items)
            std::abort();
        device.drop_script_items(items);
    }
    return 0;
}

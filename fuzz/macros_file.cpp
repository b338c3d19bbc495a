// Macros files from outside: any input is read without a crash, and afterwards every slot ends
// within its 100 codes and the description holds at most 254 characters and no NUL. What was
// read then writes and reads back to the same slots and description.

#include "console/keyboard_macros.h"
#include "files/macros_file.h"
#include "files/settings_files.h"
#include "fuzz_support.h"
#include "indexdata/library_state.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

using namespace veldor;

namespace {

void reset()
{
    reset_library_state();
    reset_settings_files();
}

void read(const std::string& path)
{
    plat::fs::File file = plat::fs::open(path, plat::fs::OpenFlags{});
    fuzz::expect(file.is_open());
    read_macros_fields(file);
}

// The slot's codes from its terminator on are 0, as a slot read or reset leaves them.
bool ends_clean(const MacroSlot& slot)
{
    const auto end = std::find(slot.begin(), slot.end(), std::uint16_t{0});
    return end != slot.end() && std::all_of(end, slot.end(), [](std::uint16_t c) { return c == 0; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto& folder = fuzz::scratch_folder();
    folder.write("in.macros", std::string_view(reinterpret_cast<const char*>(data), size));
    reset();
    read(folder / "in.macros");
    for (const MacroSlot& slot : macro_table)
        fuzz::expect(ends_clean(slot));
    fuzz::expect(macros_description.size() < MACROS_DESCRIPTION_SIZE &&
                 macros_description.find('\0') == std::string::npos);

    const auto slots = macro_table;
    const std::string description = macros_description;
    {
        plat::fs::Replacement out(folder / "out.macros");
        fuzz::expect(out.file() && write_macros_fields(out.file()) && out.commit());
    }
    reset();
    read(folder / "out.macros");
    fuzz::expect(macro_table == slots && macros_description == description);
    return 0;
}

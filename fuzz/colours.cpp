// Colours files: any input is read whole or refused. A refused file changes nothing; a file
// that was read saves and reads back to the same palettes, assignments and description. The
// previous version's single-palette reader gets the same input and must also refuse it whole.

#include "colours_state.h"
#include "fuzz_support.h"
#include "indexdata/colours.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace veldor;
    using testing::colours_now;
    const testing::TempFolder& folder = fuzz::scratch_folder();
    folder.write("in.co9", std::string_view(reinterpret_cast<const char*>(data), size));

    reset_colours();
    const testing::ColoursState start = colours_now();
    auto in = plat::fs::fopen(folder / "in.co9", "r");
    if (read_colours_file(in) != 0) {
        if (colours_now() != start)
            std::abort();
    } else {
        const testing::ColoursState loaded = colours_now();
        if (write_colours_file(folder / "out.co9") != 0 || colours_now() != loaded)
            std::abort();
        reset_colours();
        auto out = plat::fs::fopen(folder / "out.co9", "r");
        if (read_colours_file(out) != 0 || colours_now() != loaded)
            std::abort();
    }

    reset_colours();
    auto old = plat::fs::fopen(folder / "in.co9", "r");
    if (read_version8_colours(old) != 0 && colours_now() != start)
        std::abort();
    return 0;
}

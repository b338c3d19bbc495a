// User translation files: whatever a file holds, reading it keeps the count within the table,
// every term read within its size, and a stop says why with the line or count behind it.

#include "layout_menus/translation_files.h"

#include "fuzz_support.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace veldor;
    using fuzz::expect;
    fuzz::scratch_folder().write("input.txt",
                                 std::string_view(reinterpret_cast<const char*>(data), size));
    plat::fs::Stream stream = plat::fs::fopen(fuzz::scratch_folder() / "input.txt", "rb");
    static auto terms = std::make_unique<CustomTable>();
    std::int16_t count = -1;
    const TableFileStop stop = read_translation_file(*terms, count, stream);
    expect(count >= 0 && static_cast<std::size_t>(count) <= CUSTOM_ITEMS);
    for (std::int16_t i = 0; i < count; ++i)
        expect((*terms)[static_cast<std::size_t>(i)].size() <= TRANSLATION_TERM_MAX);
    using Reason = TableFileStop::Reason;
    expect(stop.reason != Reason::cannot_interpret);
    expect(stop.reason != Reason::line_too_long || stop.detail.size() > TRANSLATION_TERM_MAX);
    expect(stop.reason != Reason::too_many || static_cast<std::size_t>(count) == CUSTOM_ITEMS);
    return 0;
}

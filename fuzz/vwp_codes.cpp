// Word-processor definitions over arbitrary bytes: the parser shows nothing, gives either the
// code for another header with no codes or the file's count with no more codes than that,
// each of which an entry buffer holds.

#include "indexdata/vwp_codes.h"

#include "fuzz_support.h"
#include "indexdata/file_primitives.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace veldor;
    using fuzz::expect;
    const auto& folder = fuzz::scratch_folder();
    folder.write("codes.vwp", std::string_view(reinterpret_cast<const char*>(data), size));
    plat::fs::File file = plat::fs::open(folder / "codes.vwp", plat::fs::OpenFlags{});
    StringList list;
    const int result = parse_vwp_codes(file, list);
    expect(file.is_open());
    if (result == VWP_INCOMPATIBLE) {
        expect(list.items.empty());
        return 0;
    }
    expect(result >= 0 && list.items.size() <= static_cast<std::size_t>(result));
    for (const std::string& code : list.items)
        expect(code.size() <= static_cast<std::size_t>(ENTRY_BUFFER_SIZE - 2));
    return 0;
}

// A layout file from outside, in any of its forms: whatever it holds, the loaded layout stays
// within its limits, and the layout saved from it loads back to the same file.

#include "layout_checks.h"
#include "options/layout_file.h"
#include "options/layout_options.h"

#include <cstdint>
#include <string>
#include <string_view>

using namespace veldor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    reset_layout_options();
    load_layout_bytes(std::string_view(reinterpret_cast<const char*>(data), size));
    fuzz::expect_layout_within_limits();
    const std::string saved = layout_file_bytes();
    load_layout_bytes(saved);
    fuzz::expect(layout_file_bytes() == saved);
    return 0;
}

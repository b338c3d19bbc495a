// A quick setup file from outside: whatever it holds, the layout stays within its limits, and
// the quick setup file saved from it loads back to the same text.

#include "layout_checks.h"
#include "options/layout_options.h"
#include "options/quick_setup_file.h"

#include <cstdint>
#include <string>
#include <string_view>

using namespace veldor;

namespace {

void load(const std::string& path)
{
    plat::fs::Stream stream = plat::fs::fopen(path, "rb");
    fuzz::expect(stream.is_open());
    load_qsu_file(stream);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzz::scratch_folder() / "input.qsu";
    fuzz::scratch_folder().write("input.qsu",
                                 std::string_view(reinterpret_cast<const char*>(data), size));
    reset_layout_options();
    load(path);
    fuzz::expect_layout_within_limits();
    const std::string text = quick_setup_text();
    fuzz::expect(save_qsu_file(path) == 0);
    load(path);
    fuzz::expect(quick_setup_text() == text);
    return 0;
}

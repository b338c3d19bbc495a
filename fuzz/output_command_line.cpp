// vd9print's command line from outside (arguments separated by NUL bytes): whatever it holds,
// every path stays within its length and the entry buffer's request is never negative.

#include "fuzz_support.h"
#include "start/output_command_line.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace veldor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string_view> arguments = fuzz::split_arguments(input);
    using fuzz::expect;
    const OutputCommandLine line = read_output_command_line(arguments);
    expect(line.index_path.size() <= SWITCH_PATH_MAX);
    for (const auto* folder : {&line.default_dir, &line.program_dir})
        expect(!*folder || (*folder)->size() <= SWITCH_PATH_MAX);
    expect(line.entry_buffer_request >= 0 && line.entry_buffer_request % 1000 == 0);
    expect(entry_buffer_request_of(input) >= 0);
    return 0;
}

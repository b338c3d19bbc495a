// vd9start's command line from outside (arguments separated by NUL bytes): whatever it holds,
// the argument list stays within its bounds, the index name within its length, and every entry
// reaches a component exactly as it stands, after the process start has joined the quoted
// vector with blanks and split it again.

#include "command_line.h"
#include "fuzz_support.h"

#include "platform/process.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace veldor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string_view> arguments = fuzz::split_arguments(input);
    LauncherState state;
    const LauncherCommandLine command_line = read_command_line(arguments, state);
    using fuzz::expect;
    expect(command_line.index_name.size() <= INDEX_NAME_MAX);
    const std::vector<std::string>& entries = state.arguments.entries();
    expect(entries.size() <= ComponentArguments::MAX_ENTRIES);
    for (const std::string& entry : entries)
        expect(entry.size() <= ComponentArguments::MAX_ARGUMENT);

    const std::vector<std::string> vector =
        state.arguments.for_start("/opt/my veldor/vd9main.vdc", Receiver::editing_program);
    std::string joined;
    for (const std::string& part : vector)
        joined += part + ' ';
    const std::vector<std::string> split = plat::proc::split_command_line(joined);
    expect(split.size() == entries.size() + 1 && split[0] == "/opt/my veldor/vd9main.vdc");
    for (std::size_t k = 0; k < entries.size(); ++k)
        expect(split[k + 1] == entries[k]);
    return 0;
}

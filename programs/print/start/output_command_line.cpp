/*
 * Turns the print program's arguments into its settings. The shared component reader fills the
 * common fields, a callback takes the two quick-file letters, and the number it leaves is scaled
 * to bytes last.
 */
#include "start/output_command_line.h"

#include <algorithm>

namespace veldor {

namespace {

// -M's number in bytes; a negative number asks for the default, as 0 does.
std::int64_t entry_buffer_request_of_number(std::int64_t number)
{
    // The clamp comes before the scaling: -5 gives 0, and 50 gives 50000.
    return std::max<std::int64_t>(number, 0) * 1000;
}

}  // namespace

std::int64_t entry_buffer_request_of(std::string_view text)
{
    return entry_buffer_request_of_number(switch_number(text));
}

OutputCommandLine read_output_command_line(const std::vector<std::string_view>& arguments)
{
    OutputCommandLine line;
    read_component_switches(arguments, line, [&line](char letter, std::string_view) {
        switch (letter) {
        case 'R':
            line.quick_rtf = true;
            break;
        case 'T':
            line.quick_text = true;
            break;
        default:
            break;
        }
    });
    line.entry_buffer_request = entry_buffer_request_of_number(line.memory_number);
    return line;
}

}  // namespace veldor

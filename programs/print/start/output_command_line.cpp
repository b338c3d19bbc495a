#include "start/output_command_line.h"

#include <algorithm>
#include <cctype>

namespace veldor {

namespace {

// Far beyond any memory, and far from overflowing when multiplied by 1000.
constexpr std::int64_t REQUEST_DIGITS_LIMIT = std::int64_t{1} << 40;

}  // namespace

std::int64_t entry_buffer_request_of(std::string_view text)
{
    std::int64_t number = 0;
    for (std::size_t i = 0; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        number = std::min(number * 10 + (text[i] - '0'), REQUEST_DIGITS_LIMIT);
    return number * 1000;
}

OutputCommandLine read_output_command_line(const std::vector<std::string_view>& arguments)
{
    OutputCommandLine line;
    for_each_switch(arguments, [&line](char letter, std::string_view value) {
        switch (letter) {
        case 'C':
            // One character less '0', as given; the hand-over file sets the country again.
            if (!value.empty())
                line.country_code = static_cast<unsigned char>(value.front()) - '0';
            break;
        case 'D':
            line.default_dir = switch_path(value);
            break;
        case 'M':
            line.entry_buffer_request = entry_buffer_request_of(value);
            break;
        case 'N':
            line.index_path = switch_path(value);
            break;
        case 'P':
            line.program_dir = switch_path(value);
            break;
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
    return line;
}

}  // namespace veldor

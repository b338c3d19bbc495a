/*
 * Turns the arguments into switches and works out how large a memory block to ask for.
 */
#include "start/page_order_command_line.h"

#include "sort/sort_pool.h"

#include <algorithm>

namespace veldor {

namespace {

// Without -M and without knowing the machine's memory.
constexpr std::int64_t UNKNOWN_MACHINE_BLOCK = 64'000'000;

}  // namespace

PageOrderCommandLine read_page_order_command_line(const std::vector<std::string_view>& arguments)
{
    PageOrderCommandLine line;
    // The shared reader fills the common fields of line itself and hands letters to this callback,
    // which ignores those it does not know.
    read_component_switches(arguments, line, [&line](char letter, std::string_view) {
        switch (letter) {
        case 'B':
            line.at_once = true;
            break;
        case 'T':
            line.text_file = true;
            break;
        case 'L':
            line.l_switch = true;
            break;
        default:
            break;
        }
    });
    return line;
}

std::int64_t page_sort_block_size(std::int64_t budget, std::int64_t physical)
{
    // A budget wins over the machine's size: 0 with 2 GB gives 1 GB, and 0 with 0 gives
    // 64,000,000.
    std::int64_t size = budget > 0 ? budget : physical > 0 ? physical / 2 : UNKNOWN_MACHINE_BLOCK;
    if (physical > 0)
        size = std::min(size, physical);
    return std::min<std::int64_t>(size, PAGE_POOL_LARGEST);
}

}  // namespace veldor

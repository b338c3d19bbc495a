#pragma once
// vd9pgno's command line: the switches every component takes, and its own -B, -T, -F and -L.

#include "console/component_switches.h"

#include <string_view>
#include <vector>

namespace veldor {

struct PageOrderCommandLine : ComponentSwitches {
    bool at_once = false;    // -B: the page-order index without the option screens
    bool text_file = false;  // -T: straight to the text-file screen
    // -L clears the hand-over file's -L flag, which reading the hand-over file sets again;
    // -F clears a flag nothing reads. Both are taken and have no effect.
    bool l_switch = false;
};

// Reads the arguments after the program's name; other letters are left out.
PageOrderCommandLine read_page_order_command_line(const std::vector<std::string_view>& arguments);

// The memory block's size for -M's `budget` bytes (0 when not given) on a machine of
// `physical` bytes (0 when unknown): the budget, or half the machine; never beyond the
// machine nor beyond what the pool's 32-bit offsets reach.
std::int64_t page_sort_block_size(std::int64_t budget, std::int64_t physical);

}  // namespace veldor

#pragma once
// vd9print's command line: the folders, the index, the entry buffer's size and the quick-file
// switches the launcher passes.

#include "console/component_switches.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

// The country code of -C is replaced by the hand-over file's; the index path of -N comes
// without extension.
struct OutputCommandLine : ComponentSwitches {
    std::int64_t entry_buffer_request = 0;  // -M x 1000; 0 for the default
    bool quick_rtf = false;                 // -R
    bool quick_text = false;                // -T
};

// Reads the arguments after the program's name. An argument beginning with "-" is a switch
// whose letter is taken in upper case and whose value is the rest of the argument; the others,
// and unknown letters, are left out. A later switch of a letter overrides an earlier one.
OutputCommandLine read_output_command_line(const std::vector<std::string_view>& arguments);

// The -M value in bytes: the leading decimal number times 1000; 0 when the text starts with no
// number or with a negative one. Large numbers stop growing well past any machine's memory.
std::int64_t entry_buffer_request_of(std::string_view text);

}  // namespace veldor

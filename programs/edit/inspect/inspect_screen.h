#pragma once
// The inspect screen: the index as a numbered list above a command line. What is typed at the
// "Ready ==>" prompt and the key that ends it decide the command: paging, going to an entry by
// its heading, searching, editing a listed entry by its number, adding entries under the list,
// listing a group.

#include <cstdint>
#include <string_view>

namespace veldor {

// Runs the screen from entry 1 (`add_on_edit` 1: straight into adding under the list). The
// new entry count. A full disk ends the visit with its code in start_mode.
std::int32_t inspect_entries(std::int32_t count, std::string_view index, int add_on_edit);

}  // namespace veldor

#pragma once
// Choosing a drive. There is one drive, the root of the file system, so nothing is asked.

#include <string_view>

namespace veldor {

// The chosen drive: always the root, '/'. The prompt, help page and place are those the
// question would be asked with.
int choose_drive(std::string_view prompt, std::string_view help_page, int column, int row);

}  // namespace veldor

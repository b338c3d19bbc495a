#pragma once
// The keyword list of the open index.

#include <string_view>

namespace veldor {

// Writes the keyword list as an HTML page; 0, or -1 when it could not be written.
int keyword_list_html(std::string_view path);

}  // namespace veldor

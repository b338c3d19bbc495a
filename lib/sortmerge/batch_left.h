#pragma once
// The line that names a batch a sort or a merge left as it was, and why: "Error reading file
// therefore batch 3 left unmerged".

#include <string>
#include <string_view>

namespace veldor {

// `message` is the code of the cause in the message table; `left` says what the batch was not
// ("unsorted", "unmerged").
std::string batch_left_line(int message, int batch, std::string_view left);

}  // namespace veldor

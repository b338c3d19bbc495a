#pragma once
// The last steps of every way the editing program ends: the list file and the message printer
// closed with the stopping time, the histories, word lists and definition written beside the
// index, the unicode table handed to the other programs, then the exit.

#include <string_view>

namespace veldor {

[[noreturn]] void finish_session(std::string_view index_path, int exit_code);

}  // namespace veldor

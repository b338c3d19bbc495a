#pragma once
// What the backup-file tools share at start and at the end: their option files looked up in
// the current folder and then beside the program, their own colours when there is none, the
// program folder that holds the help pages, the console fitted to the screen, and the way out
// with the tool's exit code. Each tool's main runs it in the program frame
// (console/program_frame.h).

#include "platform/files.h"

#include <initializer_list>
#include <string_view>

namespace veldor {

// The named file opened for binary reading with others kept out, from the current folder or
// else from the running program's folder; a closed file when neither opens.
plat::fs::File open_in_program_dir(std::string_view name);

// Console set-up in the tools' build and the running program's folder as the program folder;
// then the first of `option_files` found is read ("Loading defaults" is shown) or, when none
// is, the tools' own colours are used; then the console is fitted to the screen.
void start_tool(std::initializer_list<std::string_view> option_files);

// Ends the tool with `code`; code 1 (a completed run) first shows "Press any key ==> " on row
// 8 in the prompt colour and waits for a key.
[[noreturn]] void tool_exit(int code);

}  // namespace veldor

#pragma once
// vd9start's command line: options for the components, the index name, and what it does not
// recognise.

#include "launcher_state.h"

#include <string>
#include <string_view>
#include <vector>

namespace veldor {

struct LauncherCommandLine {
    // The words that are not options, joined with blanks; empty when none was given.
    std::string index_name;
    std::vector<std::string> unrecognised;
};

// The longest index name: a path without extension.
inline constexpr std::size_t INDEX_NAME_MAX = 253;
// The longest memory argument (-M and its digits).
inline constexpr std::size_t MEMORY_ARGUMENT_MAX = 31;

// Reads the arguments after the program's name. -B, -C, -E and -M (any case) go into the
// state's argument list as typed; -D with an existing folder as "-D" and the folder, which
// becomes default_dir; -I sets show_information. Any other option, an option that does not fit
// the list, and a name word that would make the name too long are unrecognised.
LauncherCommandLine read_command_line(const std::vector<std::string_view>& arguments,
                                      LauncherState& state);

// A folder as typed: enclosing double quotes and a trailing '/' (not the root's) removed.
void trim_folder(std::string& folder);

// When there are unrecognised arguments: lists them in a window and waits for a key.
void show_unrecognised_arguments(const std::vector<std::string>& unrecognised);

}  // namespace veldor

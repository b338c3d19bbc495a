#pragma once
// vd9util's command line: the folders and the index the launcher passes, the backup file every
// import of the run loads, and the switch of a single job.

#include "console/component_switches.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

// The single jobs, in the order in which the first one given wins.
enum class UtilJob { none, read_backup, export_file, import_file, alphabetical_order };

// Of the switches every component takes, -D, -P and -N (without extension) are used; -C and
// -M mean nothing here.
struct UtilCommandLine : ComponentSwitches {
    std::optional<std::string> k_file;  // -K: loaded by every import without asking
    bool read_backup = false;                // -R
    bool export_file = false;                // -E
    bool import_file = false;                // -I
    bool alphabetical_order = false;         // -A

    // The job that runs: the first of -R, -E, -I, -A given, whatever their order on the line.
    UtilJob job() const;
};

// Reads the arguments after the program's name; unknown letters are left out.
UtilCommandLine read_util_command_line(const std::vector<std::string_view>& arguments);

}  // namespace veldor

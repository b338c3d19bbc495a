#pragma once
// vd9util's command line: the folders and the index the launcher passes, the backup file every
// import of the run loads, and the switch of a single job.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

// The single jobs, in the order in which the first one given wins.
enum class UtilJob { none, read_backup, export_file, import_file, alphabetical_order };

struct UtilCommandLine {
    std::optional<std::string> default_dir;  // -D
    std::optional<std::string> program_dir;  // -P
    std::string index_path;                  // -N, without extension
    std::optional<std::string> k_file;       // -K: loaded by every import without asking
    bool read_backup = false;                // -R
    bool export_file = false;                // -E
    bool import_file = false;                // -I
    bool alphabetical_order = false;         // -A

    // The job that runs: the first of -R, -E, -I, -A given, whatever their order on the line.
    UtilJob job() const;
};

// Reads the arguments after the program's name. An argument beginning with "-" is a switch
// whose letter is taken in upper case and whose value is the rest of the argument; the others,
// and unknown letters (-M among them), are left out.
UtilCommandLine read_util_command_line(const std::vector<std::string_view>& arguments);

}  // namespace veldor

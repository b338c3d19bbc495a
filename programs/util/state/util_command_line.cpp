/*
 * Turns the arguments into a UtilCommandLine and settles which single job runs. Reading just sets
 * a flag for each job switch; job() ranks them afterwards, so their order on the line does not
 * matter.
 */
#include "state/util_command_line.h"

#include "console/component_switches.h"

namespace veldor {

UtilJob UtilCommandLine::job() const
{
    if (read_backup)
        return UtilJob::read_backup;
    if (export_file)
        return UtilJob::export_file;
    if (import_file)
        return UtilJob::import_file;
    if (alphabetical_order)
        return UtilJob::alphabetical_order;
    return UtilJob::none;
}

UtilCommandLine read_util_command_line(const std::vector<std::string_view>& arguments)
{
    UtilCommandLine line;
    // The shared reader fills the folders and index in line, and the lambda adds this program's
    // own letters. A second -K replaces the first.
    read_component_switches(arguments, line, [&line](char letter, std::string_view value) {
        switch (letter) {
        case 'A':
            line.alphabetical_order = true;
            break;
        case 'E':
            line.export_file = true;
            break;
        case 'I':
            line.import_file = true;
            break;
        case 'K':
            line.k_file = switch_path(value);
            break;
        case 'R':
            line.read_backup = true;
            break;
        default:
            break;
        }
    });
    return line;
}

}  // namespace veldor

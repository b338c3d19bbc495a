#pragma once
// The argument list the launcher hands to every component it starts: the command-line options,
// the default and program folders, the "-A" switches of the startup options, and per index its
// name, memory and backup entries. After an index is closed the list goes back to its start-up
// part, so that the next index gets the folders and options again with entries of its own.

#include "console/resolve_path.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

// Who a start is for. The editing program takes -A, -B and -E as settings; the utility and
// page-order programs read them as jobs to run, so only the editing program gets them.
enum class Receiver { editing_program, other_component };

class ComponentArguments {
public:
    // Entries after the component's own path.
    static constexpr std::size_t MAX_ENTRIES = 98;
    // Kept free of command-line options: the folders, the index's entries and a few "-A".
    static constexpr std::size_t LAUNCHER_ENTRIES = 10;
    // The longest single argument: an option letter and the longest path the programs hold.
    static constexpr std::size_t MAX_ARGUMENT = 2 + RESOLVED_PATH_MAX;

    // Appends an entry; false (nothing appended) when the list is full or the argument too long.
    bool append(std::string_view argument);
    // As append, for an option of the command line: the launcher's own entries keep their room.
    bool append_option(std::string_view argument);
    // Removes the last entry, which must equal `argument`; false when it does not.
    bool remove_last(std::string_view argument);
    // The entries so far are the start-up part that every index gets.
    void mark_start_up_part() { start_up_count_ = entries_.size(); }
    // Back to the start-up part.
    void cut_to_start_up_part() { entries_.resize(start_up_count_); }

    const std::vector<std::string>& entries() const { return entries_; }
    // How many entries equal `argument`.
    std::size_t count(std::string_view argument) const;

    // The argument vector of one start: the component's path, the entries meant for
    // `receiver`, then `extra` (a one-start switch, none when empty). Entries naming a folder or
    // file (-D, -K, -N, -P) are quoted, so that the process start, which joins and splits the
    // vector again, keeps a path with blanks whole.
    std::vector<std::string> for_start(std::string_view component_path, Receiver receiver,
                                       std::string_view extra = {}) const;

private:
    std::vector<std::string> entries_;
    std::size_t start_up_count_ = 0;
};

// Removes every leading and trailing character of `text` that is in `set`.
void trim_chars(std::string& text, std::string_view set);

}  // namespace veldor

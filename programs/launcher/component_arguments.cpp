/*
 * Keeps the launcher's argument list within its bounds and builds from it the vector for each
 * start. Entries are stored unquoted; filtering by receiver and quoting happen in for_start on a
 * copy, so one list serves every component.
 */
#include "component_arguments.h"

#include "platform/process.h"

#include <algorithm>
#include <cctype>

namespace veldor {

namespace {

// Case matters here, unlike in is_editing_setting: "-D/d" is quoted for its letter, "-d/d" would
// be only for a blank, tab or quote in it.
bool names_a_path(std::string_view entry)
{
    if (entry.size() < 2 || entry.front() == '"')
        return false;
    const char letter = entry[1];
    return letter == 'D' || letter == 'K' || letter == 'N' || letter == 'P';
}

bool is_editing_setting(std::string_view entry)
{
    if (entry.size() < 2 || entry.front() != '-')
        return false;
    const int letter = std::toupper(static_cast<unsigned char>(entry[1]));
    return letter == 'A' || letter == 'B' || letter == 'E';
}

// An option typed with a blank or a quote in it would fall apart when the vector is joined
// and split again.
bool needs_quotes(std::string_view entry)
{
    return names_a_path(entry) || entry.find_first_of(" \t\"") != std::string_view::npos;
}

}  // namespace

bool ComponentArguments::append(std::string_view argument)
{
    if (entries_.size() >= MAX_ENTRIES || argument.size() > MAX_ARGUMENT)
        return false;
    entries_.emplace_back(argument);
    return true;
}

bool ComponentArguments::append_option(std::string_view argument)
{
    // The limit is 98 - 10 = 88 entries of whatever origin, so entries the launcher has already
    // added count against it.
    return entries_.size() < MAX_ENTRIES - LAUNCHER_ENTRIES && append(argument);
}

bool ComponentArguments::remove_last(std::string_view argument)
{
    if (entries_.empty() || entries_.back() != argument)
        return false;
    entries_.pop_back();
    // Keeps the start-up count within the list; otherwise cut_to_start_up_part would grow it again
    // with empty entries.
    start_up_count_ = std::min(start_up_count_, entries_.size());
    return true;
}

std::size_t ComponentArguments::count(std::string_view argument) const
{
    return static_cast<std::size_t>(std::count(entries_.begin(), entries_.end(), argument));
}

std::vector<std::string> ComponentArguments::for_start(std::string_view component_path,
                                                       Receiver receiver,
                                                       std::string_view extra) const
{
    std::vector<std::string> vector;
    vector.reserve(entries_.size() + 2);
    vector.push_back(plat::proc::quote_argument(component_path));
    for (const std::string& entry : entries_) {
        if (receiver != Receiver::editing_program && is_editing_setting(entry))
            continue;
        vector.push_back(needs_quotes(entry) ? plat::proc::quote_argument(entry) : entry);
    }
    // Added after the filter and without quoting: "-E" reaches the utility program here although a
    // listed "-E" is held back.
    if (!extra.empty())
        vector.emplace_back(extra);
    return vector;
}

void trim_chars(std::string& text, std::string_view set)
{
    const std::size_t first = text.find_first_not_of(set);
    // Text that is empty or wholly in the set ends here, so the search from the back is sure to
    // find a character.
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    const std::size_t last = text.find_last_not_of(set);
    text = text.substr(first, last - first + 1);
}

}  // namespace veldor

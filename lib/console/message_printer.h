#pragma once
// The printer that list-file lines and long jobs' messages go to while listing on the printer
// is switched on.

#include <string_view>

namespace veldor {

inline bool list_on_printer = false;
// Prints text on the message printer. Set by start-up while the printer exists (it is created
// when listing on the printer is on); null while there is none.
inline void (*message_printer)(std::string_view text) = nullptr;

inline void reset_message_printer()
{
    list_on_printer = false;
    message_printer = nullptr;
}

// Ends the printer's current document, so that what was printed so far comes out, and starts
// a new one.
void restart_message_printer();

}  // namespace veldor

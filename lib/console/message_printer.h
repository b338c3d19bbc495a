#pragma once
// The printer that list-file lines and long jobs' messages go to while listing on the printer
// is switched on.

#include "console/nt_printer.h"

#include <memory>

namespace veldor {

inline bool list_on_printer = false;
inline std::unique_ptr<NTPrinter> message_printer;

inline void reset_message_printer()
{
    list_on_printer = false;
    message_printer.reset();
}

// Deletes the message printer, ending its document so that what was printed so far comes
// out, and creates a new one at 10 characters and 6 lines an inch.
void restart_message_printer();

}  // namespace veldor

#pragma once
// The printer that list-file lines and long jobs' messages go to while listing on the printer
// is switched on.

#include "console/nt_printer.h"

#include <cstdint>
#include <memory>

namespace veldor {

inline bool list_on_printer = false;
inline std::unique_ptr<NTPrinter> message_printer;
// The pitch of the message printer for listing; option files of earlier versions set it.
inline std::int16_t list_printer_chars_per_inch = 12;
inline std::int16_t list_printer_lines_per_inch = 6;

inline void reset_message_printer()
{
    list_on_printer = false;
    message_printer.reset();
    list_printer_chars_per_inch = 12;
    list_printer_lines_per_inch = 6;
}

// Deletes the message printer, ending its document so that what was printed so far comes
// out, and creates a new one at 10 characters and 6 lines an inch.
void restart_message_printer();

}  // namespace veldor

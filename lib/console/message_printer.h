#pragma once
// The printer that list-file lines and long jobs' messages go to while listing on the printer
// is switched on.

namespace veldor {

inline bool list_on_printer = false;

inline void reset_message_printer() { list_on_printer = false; }

// Ends the printer's current document, so that what was printed so far comes out, and starts
// a new one.
void restart_message_printer();

}  // namespace veldor

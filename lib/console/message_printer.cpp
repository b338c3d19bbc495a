/*
 * Replaces the shared message printer, letting the old one finish first.
 */
#include "console/message_printer.h"

namespace veldor {

void restart_message_printer()
{
    message_printer.reset();
    message_printer = ntprinter_create_with_font(make_pitch(10, 6), 3, 0, PROGRAM_PRINTER_FACE);
}

}  // namespace veldor

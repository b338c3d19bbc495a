#include "console/message_printer.h"

namespace veldor {

// Printing comes with the printer class; until then there is no document to end.
void restart_message_printer() {}

}  // namespace veldor

// Placeholder bodies; the Add only screen replaces them.
#include "add_screen.h"

#include "console/error_display.h"
#include "indexdata/message_codes.h"

namespace veldor {

void add_entries_screen() { show_error(MSG_OPTION_NOT_READY, ERROR_BOX); }
void append_to_batch(int, std::string_view) {}

}  // namespace veldor

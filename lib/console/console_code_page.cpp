/*
 * Compares with the two accepted numbers; 1252 or 0 gives false.
 */
#include "console/console_code_page.h"

namespace veldor {

bool is_console_code_page(int page) { return page == 437 || page == 850; }

}  // namespace veldor

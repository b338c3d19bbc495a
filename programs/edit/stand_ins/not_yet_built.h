#pragma once
// Screens of the main menu that are not built yet. Each says so with MSG_OPTION_NOT_READY and
// changes nothing.

#include "platform/files.h"

#include <cstdint>

namespace veldor {

void authority_table_options_menu();

}  // namespace veldor

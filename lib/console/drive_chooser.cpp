/*
 * Returns the root drive whatever the arguments, without waiting for input.
 */
#include "console/drive_chooser.h"

#include "platform/files.h"

namespace veldor {

int choose_drive(std::string_view, std::string_view, int, int) { return plat::fs::root_drive; }

}  // namespace veldor

// Stand-ins for the screens and jobs still to be built; see the header.
#include "stand_ins/not_yet_built.h"

#include "console/error_display.h"
#include "indexdata/message_codes.h"

namespace veldor {

namespace {

void not_ready() { show_error(MSG_OPTION_NOT_READY, ERROR_BOX); }

}  // namespace

void authority_table_options_menu() { not_ready(); }

}  // namespace veldor

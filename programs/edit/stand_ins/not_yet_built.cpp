// Stand-ins for the screens and jobs still to be built; see the header.
#include "stand_ins/not_yet_built.h"

#include "console/error_display.h"
#include "indexdata/message_codes.h"

namespace veldor {

namespace {

void not_ready() { show_error(MSG_OPTION_NOT_READY, ERROR_BOX); }

}  // namespace

std::int32_t inspect_entries(std::int32_t count, std::string_view, int)
{
    not_ready();
    return count;
}

void authority_table_options_menu() { not_ready(); }

void tag_bad_cross_references(std::int32_t) {}


std::int32_t commit_edited_entry(std::string&, std::string_view, std::int32_t&, int&, int&, int&,
                                 int&)
{
    return -1;
}

void check_new_cross_references(int, std::int32_t, std::int32_t) {}
int group_member_test(std::int32_t, std::string&) { return 2; }

}  // namespace veldor

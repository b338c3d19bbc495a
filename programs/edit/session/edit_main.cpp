#include "session/edit_main.h"

#include "leave/leave_index.h"
#include "menu/main_menu.h"
#include "start/startup.h"
#include "xref/xref_check.h"
#include "xref/xref_records.h"

#include "console/program_hooks.h"
#include "indexdata/index_definition.h"
#include "indexdata/sort_letter.h"

namespace veldor {

void install_edit_hooks()
{
    idle_autosave = autosave_when_idle;
    leave_index_for_font = [](int exit_code) { leave_index(exit_code, 0, index_path); };
    record_cross_references = xref::record_cross_references;
    run_cross_reference_check = xref::run_cross_reference_check;
    // Here a lone '?' is a query entry like any other, filed with the queries.
    lone_query_has_batch = true;
}

void index_main(const std::vector<std::string_view>& arguments)
{
    main_menu_loop(start_index_session(arguments));
}

}  // namespace veldor

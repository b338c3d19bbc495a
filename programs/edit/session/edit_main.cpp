#include "session/edit_main.h"

#include "leave/leave_index.h"
#include "menu/main_menu.h"
#include "start/startup.h"
#include "xref/xref_check.h"
#include "xref/xref_records.h"

#include "console/program_exit.h"
#include "console/program_hooks.h"
#include "indexdata/index_definition.h"
#include "indexdata/launcher_codes.h"
#include "indexdata/sort_letter.h"
#include "platform/console_device.h"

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
    const bool regenerate_authority_table = start_index_session(arguments);
    try {
        main_menu_loop(regenerate_authority_table);
    } catch (const plat::con::TerminalGone&) {
        // The user has gone (the terminal closed, the connection lost): the index is left as
        // Exit and Save leaves it, the screens that held entries having stored them on the way.
        leave_index(EXIT_END_SESSION, 0, index_path);
        // The save failed; the batch files are whole, old or new.
        program_exit(EXIT_END_SESSION);
    }
}

}  // namespace veldor

/*
 * Starts the utilities program and hands control to one job or to the menu. The command line is
 * applied first, because the files read afterwards are found through its folders and index path;
 * the console is then set up before anything is reported on it. The hand-over status has to be
 * stored before a job or the menu runs, since util_exit compares it on the way out. Neither path
 * returns to the caller.
 */
#include "start/util_main.h"

#include "export/export_menu.h"
#include "importing/import_menu.h"
#include "restore/restore_alphabetical_order.h"
#include "start/util_menu.h"
#include "state/util_command_line.h"
#include "state/util_state.h"

#include "console/component_switches.h"
#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/program_exit.h"
#include "console/screen.h"
#include "indexdata/code_pairs.h"
#include "indexdata/colours.h"
#include "indexdata/console_font.h"
#include "indexdata/default_folder_hold.h"
#include "indexdata/folders.h"
#include "indexdata/handover_file.h"
#include "indexdata/ini_file.h"
#include "indexdata/index_definition.h"
#include "indexdata/keyboard_chars.h"
#include "indexdata/launcher_codes.h"
#include "indexdata/load_correction.h"
#include "indexdata/message_codes.h"
#include "indexdata/page_ref_record.h"
#include "indexdata/program_options.h"
#include "indexdata/program_title.h"
#include "indexdata/unicode_table.h"
#include "indexdata/word_list_files.h"
#include "indexdata/word_lists.h"

#include <new>
#include <string>
#include <vector>

namespace veldor {

namespace {

void apply_command_line(const UtilCommandLine& line)
{
    apply_component_folders(line);
    util_k_file = line.k_file;
}

// False when there is no memory for it; the program says so once the console is up.
bool allocate_page_ref_pool()
{
    // The failure is turned into a result because the console is not yet initialised here;
    // util_main prints the message later.
    try {
        util_page_ref_area.assign(UTIL_PAGE_REF_POOL_SIZE, '\0');
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Set after the assignment, when the area has its full size.
    page_ref_pool_set(util_page_ref_area);
    return true;
}

void load_default_colours()
{
    // When the file cannot be opened, the colours already in force stay.
    if (plat::fs::Stream stream = open_config_text("default9.co9"))
        load_colours(stream);
}

// An index's missing lists are no error; a list that cannot be read is reported and start-up
// goes on.
void load_index_word_lists()
{
    // Both lists are created before either is loaded, and the flag is set straight after, so that
    // util_exit destroys them even when a load fails.
    keyword_list_create(keyword_table, KEYWORD_LIST_KEYWORDS);
    code_pairs_create(pair_table);
    util_lists_created = true;
    if (keyword_list_load(keyword_table, index_path + ".kwd") != 0)
        show_error(MSG_CANT_LOAD_KEYWORDS, ERROR_HELP_BOX);
    if (code_pairs_load(pair_table, index_path + ".pairs") != 0)
        show_error(MSG_CANT_LOAD_PAIR_LIST, ERROR_HELP_BOX);
}

// "C:\books" gives 67, the code of C, which util_drive_number turns into 3. Two leading
// backslashes mean a network path, and an empty path gives 0. The cast keeps characters above 127
// from becoming negative.
int drive_of(std::string_view path)
{
    if (path.starts_with("\\\\"))
        return UTIL_NETWORK_DRIVE;
    return path.empty() ? 0 : static_cast<unsigned char>(path.front());
}

// The single job of a switch, then back to the index.
[[noreturn]] void run_job(UtilJob job)
{
    switch (job) {
    case UtilJob::export_file:
        export_menu();
        break;
    // The keys are queued before the menu is entered, as it does not return until the import is
    // over.
    case UtilJob::read_backup:
        // The keys choose the backup file type in the import menu and start the load.
        queue_keys(u"AV\r");
        import_menu(LOAD_MODE_BACKUP, util_k_file);
        break;
    case UtilJob::import_file:
        import_menu(LOAD_MODE_IMPORT, util_k_file);
        break;
    case UtilJob::alphabetical_order:
        restore_alphabetical_order(false);
        break;
    // util_main does not call run_job for none; the case completes the switch over UtilJob.
    case UtilJob::none:
        break;
    }
    util_exit(UTILITY_EXIT_TO_INDEX);
}

}  // namespace

void util_main(std::span<const std::string_view> arguments)
{
    const UtilCommandLine line = read_util_command_line({arguments.begin(), arguments.end()});
    apply_command_line(line);
    const bool pool_allocated = allocate_page_ref_pool();

    console_init();
    set_console_title(program_title);
    apply_console_font(console_font_name);
    set_codepage_tables(code_page);
    start_shared_unicode_table(default_dir);
    load_default_colours();
    load_index_word_lists();
    // Ends through program_exit directly, before the hand-over file has been read or any job
    // begun.
    if (!pool_allocated) {
        cprintf("Not enough memory\n");
        program_exit(1);
    }
    started_handover_status = read_handover_file(index_path);
    index_drive = drive_of(index_path);
    util_work_buffer = {};
    set_console_title(std::string(program_title) + ": " + index_path);
    if (line.job() != UtilJob::none)
        run_job(line.job());
    util_menu_loop();
}

}  // namespace veldor

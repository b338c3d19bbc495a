#include "start/startup.h"

#include "authority/authority_table.h"
#include "entry_line/entry_keys.h"
#include "opening/index_choice.h"
#include "opening/memory_probe.h"
#include "opening/new_index_prompts.h"
#include "main_screen/record_length_check.h"
#include "start/session_resume.h"
#include "start/startup_keys.h"
#include "start/startup_lists.h"
#include "start/startup_settings.h"
#include "start/startup_state.h"

#include "console/component_switches.h"
#include "console/error_display.h"
#include "console/key_reader.h"
#include "console/message_printer.h"
#include "console/program_exit.h"
#include "console/report_lines.h"
#include "console/resolve_path.h"
#include "console/screen.h"
#include "indexdata/authority_settings.h"
#include "indexdata/batch_file.h"
#include "indexdata/default_folder_hold.h"
#include "indexdata/disk_space.h"
#include "indexdata/folders.h"
#include "indexdata/handover_file.h"
#include "indexdata/index_definition.h"
#include "indexdata/launcher_codes.h"
#include "indexdata/memory_pool.h"
#include "indexdata/message_codes.h"
#include "indexdata/open_index.h"
#include "indexdata/program_options.h"
#include "indexdata/program_title.h"
#include "indexdata/session.h"
#include "platform/clock.h"
#include "platform/files.h"

#include <string>
#include <utility>

namespace veldor {

namespace {

constexpr std::int32_t INDEX_NAMED = 1;
constexpr std::int32_t NOTHING_TO_REPORT = 1;
constexpr int MESSAGE_PRINTER_TAB_WIDTH = 3;

void apply_command_line(const EditCommandLine& line)
{
    automatic_sort_off = line.automatic_sort_off;
    if (line.start_keys)
        key_buffer = *line.start_keys;
    apply_component_folders(line);
    option_l_flag = line.option_l ? 0 : 1;
}

void resolve_named_index()
{
    if (index_path.empty())
        return;
    if (resolve_path(index_path) < 0) {
        show_error(MSG_CANT_USE_FILE_NAME, ERROR_FILE_BOX, index_path);
        throw ProgramExit{EXIT_END_SESSION};
    }
}

void place_autocomplete_box()
{
    AUTOCOMPLETE_BOX_X = screen_cols / 2;
    AUTOCOMPLETE_BOX_Y = screen_rows / 2;
    AUTOCOMPLETE_BOX_W = (screen_cols - 2) - screen_cols / 2;
    AUTOCOMPLETE_BOX_H = (screen_rows - 5) - screen_rows / 2;
}

// Batch files written before: an index whose definition has been lost, not a new one.
bool has_batch_files()
{
    for (int batch = 1; batch <= final_batch; ++batch)
        if (plat::fs::exists(batch_file_name(index_path, batch)))
            return true;
    return false;
}

// A new index asks for its description and record length before it is created.
bool prepare_new_index(const EditCommandLine& line)
{
    if (plat::fs::exists(index_path + ".vd9") || has_batch_files())
        return false;
    ask_index_description();
    if (line.backup_file.empty())
        ask_record_length();
    else
        record_length_from_backup(line.backup_file);
    return true;
}

void create_message_printer()
{
    if (!list_on_printer)
        return;
    message_printer = ntprinter_create_with_font(
        make_pitch(list_printer_chars_per_inch, list_printer_lines_per_inch),
        MESSAGE_PRINTER_TAB_WIDTH, 0, PROGRAM_PRINTER_FACE);
}

void load_authority_table_file()
{
    const std::string name = index_path + ".toa";
    plat::fs::Stream stream = plat::fs::fopen(name, "rb");
    if (!stream) {
        show_error(MSG_PLEASE_NOTE, ERROR_FILE_BOX, name);
        return;
    }
    if (const int result = load_authority_table(stream, true); result < 0)
        show_error(result, ERROR_HELP_BOX);
    else
        use_authority_table();
}

// An index just converted back from page order is sorted again first, so the table of
// authorities waits for that; otherwise it is made now. Returns whether it waits.
bool settle_sort_state_and_authorities(const StartupState& state)
{
    bool wait_for_first_pass = false;
    if (ALLOW_SORT == 2 || ALLOW_SORT == 3) {
        ALLOW_SORT = 1;
        INSTASORT = OLD_INSTASORT;
        INSTAMERGE = OLD_INSTAMERGE;
        push_keys_front(conversion_back_keys(OLD_INSTAMERGE != 0));
        wait_for_first_pass = state.regenerate_authority_table;
    } else if (state.regenerate_authority_table) {
        generate_authority_table(true, 0);
    }
    if (state.load_authority_table)
        load_authority_table_file();
    return wait_for_first_pass;
}

// The first entry of a new index is a query that records its creation, typed through Add on
// Edit before the -B keys are played.
void queue_new_index_keys(const StartupState& state)
{
    if (!state.new_index)
        return;
    std::string stamp;
    push_keys_front(new_index_keys(index_path, date_time_stamp(stamp)));
    if (!state.command_line.backup_file.empty())
        queue_keys(read_backup_keys());
}

}  // namespace

bool start_index_session(const std::vector<std::string_view>& arguments)
{
    StartupState state;
    session_start_time = plat::clock().now_seconds();
    index_path.clear();
    state.command_line = read_edit_command_line(arguments);
    const EditCommandLine& line = state.command_line;
    apply_command_line(line);

    console_init();
    set_console_title(program_title);
    resolve_named_index();
    load_start_defaults(state);
    place_autocomplete_box();

    if (!resume_session(state))
        start_mode = index_path.empty() ? 0 : INDEX_NAMED;
    else
        // The index was opened before the other program ran: what it leaves out of the table
        // of authorities was named then.
        unlettered_entries_named = true;
    // The queued keys (-B, or a resumed session's) are for the main menu: the questions of
    // start-up wait for the user's own keys.
    const std::u16string held_keys = std::exchange(key_buffer, {});
    if (start_mode == 0)
        choose_index_at_sign_on();
    check_index_to_open();
    state.new_index = prepare_new_index(line);

    create_session_lists();
    load_default_macros();
    const std::int32_t entries = open_index(index_path);
    load_default_word_lists();
    set_console_title(std::string(program_title) + ": " + index_path);
    SAVE_INTERVAL = state.save_interval;
    last_save_time = plat::clock().now_seconds();
    create_message_printer();
    allocate_pool_for_budget(line.memory_budget);
    intelligent_flip_limit = 9;
    load_index_defaults(state);
    set_macro_defaults();
    note_tables_code_page();

    entry_count = entries + 1;
    measure_free_disk_bytes();
    start_mode = state.resumed_message.value_or(NOTHING_TO_REPORT);
    layout_memory_pool();
    push_keys_front(held_keys);
    const bool regenerate_after_first_pass = settle_sort_state_and_authorities(state);
    check_record_length_fits_screen();

    queue_new_index_keys(state);
    if (line.general_options)
        queue_keys(general_options_keys());
    append_end_keys(line.end_keys);
    AUTOCOMPLETE_ON = USE_AUTHORITY_TABLE && REGENERATE_AUTHORITY_TABLE &&
                      LINK_CURRENT_TABLE_OF_AUTHORITIES;
    return regenerate_after_first_pass;
}

}  // namespace veldor

#include "launcher_main.h"

#include "command_line.h"
#include "component_cycle.h"
#include "index_selection.h"
#include "index_session.h"
#include "prepared_copies.h"

#include "index_files/interrupted_moves.h"
#include "index_files/recycle_index.h"
#include "index_files/rename_index.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/program_exit.h"
#include "console/program_hooks.h"
#include "console/resolve_path.h"
#include "console/directory_scan.h"
#include "console/screen.h"
#include "indexdata/colours.h"
#include "indexdata/console_font.h"
#include "indexdata/default_folder_hold.h"
#include "indexdata/definition_open_state.h"
#include "indexdata/folders.h"
#include "indexdata/handover_file.h"
#include "indexdata/ini_code_page_notice.h"
#include "indexdata/ini_file.h"
#include "indexdata/launcher_codes.h"
#include "indexdata/keyboard_chars.h"
#include "indexdata/message_codes.h"
#include "indexdata/program_options.h"
#include "indexdata/program_title.h"
#include "platform/files.h"
#include "platform/process.h"

#include <cstdlib>
#include <string>

namespace veldor {

namespace {

constexpr std::size_t ENVIRONMENT_FOLDER_MAX = 254;

void wait_for_key(std::string_view prompt)
{
    cprintf("%n%s", colour_question, prompt);
    show_cursor();
    await_key(0, 1);
}

// -I at start: the system the programs run on.
void show_system_information()
{
    int minor = 0;
    std::string service_pack;
    const int major = get_windows_version(minor, service_pack);
    cprintf("%h%nOperating system info\n\n", 5 << 8, colour_information);
    cprintf("Major Version  %d\nMinor Version  %d\nBuild Number   %d\nPlatform ID    %d\n"
            "CSD Version    %s\n\n",
            major, minor, 0, 2, service_pack);
    wait_for_key("Press any Key ==>");
}

// -I before the first component: the folders and the memory asked for.
void show_folders(const LauncherState& state)
{
    clear_screen();
    cprintf("%nProgram directory  = %s\n", colour_information, program_dir);
    cprintf("VELDOR default directory = %s\n", default_dir);
    cprintf("Index name = %s\n", state.index_name);
    cprintf("Extended memory installed on system = %u\n", 0u);
    cprintf("Requesting %s kbytes extended memory\n\n", state.memory_argument);
    wait_for_key("Press any key ==>");
}

// A folder named by the user, absolute; empty unless it exists.
std::string existing_folder(std::string folder)
{
    trim_folder(folder);
    std::string probe = folder;
    if (folder.empty() || folder_exists(probe) == 0 || resolve_path(folder) < 0)
        return {};
    return folder;
}

// VELDOR9 names the default folder; without it (or when it names no folder) the program
// folder is the default folder.
std::string environment_default_folder()
{
    const char* value = std::getenv("VELDOR9");
    std::string named;
    if (value && std::string_view(value).size() <= ENVIRONMENT_FOLDER_MAX &&
        plat::fs::from_native(value, named)) {
        if (std::string folder = existing_folder(named); !folder.empty())
            return folder;
    }
    return program_dir;
}

// "default9.co9" of the current folder, else of the default folder.
void load_start_colours()
{
    for (const std::string& path : {std::string("default9.co9"), default_dir + "/default9.co9"}) {
        plat::fs::Stream stream = plat::fs::fopen(path, "rb");
        if (stream) {
            load_colours(stream);
            break;
        }
    }
    select_palette(main_menu_palette);
}

// A hand-over file left by an earlier session would be read as this session's.
bool remove_stale_handover(const LauncherState& state)
{
    const std::string stale = handover_file_name(strip_quotes(state.index_name));
    if (!plat::fs::exists(stale) || plat::fs::remove(stale))
        return true;
    show_error(MSG_CANT_DELETE_TEMPORARY_FILE, ERROR_BOX);
    return false;
}

void end_launcher(LauncherState& state)
{
    close_index(state);
    set_cursor(0, screen_rows - 2);
    show_cursor();
    if (state.version8_converted && !state.index_name.empty())
        plat::fs::remove(strip_quotes(state.index_name) + ".vd8");
}

void start_up(LauncherState& state)
{
    set_console_title(program_title);
    // Ctrl-Shift-N, not Num Lock, switches the kinds of accents here.
    IGNORE_NUM_LOCK = 1;
    const std::string native_module = plat::proc::module_path();
    std::string module;
    const std::size_t slash =
        plat::fs::from_native(native_module, module) ? module.rfind('/') : std::string::npos;
    // A folder longer than the components can take counts as none.
    if (slash == std::string::npos || slash > RESOLVED_PATH_MAX) {
        cprintf("Can't identify program directory %s\n", native_module);
        throw ProgramExit{255};
    }
    program_dir = module.substr(0, slash);
    if (!state.default_folder_given) {
        default_dir = environment_default_folder();
        state.arguments.append("-D" + default_dir);
    }
    hold_default_folder(default_dir);
    finish_interrupted_index_moves(default_dir);
    copy_missing_prepared_files(program_dir, default_dir);
    apply_console_font(console_font_name);
    set_codepage_tables(code_page);
    state.arguments.append("-P" + program_dir);
    state.arguments.mark_start_up_part();
    load_start_colours();
    change_console_font(0);
    read_largest_size();
    if (screen_rows > largest_rows)
        console_resize(screen_cols, largest_rows);
    // The first program of a session says it; the programs it starts use the same page.
    tell_unused_ini_code_page();
}

// The STARTUP menu and the components on each index chosen, until the session ends.
void run_sessions(LauncherState& state, const std::string& command_line_name)
{
    std::string name = command_line_name;
    while (choose_index(state, name) == Selection::index_chosen) {
        name.clear();
        if (!remove_stale_handover(state))
            break;
        if (state.show_information)
            show_folders(state);
        // The components draw their own screens; what the launcher says after them (a
        // component not found, an error) stands alone.
        clear_screen();
        const CycleEnd end = run_component_cycle(state, plat::proc::spawn_wait);
        if (end == CycleEnd::left_open)
            leave_index_marked_open(state);
        if (end == CycleEnd::end_launcher || end == CycleEnd::left_open)
            break;
        restart(state);
        if (end == CycleEnd::recycle_index)
            recycle_index();
        else if (end == CycleEnd::rename_index)
            rename_index();
        // The editing program's New Index closed the index to start another one.
        state.last_choice =
            end == CycleEnd::close_index ? STARTUP_NEW_INDEX : STARTUP_OPEN_INDEX;
    }
}

}  // namespace

void install_launcher_hooks()
{
    index_definition_text_reader = read_definition_open_state;
    old_index_definition_reader = read_v8_definition_open_state;
}

void launcher_main(const std::vector<std::string_view>& arguments)
{
    LauncherState state;
    const LauncherCommandLine command_line = read_command_line(arguments, state);
    console_init();
    show_unrecognised_arguments(command_line.unrecognised);
    if (state.show_information)
        show_system_information();
    start_up(state);
    try {
        run_sessions(state, command_line.index_name);
    } catch (...) {
        // Ended another way (the terminal gone, a fatal error): the index is let go all the
        // same, or the next session would find it "already open". Saying why it could not be
        // is for a terminal that may be gone, so that failure is left unsaid.
        try {
            close_index(state);
        } catch (...) {
        }
        throw;
    }
    end_launcher(state);
    if (state.component_failed)
        throw ProgramExit{LAUNCHER_EXIT_COMPONENT_FAILED};
}

}  // namespace veldor

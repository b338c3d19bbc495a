/*
 * Sets up the console for a backup-file tool, loads its options or default colours, and ends it
 * with an exit code. start_tool has to run before a tool draws anything, since it settles the
 * colours and the console size. Both the option files and the help pages depend on the folder of
 * the running program. tool_exit leaves by exception, so open files are released on the way out.
 */
#include "tool_startup.h"

#include "console/component_switches.h"
#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/program_exit.h"
#include "console/screen.h"
#include "indexdata/colours.h"
#include "indexdata/folders.h"
#include "indexdata/legacy_options.h"
#include "indexdata/library_variant.h"
#include "platform/process.h"

#include <string>
#include <utility>

namespace veldor {

namespace {

// An empty folder would turn into "/" here, which is why open_in_program_dir checks for an empty
// program folder first.
plat::fs::File open_in(std::string folder, std::string_view name)
{
    if (folder.empty() || !plat::fs::is_path_separator(folder.back()))
        folder.push_back('/');
    folder.append(name);
    plat::fs::OpenFlags flags;
    flags.share = plat::fs::Share::deny_all;
    return plat::fs::open(folder, flags);
}

// The running program's folder (where a link to it leads); empty when its path cannot be
// named in the name code page.
std::string running_program_folder()
{
    const std::string program = plat::proc::module_path();
    std::string folder;
    // For "/opt/tools/vdstrip" the part up to the last slash is "/opt/tools/", returned as
    // "/opt/tools".
    if (!plat::fs::from_native(program.substr(0, program.rfind('/') + 1), folder))
        return {};
    return without_trailing_separator(std::move(folder));
}

}  // namespace

plat::fs::File open_in_program_dir(std::string_view name)
{
    plat::fs::File file = open_in(plat::fs::current_folder(), name);
    if (file)
        return file;
    const std::string folder = running_program_folder();
    // `file` is closed at this point, so it serves as the not-found result.
    if (folder.empty())
        return file;
    return open_in(folder, name);
}

void start_tool(std::initializer_list<std::string_view> option_files)
{
    library_variant = LibraryVariant::tools;
    console_init();
    // The help pages are in the help folder beside the programs.
    program_dir = running_program_folder();
    bool loaded = false;
    for (std::string_view name : option_files) {
        plat::fs::File file = open_in_program_dir(name);
        if (!file)
            continue;
        cprintf("%nLoading defaults\n", colour_information);
        load_version7_options(file, 0);
        loaded = true;
        // Only one file is read: a default7.opt that opens keeps default8.opt from being looked
        // at.
        break;
    }
    if (!loaded)
        set_default_colours();
    clamp_console_size();
}

void tool_exit(int code)
{
    // Other codes skip the wait, so a user who leaves with F1 is not asked for another key.
    if (code == 1) {
        cprintf("%h%nPress any key ==> ", 8 << 8, colour_question);
        show_cursor();
        await_key();
    }
    throw ProgramExit{code};
}

}  // namespace veldor

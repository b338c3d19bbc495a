#pragma once
// Help pages are HTML files of the help folder, shown by an outside program that runs on its
// own while the user goes on. A page with an anchor ("page.htm#place") is reached through
// "redirect.htm", written in the default folder, because a file name handed to a program cannot
// carry the anchor.
//
// The configured program (HELP_BROWSER) keeps its Windows default, which no Linux machine has;
// then the desktop's opener (xdg-open) or $BROWSER is used. With no graphical display a text
// browser takes over the terminal until the user leaves it; with none, the page's text is shown
// in a window of the console itself, so help always appears.

#include "platform/files.h"
#include "platform/process.h"

#include <string>
#include <string_view>
#include <vector>

namespace veldor {

// The program that opens help pages and how: on its own (detached) or in this terminal,
// waited for. An empty name: no program can show the page here.
struct HelpProgram {
    std::string name;
    bool in_terminal = false;
    bool operator==(const HelpProgram&) const = default;
};

// What the help module asks of the system; tests put recorders and fakes here.
// Starts a program detached (argument vector, args[0] its name).
inline bool (*help_spawner)(const std::string& program,
                            const std::vector<std::string>& args) = plat::proc::spawn_detached;
// Runs a text browser in this terminal and waits; takes arguments quoted for the command-line
// form, as spawn_wait does.
inline int (*help_terminal_runner)(const std::string& program,
                                   const std::vector<std::string>& args) = plat::proc::spawn_wait;
// The file a program name would start, or empty when there is none.
inline std::string (*help_program_finder)(const std::string& program) = plat::proc::find_program;
// Whether a help page's file is there.
inline bool (*help_page_exists)(std::string_view path) = plat::fs::exists;
// An environment variable's value, empty when unset.
std::string environment_value(const char* name);
inline std::string (*help_environment)(const char* name) = environment_value;

// Puts the five hooks above back to the real system.
void reset_help_hooks();

// The program to open help pages with, `configured` being HELP_BROWSER.
HelpProgram choose_help_program(const std::string& configured);

// Opens a file (a path in the name code page) in the help program, without waiting for it
// except for a text browser.
void open_in_help_browser(std::string path);

// Opens `page` (optionally "page#anchor") of `folder`, or of the help folder under program_dir
// when `folder` is empty. Does not wait for the help program, except a text browser.
void show_help(std::string_view page, std::string_view folder = {});

}  // namespace veldor

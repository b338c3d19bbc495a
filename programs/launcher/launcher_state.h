#pragma once
// What the launcher keeps from its start to its end: the argument list of the components and
// the index they are run on.

#include "component_arguments.h"

#include <string>

namespace veldor {

// The STARTUP menu's items, in the order shown.
enum StartupItem : int {
    STARTUP_NEW_INDEX = 0,
    STARTUP_OPEN_INDEX = 1,
    STARTUP_VERSION8_INDEX = 2,
    STARTUP_LOAD_BACKUP = 3,
    STARTUP_CHANGE_OPTIONS = 4,
    STARTUP_RECYCLE_INDEX = 5,
    STARTUP_RENAME_INDEX = 6,
    STARTUP_HELP = 7,
    STARTUP_INSTALLATION_HELP = 8,
    STARTUP_EXIT = 9,
};

struct LauncherState {
    ComponentArguments arguments;
    // A -D option named an existing folder: the index is chosen there without asking for a drive.
    bool default_folder_given = false;
    // An -M option was given, so no -M40000 is added.
    bool memory_given = false;
    // The digits asked for with -M, shown by -I.
    std::string memory_argument = "40000";
    // -I: the system and the folders are shown at start.
    bool show_information = false;

    // The index: its path without extension (empty before one is chosen and after a restart).
    std::string index_name;
    // The launcher marked the index open (or runs components on it): "CLOSED: " is written
    // back when it lets the index go.
    bool index_open = false;
    // A version-8 index was converted: its old definition goes when the launcher ends.
    bool version8_converted = false;
    // A backup is being loaded into a new index with -K.
    bool loading_backup = false;
    std::string backup_file;

    // A component of the session crashed, was killed, could not be started or ended with a code
    // that asks for nothing: the launcher ends with a status that says so, whatever followed.
    bool component_failed = false;

    // The STARTUP menu item highlighted when the menu opens again.
    int last_choice = STARTUP_NEW_INDEX;
};

}  // namespace veldor

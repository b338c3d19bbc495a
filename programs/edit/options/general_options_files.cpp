// What the three general options menus share: their file keys, their prompt, the list file's
// name.
#include "options/general_options.h"
#include "options/option_screen.h"

#include "console/drive_chooser.h"
#include "console/file_dialogs.h"
#include "console/formatted_output.h"
#include "indexdata/colours.h"
#include "indexdata/program_options.h"

#include <string_view>

namespace veldor {

namespace {

constexpr int PROMPT_ROW = 22;
// Option files are proposed in the default folder.
constexpr int IN_DEFAULT_FOLDER = 1;
// The list file is proposed beside the index, on the drive chosen.
constexpr int IN_INDEX_FOLDER = 0;
constexpr int ASK_BEFORE_OVERWRITING = 0;

}  // namespace

// True means that the key was one of these, not that a file was loaded or saved; the dialogs'
// outcome is not passed on.
bool program_options_file_key(KeyCode key)
{
    switch (key) {
    case KEY_LOAD_FILE:
        load_from_file("Select the option file to load ==>", load_program_options, "*.op9",
                       IN_DEFAULT_FOLDER);
        return true;
    case KEY_ESCAPE:
        // The lambda gives the dialog a callable that takes just the path and returns nothing.
        save_configuration_dialog("default9.op9",
                                  [](std::string_view path) { save_program_options(path); });
        return true;
    case '$':
    case KEY_TILDE:
        save_with_description("Name the option file to save ==>", save_program_options, "op9",
                              MEGA_DESCRIPTION, "option file", "*.op9", IN_DEFAULT_FOLDER);
        return true;
    default: return false;
    }
}

void draw_general_options_prompt()
{
    // The ten `%n` take their colours in order, switching to emphasis for a key's name and back to
    // information after it.
    cprintf("%h%nPress %n<ESC>%n to save defaults, %n?%n for help\n%n^L%n to load, %n$%n to save "
            "named option files\n%nSelect feature(s) to change; press <ENTER> when done ==> ",
            PROMPT_ROW << 8, colour_information, colour_emphasis, colour_information,
            colour_emphasis, colour_information, colour_emphasis, colour_information,
            colour_emphasis, colour_information, colour_question);
}

void change_list_file_name(std::string& name)
{
    const int drive = choose_drive("Select drive for list file ==> ", {}, -1, -1);
    // Tested before the cast to `char` below, which is meant for a drive letter only.
    if (drive == KEY_ABANDON)
        return;
    // The dialog edits a copy, and only a result of 0 passes it on, so an abandoned question
    // leaves `name` untouched. Menu 1 hands in its own working name, so no list file is opened or
    // closed until that menu ends.
    std::string chosen = name;
    if (ask_file_name(chosen, "LST", "Enter a name for the list file ==>", "*.LST",
                      static_cast<char>(drive), IN_INDEX_FOLDER, ASK_BEFORE_OVERWRITING) == 0)
        name = chosen;
}

}  // namespace veldor

/*
 * Connects the shared keys of the option screens to the reading and writing of the settings in
 * util_options. A screen need act itself only on a key for which false comes back.
 */
#include "importing/option_files.h"

#include "importing/util_options.h"

#include "console/error_display.h"
#include "console/file_dialogs.h"
#include "indexdata/message_codes.h"
#include "indexdata/program_options.h"

namespace veldor {

namespace {

// The file prompts start in the default folder.
constexpr int IN_DEFAULT_FOLDER = 1;

// Shows the error box itself and still hands the result on to the dialog that called it.
int save_options(std::string_view path)
{
    const int result = util_options_write(path);
    if (result != 0)
        show_error(MSG_CANT_SAVE_FILE, ERROR_BOX);
    return result;
}

}  // namespace

void read_default_util_options()
{
    // When the default file can't be opened, the settings in force stay as they are, without a
    // message.
    if (plat::fs::Stream stream = open_config_binary(UTIL_DEFAULT_FILE))
        util_options_read(stream);
}

bool util_option_file_key(KeyCode key)
{
    switch (key) {
    case KEY_LOAD_OPTIONS:
        load_from_file("Select the utilities option file to load ==>", util_options_read,
                       "*.UTIL", IN_DEFAULT_FOLDER);
        return true;
    case KEY_SAVE_OPTIONS:
        save_with_description("Name the file to save option settings ==>", save_options, "util",
                              UTIL_DESC, "utilities options file", "*.util", IN_DEFAULT_FOLDER);
        return true;
    case KEY_ESCAPE:
        save_configuration_dialog(UTIL_DEFAULT_FILE, save_options);
        return true;
    default:
        return false;
    }
}

}  // namespace veldor

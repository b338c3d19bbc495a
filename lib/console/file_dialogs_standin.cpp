// Stand-in for the file dialogs until their own implementation is merged: every dialog acts as
// if the user had abandoned it. To be removed when file_dialogs.cpp arrives.

#include "console/file_dialogs.h"

#include "console/key_codes.h"

namespace veldor {

int load_from_file(std::string_view, const FileLoader&, std::string_view, int)
{
    return KEY_ABANDON;
}

int load_text_from_file(std::string_view, const FileLoader&, std::string_view, int) { return 0; }

int ask_file_name(std::string&, std::string_view, std::string_view, std::string_view, char, int,
                  int)
{
    return KEY_ABANDON;
}

int save_with_description(std::string_view, const FileSaver&, std::string_view, std::string&,
                          std::string_view, std::string_view, int)
{
    return KEY_ABANDON;
}

void save_configuration_dialog(std::string_view, const ConfigurationSaver&) {}

}  // namespace veldor

// Stand-in for the file dialogs of the option screens until their own implementation joins
// this branch: every dialog behaves as if the user left it at once. Dropped at merge.

#include "console/file_dialogs.h"

namespace veldor {

int load_from_file(std::string_view, const FileLoader&, std::string_view, int) { return 17; }

int load_text_from_file(std::string_view, const FileLoader&, std::string_view, int) { return 0; }

int ask_file_name(std::string&, std::string_view, std::string_view, std::string_view, char, int,
                  int)
{
    return 17;
}

int save_with_description(std::string_view, const FileSaver&, std::string_view, std::string&,
                          std::string_view, std::string_view, int)
{
    return 17;
}

void save_configuration_dialog(std::string_view, const ConfigurationSaver&) {}

}  // namespace veldor

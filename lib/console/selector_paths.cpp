#include "console/selector_paths.h"

#include "console/directory_scan.h"
#include "console/error_display.h"
#include "console/key_codes.h"
#include "console/prompt.h"
#include "console/screen.h"
#include "indexdata/colours.h"
#include "platform/files.h"

#include <cerrno>

namespace veldor {

namespace {

constexpr int FOLDER_PROMPT_WIDTH = 40;
constexpr int FOLDER_PROMPT_COLUMN = 10;

}  // namespace

std::string_view specification_folder(std::string_view specification)
{
    const auto slash = specification.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : specification.substr(0, slash);
}

std::string_view specification_pattern(std::string_view specification)
{
    const auto slash = specification.rfind('/');
    return slash == std::string_view::npos ? specification : specification.substr(slash + 1);
}

void trim_to_existing_folder(std::string& specification, std::string& result)
{
    std::string folder(specification_folder(specification));
    const std::string pattern(specification_pattern(specification));
    for (;;) {
        std::string probe = folder;
        if (folder.empty() || folder_exists(probe))
            break;
        folder.pop_back();
        result.clear();
    }
    while (!folder.empty() && plat::fs::is_path_separator(folder.back()))
        folder.pop_back();
    specification = folder + "/" + pattern;
}

void replace_folder(std::string& result, std::string_view specification)
{
    const auto own = result.rfind('/');
    const auto slash = specification.rfind('/');
    if (own == std::string::npos || slash == std::string_view::npos) {
        result.clear();
        return;
    }
    std::string replaced = std::string(specification.substr(0, slash)) + result.substr(own);
    if (replaced.size() <= SPECIFICATION_MAX)
        result = std::move(replaced);
}

void make_folder(std::string path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return;
    for (;;) {
        std::string name;
        if (prompt_once(name, "Enter folder name", FOLDER_PROMPT_WIDTH, colour_edit_text,
                        FOLDER_PROMPT_COLUMN, screen_rows / 2) != PROMPT_ENTER)
            return;
        const std::string folder = path.substr(0, slash + 1) + name;
        if (plat::fs::mkdir(folder))
            return;
        const int code = errno == EEXIST ? MSG_FOLDER_NAME_EXISTS : MSG_FOLDER_PATH_NOT_FOUND;
        if (show_error(code, ERROR_BOX) == KEY_ABANDON)
            return;
    }
}

}  // namespace veldor

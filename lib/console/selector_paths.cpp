/*
 * Splits paths at their last '/' and joins the halves again. The trimming step takes a search path
 * apart and rebuilds it around a folder that exists, while replace_folder puts the search path's
 * front half before a result's name. make_folder alternates between a prompt, the mkdir and an
 * error box until one of them ends the loop.
 */
#include "console/selector_paths.h"

#include "console/directory_scan.h"
#include "console/error_display.h"
#include "console/key_codes.h"
#include "console/prompt.h"
#include "console/screen.h"
#include "indexdata/colours.h"
#include "indexdata/message_codes.h"
#include "platform/files.h"

#include <cerrno>

namespace veldor {

namespace {

constexpr int FOLDER_PROMPT_WIDTH = 40;
constexpr int FOLDER_PROMPT_COLUMN = 10;

}  // namespace

std::string_view search_folder(std::string_view search_path)
{
    const auto slash = search_path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : search_path.substr(0, slash);
}

std::string_view search_pattern(std::string_view search_path)
{
    const auto slash = search_path.rfind('/');
    return slash == std::string_view::npos ? search_path : search_path.substr(slash + 1);
}

void trim_to_existing_folder(std::string& search_path, std::string& result)
{
    std::string folder(search_folder(search_path));
    const std::string pattern(search_pattern(search_path));
    for (;;) {
        std::string probe = folder;
        if (folder.empty() || folder_exists(probe))
            break;
        folder.pop_back();
        result.clear();
    }
    while (!folder.empty() && plat::fs::is_path_separator(folder.back()))
        folder.pop_back();
    search_path = folder + "/" + pattern;
}

void replace_folder(std::string& result, std::string_view search_path)
{
    const auto own = result.rfind('/');
    const auto slash = search_path.rfind('/');
    if (own == std::string::npos || slash == std::string_view::npos) {
        result.clear();
        return;
    }
    // The result's half keeps its separator: "/new" + "/book.vd9".
    std::string replaced = std::string(search_path.substr(0, slash)) + result.substr(own);
    if (replaced.size() <= SEARCH_PATH_MAX)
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
        // errno is read straight after the failed mkdir, before another call can change it.
        const int code =
            errno == EEXIST ? MSG_DIRECTORY_NAME_EXISTS : MSG_DIRECTORY_PATH_NOT_FOUND;
        if (show_error(code, ERROR_BOX) == KEY_ABANDON)
            return;
    }
}

}  // namespace veldor

/*
 * Fills a file list from a folder, and from the folders below it when asked. scan_directory
 * searches for every name and applies the caller's pattern itself, so that subfolders turn up
 * whatever the pattern is. Their names are collected during the search and scanned by recursion
 * afterwards. A -1 from any level ends the whole scan, leaving the entries already added in the
 * list.
 */
#include "console/directory_scan.h"

#include "console/file_list_sort.h"
#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/screen.h"
#include "console/wildcard.h"
#include "platform/file_finder.h"
#include "platform/files.h"

#include <vector>

namespace veldor {

namespace {

using plat::fs::FoundFile;

constexpr std::string_view EVERY_NAME = "*";

bool is_dot(const std::string& name) { return name == "."; }
bool is_parent(const std::string& name) { return name == ".."; }

// Only files with the archive attribute and without the hidden one are listed.
bool wanted_file(const FoundFile& found)
{
    return (found.attributes & plat::fs::ATTR_HIDDEN) == 0 &&
           (found.attributes & plat::fs::ATTR_ARCHIVE) != 0;
}

// A search that stopped for another reason than having found everything.
int report_search_error(int error)
{
    cprintf("Error number %d", error);
    clear_to_eol();
    // Holds the message on the screen until a key is pressed.
    await_key();
    return -1;
}

}  // namespace

// Depth 0 stays in the one folder; any other depth goes down, one higher at each level. The count
// returned covers this folder's own entries, while those of subfolders are only in the list.
int scan_directory(std::string_view pattern_path, FileList& list, int sort_key, int with_folders,
                   int depth)
{
    const auto slash = pattern_path.rfind('/');
    const std::string_view folder =
        slash == std::string_view::npos ? std::string_view() : pattern_path.substr(0, slash);
    const std::string_view pattern =
        slash == std::string_view::npos ? std::string_view() : pattern_path.substr(slash + 1);
    const std::string search = slash == std::string_view::npos
                                   ? std::string(EVERY_NAME)
                                   : std::string(folder) + "/" + std::string(EVERY_NAME);

    std::vector<std::string> subfolders;
    int added = 0;
    plat::fs::Finder finder;
    FoundFile found;
    bool more = finder.first(search, found);
    for (; more; more = finder.next(found)) {
        if (found.attributes & plat::fs::ATTR_DIRECTORY) {
            if (is_dot(found.name))
                continue;
            if (depth != 0) {
                // A link may lead back up the tree; only real subfolders are searched.
                if (!is_parent(found.name) && !(found.attributes & plat::fs::ATTR_LINK))
                    subfolders.push_back(found.name);
                continue;
            }
            // Reached only at depth 0, where folders, the parent included, can be entries
            // themselves; the pattern is not applied to them.
            if (with_folders != 1)
                continue;
        } else if (!wanted_file(found) || !wildcard_match(pattern, found.name)) {
            continue;
        }
        // Counting by the list's growth means that a call which adds nothing counts nothing.
        const std::size_t before = list.files.size();
        if (file_list_add(list, found, folder) < 0)
            return -1;
        added += static_cast<int>(list.files.size() - before);
    }
    const int error = finder.error();
    // An empty folder (only the root can be one) has nothing to list, which is no failure.
    if (error != plat::fs::FIND_NO_MORE_FILES && error != plat::fs::FIND_FILE_NOT_FOUND)
        return report_search_error(error);

    for (const std::string& sub : subfolders) {
        const std::string path =
            std::string(folder) + "/" + sub + "/" + std::string(pattern);
        // A path that is too long leaves out that subfolder and all below it, without an error.
        if (path.size() > SCAN_PATH_MAX)
            continue;
        if (scan_directory(path, list, sort_key, with_folders, depth + 1) < 0)
            return -1;
    }
    // A scan begun at depth 1 recurses with 2 and more, so the list is sorted once, by the
    // outermost call, when everything is in it.
    if (sort_key != 0 && depth < 2)
        sort_file_list(list, sort_key, 0);
    return added;
}

int folder_exists(std::string& folder)
{
    // The caller's string keeps the separator added here; an empty folder becomes "/".
    if (folder.empty() || !plat::fs::is_path_separator(folder.back()))
        folder += '/';
    plat::fs::Finder finder;
    FoundFile found;
    if (finder.first(folder + std::string(EVERY_NAME), found))
        return 1;
    // An existing folder with nothing in it (the root) still exists.
    return finder.error() == plat::fs::FIND_FILE_NOT_FOUND ? 1 : 0;
}

}  // namespace veldor

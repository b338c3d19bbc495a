/*
 * Turns a typed path into an absolute one by working on its text, then checks its lengths and asks
 * the disk whether the parent folder exists. The caller's string is replaced after the last check
 * has passed, so a refused path comes back as it was typed.
 */
#include "console/resolve_path.h"

#include "console/directory_scan.h"
#include "platform/files.h"

#include <vector>

namespace veldor {

namespace {

// The longest name of one folder or file on disk.
constexpr std::size_t NATIVE_NAME_MAX = 255;

// Splits at '/' and resolves dots by text alone, without looking at the disk: "/a/./b/../c" gives
// a and c. A ".." with nothing left to remove is ignored.
std::vector<std::string> components(const std::string& absolute)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= absolute.size()) {
        std::size_t end = absolute.find('/', start);
        if (end == std::string::npos)
            end = absolute.size();
        const std::string part = absolute.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    return parts;
}

}  // namespace

int resolve_path(std::string& path)
{
    if (path.empty() || plat::fs::is_path_separator(path.back()) ||
        path.find('\0') != std::string::npos)
        return MSG_CANT_USE_FILE_NAME;
    const std::string absolute = plat::fs::is_path_separator(path.front())
                                     ? path
                                     : plat::fs::current_folder() + "/" + path;
    const std::vector<std::string> parts = components(absolute);
    if (parts.empty())
        return MSG_CANT_USE_FILE_NAME;  // the root names no file
    std::string resolved;
    for (const std::string& part : parts) {
        // The limit applies to the name in its native form, whose length can differ from that of
        // the code page text.
        if (plat::fs::to_native(part).size() > NATIVE_NAME_MAX)
            return MSG_CANT_USE_FILE_NAME;
        resolved += "/" + part;
    }
    if (resolved.size() > RESOLVED_PATH_MAX)
        return MSG_CANT_USE_FILE_NAME;
    std::string folder = resolved.substr(0, resolved.rfind('/'));
    if (!folder_exists(folder))
        return MSG_CANT_FIND_SUBDIRECTORY_PATH;
    path = resolved;
    return 1;
}

}  // namespace veldor

/*
 * Decides which files in a folder belong to an index by comparing names, and lists or tests them
 * for the rename and recycle code. The name checks share one rule: the index name must match
 * exactly, case included, and be followed by a dot, while extensions match in any case. The folder
 * searches build on one listing that is filtered and sorted here, so callers get a fixed order.
 */
#include "index_files/index_family.h"

#include "indexdata/case_tables.h"
#include "platform/file_finder.h"
#include "platform/files.h"

#include <algorithm>
#include <optional>

namespace veldor {

namespace {

bool same_extension(std::string_view a, std::string_view b) { return compare_nocase(a, b) == 0; }

// The part of `file_name` after "<index_name>.", or nothing when the name is not so made.
std::optional<std::string_view> tail_after(std::string_view file_name, std::string_view index_name)
{
    // The size test comes first: it keeps the index below in range and turns away "smith." with
    // nothing after the dot.
    if (file_name.size() <= index_name.size() + 1 || !file_name.starts_with(index_name) ||
        file_name[index_name.size()] != '.')
        return std::nullopt;
    return file_name.substr(index_name.size() + 1);
}

}  // namespace

int is_companion_extension(std::string_view tail)
{
    // A dot is required, so ".vd9" counts and a bare "vd9" does not.
    const std::size_t dot = tail.rfind('.');
    if (dot == std::string_view::npos)
        return 0;
    const std::string_view extension = tail.substr(dot + 1);
    return std::any_of(RENAME_COMPANION_EXTENSIONS.begin(), RENAME_COMPANION_EXTENSIONS.end(),
                       [&](std::string_view known) { return same_extension(extension, known); })
               ? 1
               : 0;
}

bool is_numbered_output(std::string_view file_name, std::string_view index_name,
                        std::string_view extension)
{
    const std::optional<std::string_view> tail = tail_after(file_name, index_name);
    // For "smith.005.rtf" the tail is "005.rtf": 4 + 3 = 7 characters with a dot at position 3.
    // The size is tested first, so position 3 exists when it is read.
    return tail && tail->size() == 4 + extension.size() && (*tail)[3] == '.' &&
           same_extension(tail->substr(4), extension);
}

bool is_renamed_companion(std::string_view file_name, std::string_view index_name)
{
    const std::optional<std::string_view> tail = tail_after(file_name, index_name);
    if (!tail)
        return false;
    // A tail without a dot is a plain extension. It is passed on with its leading dot, which
    // is_companion_extension needs to find it.
    if (tail->find('.') == std::string_view::npos)
        return is_companion_extension(file_name.substr(index_name.size())) == 1;
    return std::any_of(RENAMED_NUMBERED_EXTENSIONS.begin(), RENAMED_NUMBERED_EXTENSIONS.end(),
                       [&](std::string_view extension) {
                           return is_numbered_output(file_name, index_name, extension);
                       });
}

std::vector<std::string> files_beginning_with(const std::string& folder, std::string_view prefix)
{
    std::vector<std::string> names;
    plat::fs::Finder finder;
    plat::fs::FoundFile found;
    // The pattern is joined straight to `folder`, so a folder that isn't empty must end in a
    // separator.
    for (bool more = finder.first(folder + "*", found); more; more = finder.next(found)) {
        // The search ignores case; an index's files carry its name exactly.
        if ((found.attributes & (plat::fs::ATTR_DIRECTORY | plat::fs::ATTR_HIDDEN)) == 0 &&
            found.name.starts_with(prefix))
            names.push_back(found.name);
    }
    // Recycling all but the last numbered file relies on this order.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> companion_files(const std::string& index_path,
                                         std::string_view extension)
{
    const IndexPathParts parts = split_index_path(index_path);
    std::vector<std::string> paths;
    // The whole tail is compared, so "smith.old.lst" gives "old.lst" and does not match "lst".
    for (const std::string& name : files_beginning_with(parts.folder, parts.name + "."))
        if (same_extension(std::string_view(name).substr(parts.name.size() + 1), extension))
            paths.push_back(parts.folder + name);
    return paths;
}

IndexPathParts split_index_path(const std::string& index_path)
{
    // Ends just past the last separator, or at 0 when there is none, which leaves the folder empty
    // and the whole path as the name.
    std::size_t slash = index_path.size();
    while (slash > 0 && !plat::fs::is_path_separator(index_path[slash - 1]))
        --slash;
    return {index_path.substr(0, slash), index_path.substr(slash)};
}

bool can_write_file(const std::string& path)
{
    if (!plat::fs::exists_exact(path))
        return false;
    plat::fs::OpenFlags flags;
    flags.access = plat::fs::Access::read_write;
    flags.share = plat::fs::Share::deny_all;
    // Marked read-only counts, whoever runs the program: the user said to keep it.
    const IndexPathParts parts = split_index_path(path);
    plat::fs::Finder finder;
    plat::fs::FoundFile found;
    // The search ignores case, so a read-only "SMITH.vd9" may turn up for "smith.vd9"; only the
    // exact name may decide.
    for (bool more = finder.first(path, found); more; more = finder.next(found))
        if (found.name == parts.name && (found.attributes & plat::fs::ATTR_READ_ONLY) != 0)
            return false;
    // The answer holds for the moment of the call only; a later move can still fail.
    return plat::fs::open(path, flags).is_open();
}

}  // namespace veldor

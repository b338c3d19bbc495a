/*
 * Fills in the description and entry count of each file in a picker's list. The list kind selects
 * how the start of a definition file is read, as a text line or as two counted strings, and both
 * results then go through the same trimming. The entry count comes from a second file, the index's
 * first batch file, whose name is derived from the definition file's path.
 */
#include "console/index_descriptions.h"

#include "indexdata/batch_file.h"
#include "indexdata/file_primitives.h"

#include <array>

namespace veldor {

namespace {

bool old_layout(int kind) { return kind == LIST_OLD_DESCRIPTIONS || kind == LIST_OLD_INDEXES; }

std::string first_line(plat::fs::File& file)
{
    std::array<char, DESCRIPTION_READ_MAX> buffer{};
    const long got = file.read(buffer.data(), buffer.size());
    if (got <= 0)
        return {};
    std::string line(buffer.data(), static_cast<std::size_t>(got));
    line = line.substr(0, line.find('\n'));
    // With nothing but blanks and semicolons the search gives npos, and the whole line is erased.
    line.erase(0, line.find_first_not_of(" ;"));
    return line;
}

std::string second_counted_string(plat::fs::File& file)
{
    // Room for the longest description and its terminator, as the reader counts.
    constexpr int room = static_cast<int>(DESCRIPTION_READ_MAX) + 2;
    std::string text;
    // The result is ignored on purpose: a first string that is refused for its length must not
    // stop the second from being read.
    read_counted_string(file, text, room);
    if (read_counted_string(file, text, room) < 0)
        return {};
    return text;
}

bool is_definition_file(const std::string& name)
{
    if (name.size() < 4)
        return false;
    std::string extension = name.substr(name.size() - 4);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return extension == ".vd8" || extension == ".vd9";
}

std::string path_of(const FileRecord& r) { return r.folder + "/" + r.find.name; }

}  // namespace

std::string read_index_description(plat::fs::File& file, int kind)
{
    std::string text = old_layout(kind) ? second_counted_string(file) : first_line(file);
    // Cut at the NUL before trimming, so that blanks just before it go too.
    text = text.substr(0, text.find('\0'));
    const auto last = text.find_last_not_of(" \r");
    text.erase(last == std::string::npos ? 0 : last + 1);
    return text;
}

std::optional<std::int32_t> read_index_entries(std::string_view definition_path)
{
    // The path must end in a four-character extension: "TEA.vd9" gives "TEA", whose first batch
    // file is "TEA1.IND".
    const std::string index_path(definition_path.substr(0, definition_path.size() - 4));
    plat::fs::File batch = plat::fs::open(batch_file_name(index_path, 1), {});
    if (!batch)
        return std::nullopt;
    std::array<char, BATCH_HEADER_SIZE> header{};
    if (batch.read(header.data(), header.size()) != static_cast<long>(header.size()))
        return std::nullopt;
    return decode_batch_header(header).next_entry_number;
}

int scan_index_files(FileList& list, int kind)
{
    if (kind == LIST_DATES)
        return 0;
    for (FileRecord& r : list.files) {
        if (r.is_folder())
            continue;
        const std::string path = path_of(r);
        // Opened as the index programs open a definition file, so that one in use is passed by.
        plat::fs::File file = plat::fs::open(
            path, {.access = plat::fs::Access::read_write, .share = plat::fs::Share::deny_all});
        if (!file)
            continue;
        r.description = read_index_description(file, kind);
        file.close();
        // The name decides here, not the kind, so a ".vd8" file in a version-9 list still gets its
        // count. Without a readable batch header the old count stays.
        if (is_definition_file(r.find.name))
            r.entries = read_index_entries(path).value_or(r.entries);
    }
    return 0;
}

}  // namespace veldor

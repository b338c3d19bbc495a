#include "indexdata/index_rename.h"

#include "platform/files.h"
#include "platform/journal_file.h"

#include <algorithm>
#include <cerrno>

namespace veldor {

namespace {

constexpr std::string_view JOURNAL_HEADING = "VELDOR index rename";
// A journal names an index's few dozen files: anything much longer is not one.
constexpr std::size_t JOURNAL_LIMIT = 256 * 1024;
// A definition is a few KB of settings: a larger file is left as it is.
constexpr std::size_t DEFINITION_LIMIT = 256 * 1024;
constexpr std::size_t FILE_NAME_LIMIT = 255;

bool is_plain_name(std::string_view name)
{
    return !name.empty() && name.size() <= FILE_NAME_LIMIT && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::optional<IndexRenamePlan> journal_at(const std::string& path)
{
    if (!plat::fs::exists_exact(path))
        return std::nullopt;
    const std::optional<std::string> text = plat::read_journal_file(path, JOURNAL_LIMIT);
    return text ? parse_index_rename_journal(*text) : std::nullopt;
}

// Deletes the journals of `plan` (the old name's first: the new name's alone still finishes
// nothing but its own deletion), each only when it is that journal.
bool remove_journals(const std::string& folder, const IndexRenamePlan& plan)
{
    bool removed = true;
    for (const std::string& name : {plan.old_name, plan.new_name}) {
        const std::string path = index_rename_journal_name(folder + name);
        if (journal_at(path) == plan)
            removed = plat::fs::remove_exact(path) && removed;
    }
    plat::fs::sync_folder(folder);
    return removed;
}

std::string old_file(const std::string& folder, const IndexRenamePlan& plan, std::size_t i)
{
    return folder + plan.old_name + plan.tails[i];
}

std::string new_file(const std::string& folder, const IndexRenamePlan& plan, std::size_t i)
{
    return folder + plan.new_name + plan.tails[i];
}

// Renames every file still under its old name; false when one could not be renamed.
bool finish_renames(const std::string& folder, const IndexRenamePlan& plan)
{
    for (std::size_t i = 0; i < plan.tails.size(); ++i) {
        const std::string from = old_file(folder, plan, i);
        if (plat::fs::exists_exact(from) && !plat::fs::rename(from, new_file(folder, plan, i)))
            return false;
    }
    // The renames are on the disk before the journals that would redo them go.
    plat::fs::sync_folder(folder);
    return true;
}

bool is_list_extension(std::string_view tail)
{
    return tail.size() == 4 && tail[0] == '.' && (tail[1] == 'L' || tail[1] == 'l') &&
           (tail[2] == 'S' || tail[2] == 's') && (tail[3] == 'T' || tail[3] == 't');
}

// The definition's list file, when it is the old index's own "<old>.LST", becomes the new
// index's. The file is rewritten only when that setting changes, and whole.
void retarget_list_name(const std::string& folder, const IndexRenamePlan& plan)
{
    const std::string definition = folder + plan.new_name + ".vd9";
    // A rewrite killed on the way left its unfinished copy; while the journal stands no other
    // program has the index.
    plat::fs::remove_replacement_leftovers(definition);
    std::string text;
    {
        plat::fs::File file = plat::fs::open(definition, plat::fs::OpenFlags{});
        if (!file)
            return;
        text.assign(DEFINITION_LIMIT + 1, '\0');
        const long read = file.read(text.data(), text.size());
        if (read <= 0 || static_cast<std::size_t>(read) > DEFINITION_LIMIT)
            return;
        text.resize(static_cast<std::size_t>(read));
    }
    // The setting's line: its key, blanks, and the name in double quotes.
    constexpr std::string_view key = "LIST_NAME";
    std::size_t line = 0;
    while (line < text.size() &&
           !(text.compare(line, key.size(), key) == 0 && line + key.size() < text.size() &&
             (text[line + key.size()] == ' ' || text[line + key.size()] == '\t'))) {
        line = text.find('\n', line);
        line = line == std::string::npos ? text.size() : line + 1;
    }
    const std::size_t quote = text.find_first_not_of(" \t", line + key.size());
    if (line >= text.size() || quote == std::string::npos || text[quote] != '"')
        return;
    const std::size_t value = quote + 1;
    const std::size_t end = text.find('"', value);
    const std::string old_index = folder + plan.old_name;
    if (end == std::string::npos || end - value != old_index.size() + 4 ||
        text.compare(value, old_index.size(), old_index) != 0 ||
        !is_list_extension(std::string_view(text).substr(value + old_index.size(), 4)))
        return;
    text.replace(value, old_index.size(), folder + plan.new_name);
    plat::fs::Replacement replacement(definition);
    if (replacement.file().write(text.data(), text.size()) == static_cast<long>(text.size()))
        replacement.commit();
}

}  // namespace

std::string index_rename_journal_name(std::string_view index_path)
{
    return std::string(index_path) + std::string(INDEX_RENAME_JOURNAL_EXTENSION);
}

std::string index_rename_journal_text(const IndexRenamePlan& plan)
{
    std::vector<std::string> lines{plan.old_name, plan.new_name};
    lines.insert(lines.end(), plan.tails.begin(), plan.tails.end());
    return plat::journal_text(JOURNAL_HEADING, lines);
}

std::optional<IndexRenamePlan> parse_index_rename_journal(std::string_view text)
{
    const auto lines = plat::journal_lines(text, JOURNAL_HEADING, JOURNAL_LIMIT);
    if (!lines || lines->size() < 3)
        return std::nullopt;
    IndexRenamePlan plan{std::string((*lines)[0]), std::string((*lines)[1]), {}};
    if (!is_plain_name(plan.old_name) || !is_plain_name(plan.new_name) ||
        plan.old_name == plan.new_name)
        return std::nullopt;
    for (std::size_t i = 2; i < lines->size(); ++i) {
        const std::string tail((*lines)[i]);
        // A tail may make a name too long for the file system: that rename fails, and is undone.
        if (!is_plain_name(tail) ||
            std::find(plan.tails.begin(), plan.tails.end(), tail) != plan.tails.end())
            return std::nullopt;
        plan.tails.push_back(tail);
    }
    return plan;
}

IndexRenameResult rename_index_files(const std::string& folder, const IndexRenamePlan& plan)
{
    const std::string text = index_rename_journal_text(plan);
    const std::string old_journal = index_rename_journal_name(folder + plan.old_name);
    if (!plat::write_journal_file(old_journal, text))
        return {false, {}, {}, true, errno};
    if (!plat::write_journal_file(index_rename_journal_name(folder + plan.new_name), text)) {
        const int error = errno;
        remove_journals(folder, plan);
        return {false, {}, {}, true, error};
    }
    for (std::size_t i = 0; i < plan.tails.size(); ++i) {
        if (plat::fs::rename(old_file(folder, plan, i), new_file(folder, plan, i)))
            continue;
        IndexRenameResult failed{false, old_file(folder, plan, i), new_file(folder, plan, i),
                                 true, errno};
        for (std::size_t back = i; back-- > 0;)
            failed.undone = plat::fs::rename(new_file(folder, plan, back),
                                             old_file(folder, plan, back)) &&
                            failed.undone;
        plat::fs::sync_folder(folder);
        if (failed.undone)
            remove_journals(folder, plan);
        return failed;
    }
    plat::fs::sync_folder(folder);
    retarget_list_name(folder, plan);
    remove_journals(folder, plan);
    return {true, {}, {}, true, 0};
}

void recover_index_rename(std::string_view index_path)
{
    const std::string folder(plat::fs::folder_of(index_path));
    const std::string name(index_path.substr(folder.size()));
    if (name.empty())
        return;
    // A journal being written when its program was killed: the rename had not begun.
    plat::remove_unfinished_journal(index_rename_journal_name(index_path));
    const std::optional<IndexRenamePlan> plan =
        journal_at(index_rename_journal_name(index_path));
    // A file of that name that is not the journal of a rename of this index is left alone.
    if (!plan || (plan->old_name != name && plan->new_name != name))
        return;
    if (!finish_renames(folder, *plan))
        return;
    retarget_list_name(folder, *plan);
    remove_journals(folder, *plan);
}

}  // namespace veldor

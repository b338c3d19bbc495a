#include "indexdata/index_change.h"

#include "indexdata/index_recycle.h"
#include "indexdata/index_rename.h"
#include "platform/files.h"
#include "platform/journal_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>

namespace veldor {

namespace {

constexpr std::string_view JOURNAL_HEADING = "VELDOR index change";
// A journal is a few names: anything longer is not one.
constexpr std::size_t JOURNAL_LIMIT = 16 * 1024;
constexpr std::size_t TARGET_NAME_LIMIT = 255;

// The indexes whose change this process has under way: their staged files are not left overs.
std::vector<std::string>& changes_under_way()
{
    static std::vector<std::string> paths;
    return paths;
}

using plat::fs::folder_of;

std::string_view name_of(std::string_view path) { return path.substr(folder_of(path).size()); }

bool is_index_file_name(std::string_view name, std::string_view index_name)
{
    return !index_name.empty() && name.size() > index_name.size() &&
           name.size() <= TARGET_NAME_LIMIT && name.starts_with(index_name) &&
           name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos &&
           name.find('\n') == std::string_view::npos;
}

std::optional<int> slot_of(std::string_view digits)
{
    int slot = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), slot);
    if (error != std::errc{} || end != digits.data() + digits.size() || digits.front() == '0' ||
        slot < 1 || slot > INDEX_CHANGE_MOST_FILES)
        return std::nullopt;
    return slot;
}

// Syncs and closes the staged file; false when it is missing or the sync failed.
bool sync_staged(const std::string& name)
{
    plat::fs::File file = plat::fs::open(name, plat::fs::OpenFlags{});
    return file && file.sync() && file.close();
}

void remove_staged_files(std::string_view index_path)
{
    for (int slot = 0; slot <= INDEX_CHANGE_MOST_FILES; ++slot) {
        const std::string name = index_change_staged_name(index_path, slot);
        // A staged file written through a replacement of its own may have left its copy too.
        plat::fs::remove_replacement_leftovers(name);
        if (plat::fs::exists_exact(name))
            plat::fs::remove_exact(name);
    }
}

// Renames the staged files the journal names over their targets; a staged file already gone
// was renamed before. Then the journal goes. False when a rename or the journal's removal
// failed: the journal stays for the next try, and `error` holds why (errno).
bool finish_journal(std::string_view index_path, const std::vector<IndexChangeEntry>& entries,
                    int& error)
{
    const std::string folder(folder_of(index_path));
    bool renamed = true;
    for (const IndexChangeEntry& entry : entries) {
        const std::string staged = index_change_staged_name(index_path, entry.slot);
        if (plat::fs::exists_exact(staged) &&
            !plat::fs::rename_replacing(staged, folder + entry.target)) {
            if (renamed)
                error = errno;
            renamed = false;
        }
    }
    if (!renamed)
        return false;
    // The renames are on the disk before the journal that would redo them goes.
    plat::fs::sync_folder(folder);
    if (!plat::fs::remove_exact(index_change_journal_name(index_path))) {
        error = errno;
        return false;
    }
    plat::fs::sync_folder(folder);
    return true;
}

}  // namespace

std::string index_change_journal_name(std::string_view index_path)
{
    return std::string(index_path) + std::string(INDEX_CHANGE_JOURNAL_EXTENSION);
}

std::string index_change_staged_name(std::string_view index_path, int slot)
{
    return index_change_journal_name(index_path) + std::to_string(slot);
}

std::string index_change_journal_text(const std::vector<IndexChangeEntry>& entries)
{
    std::vector<std::string> lines;
    for (const IndexChangeEntry& entry : entries)
        lines.push_back(std::to_string(entry.slot) + " " + entry.target);
    return plat::journal_text(JOURNAL_HEADING, lines);
}

std::optional<std::vector<IndexChangeEntry>> parse_index_change_journal(
    std::string_view text, std::string_view index_name)
{
    const auto lines = plat::journal_lines(text, JOURNAL_HEADING, JOURNAL_LIMIT);
    if (!lines || lines->empty())
        return std::nullopt;
    std::vector<IndexChangeEntry> entries;
    std::array<bool, INDEX_CHANGE_MOST_FILES + 1> taken{};
    for (const std::string_view line : *lines) {
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos || blank == 0)
            return std::nullopt;
        const std::optional<int> slot = slot_of(line.substr(0, blank));
        const std::string_view target = line.substr(blank + 1);
        if (!slot || taken[static_cast<std::size_t>(*slot)] ||
            !is_index_file_name(target, index_name))
            return std::nullopt;
        // Two staged files for one target would leave which one wins to chance.
        if (std::any_of(entries.begin(), entries.end(),
                        [&](const IndexChangeEntry& e) { return e.target == target; }))
            return std::nullopt;
        taken[static_cast<std::size_t>(*slot)] = true;
        entries.push_back({*slot, std::string(target)});
    }
    return entries;
}

void recover_index_change(std::string_view index_path)
{
    if (index_path.empty() || name_of(index_path).empty())
        return;
    const auto& under_way = changes_under_way();
    if (std::find(under_way.begin(), under_way.end(), index_path) != under_way.end())
        return;
    // A rename or a recycling of the index that a killed launcher left is ended first.
    recover_index_rename(index_path);
    recover_index_recycle(index_path);
    const std::string journal = index_change_journal_name(index_path);
    if (plat::fs::exists_exact(journal)) {
        plat::fs::OpenFlags alone;
        alone.share = plat::fs::Share::deny_all;
        const std::optional<std::string> text =
            plat::read_journal_file(journal, JOURNAL_LIMIT, alone);
        const auto entries =
            text ? parse_index_change_journal(*text, name_of(index_path)) : std::nullopt;
        if (entries) {
            // Why a rename failed is no one's to show here: the next touch tries again.
            int unshown = 0;
            if (!finish_journal(index_path, *entries, unshown))
                return;
        } else if (text) {
            // Not a journal this library wrote whole: nothing it names is touched, and the
            // staged files beside it were never put in place.
            plat::fs::remove_exact(journal);
        } else {
            return;
        }
    }
    remove_staged_files(index_path);
}

IndexChange::IndexChange(std::string_view index_path) : index_path_(index_path)
{
    recover_index_change(index_path_);
    changes_under_way().push_back(index_path_);
}

IndexChange::~IndexChange() { abandon(); }

std::optional<std::string> IndexChange::stage(std::string_view target)
{
    if (!active_ || entries_.size() >= INDEX_CHANGE_MOST_FILES ||
        folder_of(target) != folder_of(index_path_) ||
        !is_index_file_name(name_of(target), name_of(index_path_)) ||
        std::any_of(entries_.begin(), entries_.end(),
                    [&](const IndexChangeEntry& e) { return e.target == name_of(target); })) {
        errno = EINVAL;
        return std::nullopt;
    }
    const int slot = static_cast<int>(entries_.size()) + 1;
    const std::string staged = index_change_staged_name(index_path_, slot);
    if (!plat::fs::create_staged(staged, target))
        return std::nullopt;
    entries_.push_back({slot, std::string(name_of(target))});
    return staged;
}

bool IndexChange::commit()
{
    if (!active_)
        return false;
    bool synced = true;
    for (const IndexChangeEntry& entry : entries_)
        synced = synced && sync_staged(index_change_staged_name(index_path_, entry.slot));
    if (!synced || !plat::write_journal_file(index_change_journal_name(index_path_),
                                             index_change_journal_text(entries_))) {
        error_ = errno;
        abandon();
        return false;
    }
    const bool finished = finish_journal(index_path_, entries_, error_);
    active_ = false;
    auto& under_way = changes_under_way();
    under_way.erase(std::find(under_way.begin(), under_way.end(), index_path_));
    return finished;
}

void IndexChange::abandon()
{
    if (!active_)
        return;
    active_ = false;
    auto& under_way = changes_under_way();
    under_way.erase(std::find(under_way.begin(), under_way.end(), index_path_));
    remove_staged_files(index_path_);
}

}  // namespace veldor

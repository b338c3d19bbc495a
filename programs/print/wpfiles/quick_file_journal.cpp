#include "wpfiles/quick_file_journal.h"

#include "indexdata/backup_names.h"

#include <array>
#include <cerrno>

namespace veldor {

namespace {

constexpr std::string_view KEPT_LINE = "kept";
// A journal is a few names: anything longer is not one.
constexpr std::size_t JOURNAL_LIMIT = 16 * 1024;

std::string journal_name(std::string_view index)
{
    return std::string(index) + "." + std::string(QUICK_FILE_JOURNAL_EXTENSION);
}

// Whether `name` is a numbered name beside the index with `extension`, as the quick file
// makes them: a journal naming anything else is not the program's, and nothing of it is
// loaded or removed.
bool is_numbered_beside(std::string_view name, std::string_view index, std::string_view extension)
{
    const std::size_t folder_end = index.rfind('/') + 1;
    return name.size() > folder_end && name.substr(0, folder_end) == index.substr(0, folder_end) &&
           name.find('/', folder_end) == std::string_view::npos &&
           is_numbered_backup_name(name.substr(folder_end), index, "." + std::string(extension));
}

bool write_all(plat::fs::File& file, std::string_view text)
{
    return file.write(text.data(), text.size()) == static_cast<long>(text.size()) && file.sync();
}

}  // namespace

QuickFileJournal::~QuickFileJournal() { finish(); }

bool QuickFileJournal::begin(std::string_view index, const QuickFileNames& names)
{
    finish();
    const std::string path = journal_name(index);
    plat::fs::OpenFlags flags;
    flags.access = plat::fs::Access::read_write;
    flags.create = true;
    flags.exclusive = true;
    flags.share = plat::fs::Share::deny_all;
    file_ = plat::fs::open(path, flags, 0600);
    if (!file_)
        return false;
    path_ = path;
    names_ = names;
    settings_kept_ = false;
    if (write_all(file_, names.printer + "\n" + names.wp + "\n" + names.layout + "\n" +
                             names.quick + "\n"))
        return true;
    finish();
    return false;
}

bool QuickFileJournal::mark_settings_kept()
{
    settings_kept_ = write_all(file_, std::string(KEPT_LINE) + "\n");
    return settings_kept_;
}

bool QuickFileJournal::take_left(std::string_view index)
{
    finish();
    const std::string path = journal_name(index);
    plat::fs::OpenFlags flags;
    flags.access = plat::fs::Access::read_write;
    flags.share = plat::fs::Share::deny_all;
    file_ = plat::fs::open(path, flags);
    if (!file_)
        return false;
    path_ = path;
    std::string text(JOURNAL_LIMIT, '\0');
    const long read = file_.read(text.data(), text.size());
    text.resize(read > 0 ? static_cast<std::size_t>(read) : 0);

    std::array<std::string, 5> lines;
    std::size_t count = 0;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos && count < lines.size();
         end = text.find('\n', start)) {
        lines[count++] = text.substr(start, end - start);
        start = end + 1;
    }
    // Cut short, it named no file yet: the files are made only once it is whole.
    if (count < 4) {
        finish();
        return false;
    }
    names_ = {lines[0], lines[1], lines[2], lines[3]};
    settings_kept_ = count == 5 && lines[4] == KEPT_LINE;
    const bool ours = is_numbered_beside(names_.printer, index, "vpt") &&
                      is_numbered_beside(names_.wp, index, "vwp") &&
                      is_numbered_beside(names_.layout, index, "lay") &&
                      (names_.quick.empty() || is_numbered_beside(names_.quick, index, "RTF") ||
                       is_numbered_beside(names_.quick, index, "TXT"));
    if (!ours) {
        // Naming files elsewhere (the index moved since, or the file was changed by hand): none
        // of them is touched, but the journal goes, since a journal left in place would stop
        // every later quick file of the index from starting its own.
        finish();
    }
    return ours;
}

void QuickFileJournal::finish()
{
    if (!file_)
        return;
    plat::fs::remove_exact(path_);
    file_.close();
    path_.clear();
}

}  // namespace veldor

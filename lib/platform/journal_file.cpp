/*
 * Builds, checks, reads and replaces journals. A writer hands the result of journal_text to
 * write_journal_file; a reader hands the bytes from read_journal_file to journal_lines with the
 * same limit, which refuses a text that filled the extra byte. Calls share no state but the files
 * themselves, and writing and cleanup meet on the name that unfinished_name derives.
 */
#include "platform/journal_file.h"

#include "platform/errno_keeper.h"

namespace veldor::plat {

namespace {

constexpr std::string_view JOURNAL_END = "end";

std::string unfinished_name(std::string_view path) { return std::string(path) + "0"; }

}  // namespace

std::string journal_text(std::string_view heading, const std::vector<std::string>& lines)
{
    std::string text = std::string(heading) + "\n";
    for (const std::string& line : lines)
        text += line + "\n";
    return text + std::string(JOURNAL_END) + "\n";
}

std::optional<std::vector<std::string_view>> journal_lines(std::string_view text,
                                                           std::string_view heading,
                                                           std::size_t limit)
{
    // The final line end guarantees that each find below succeeds; empty text is refused here too.
    if (text.size() > limit || !text.ends_with('\n'))
        return std::nullopt;
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Two lines are the least, so that one line can't serve as both heading and end.
    if (lines.size() < 2 || lines.front() != heading || lines.back() != JOURNAL_END)
        return std::nullopt;
    // The views point into `text`, which must outlive them.
    return std::vector<std::string_view>(lines.begin() + 1, lines.end() - 1);
}

std::optional<std::string> read_journal_file(std::string_view path, std::size_t limit,
                                             fs::OpenFlags flags)
{
    fs::File file = fs::open(path, flags);
    if (!file)
        return std::nullopt;
    std::string text(limit + 1, '\0');
    const long read = file.read(text.data(), text.size());
    // A failed read gives an empty text, not nullopt; journal_lines then refuses it.
    text.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
    return text;
}

bool write_journal_file(std::string_view path, std::string_view text)
{
    const std::string writing = unfinished_name(path);
    remove_unfinished_journal(path);
    fs::File file = fs::create_temporary(writing);
    if (!file)
        return false;
    // A short write skips the sync and the rename, so `path` is untouched.
    const bool written = file.write(text.data(), text.size()) == static_cast<long>(text.size()) &&
                         file.sync() && file.close();
    if (!written || !fs::rename_replacing(writing, path)) {
        const ErrnoKeeper keep;
        fs::remove_exact(writing);
        return false;
    }
    // The journal is on the disk before the first change it stands for.
    if (!fs::sync_folder(fs::folder_of(path))) {
        // The journal already has its final name here, so that is the one to remove.
        const ErrnoKeeper keep;
        fs::remove_exact(path);
        return false;
    }
    return true;
}

void remove_unfinished_journal(std::string_view path)
{
    const std::string writing = unfinished_name(path);
    if (fs::exists_exact(writing))
        fs::remove_exact(writing);
}

}  // namespace veldor::plat

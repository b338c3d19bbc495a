#include "platform/trash_together.h"

#include "platform/errno_keeper.h"
#include "platform/files.h"
#include "platform/journal_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>


namespace veldor::plat::trash {

namespace {

constexpr std::string_view JOURNAL_HEADING = "VELDOR trash move";
// A journal names an index's few files: anything much longer is not one.
constexpr std::size_t JOURNAL_LIMIT = 256 * 1024;

int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::string> percent_decode(std::string_view encoded)
{
    std::string text;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%') {
            text += encoded[i];
            continue;
        }
        if (i + 2 >= encoded.size())
            return std::nullopt;
        const int high = hex_value(encoded[i + 1]);
        const int low = hex_value(encoded[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        text += static_cast<char>(high * 16 + low);
        i += 2;
    }
    // Only what percent_encode writes reads back: one spelling for each path.
    if (percent_encode(text) != encoded)
        return std::nullopt;
    return text;
}

bool is_absolute_path(const std::string& path)
{
    return path.size() > 1 && path.front() == '/' && path.find('\0') == std::string::npos;
}

bool is_plain_name(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

bool exists_native(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::string parent_of(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

void sync_native_folder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Every folder the move changed, so that what it did is on the disk before the journal goes.
void sync_folders(const std::vector<TrashPlace>& places)
{
    for (const TrashPlace& place : places) {
        sync_native_folder(place.root + "/files");
        sync_native_folder(place.root + "/info");
        sync_native_folder(parent_of(place.source));
    }
}

void remove_journal(std::string_view journal)
{
    fs::remove_exact(journal);
    fs::sync_folder(fs::folder_of(journal));
}

// Whether the place's record is the one written for its file (another file may have taken
// the name since the place was chosen).
bool record_is_ours(const TrashPlace& place)
{
    const int fd = ::open(record_path(place).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[8192];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    const std::string_view text(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
    return text.find("\nPath=" + percent_encode(place.recorded) + "\n") != std::string::npos;
}

// Puts back every file of `places` that is in the trash and not in its place, and removes
// their records.
void bring_back(const std::vector<TrashPlace>& places)
{
    const ErrnoKeeper keep;
    for (const TrashPlace& place : places) {
        if (exists_native(trashed_path(place)) && !exists_native(place.source))
            move_out(place);
        if ((!exists_native(trashed_path(place)) || exists_native(place.source)) &&
            record_is_ours(place))
            ::unlink(record_path(place).c_str());
    }
    sync_folders(places);
}

// Moves each file still in place into the trash, its record written first; false when one
// could not go.
bool send_the_rest(const std::vector<TrashPlace>& places)
{
    for (const TrashPlace& place : places) {
        if (!exists_native(place.source))
            continue;
        // A copy across file systems that the kill cut short: the file is still in place.
        if (place.copy_across)
            ::unlink(trashed_path(place).c_str());
        // Its record may have been cut short by the kill: it is written anew.
        ::unlink(record_path(place).c_str());
        if (!write_record(place))
            return false;
        if (!move_in(place))
            return false;
    }
    // A record of a file that is neither in its place nor in the trash (deleted meanwhile).
    for (const TrashPlace& place : places)
        if (!exists_native(trashed_path(place)) && record_is_ours(place))
            ::unlink(record_path(place).c_str());
    sync_folders(places);
    return true;
}

}  // namespace

std::string together_journal_text(const std::vector<TrashPlace>& places)
{
    std::vector<std::string> lines;
    for (const TrashPlace& place : places)
        lines.push_back(percent_encode(place.source) + " " + percent_encode(place.root) + " " +
                        percent_encode(place.name) + " " + percent_encode(place.recorded) + " " +
                        (place.copy_across ? "1" : "0"));
    return journal_text(JOURNAL_HEADING, lines);
}

std::optional<std::vector<TrashPlace>> parse_together_journal(std::string_view text)
{
    const auto lines = journal_lines(text, JOURNAL_HEADING, JOURNAL_LIMIT);
    if (!lines || lines->empty())
        return std::nullopt;
    std::vector<TrashPlace> places;
    for (const std::string_view line : *lines) {
        std::vector<std::string> fields;
        std::string_view rest = line;
        for (int field = 0; field < 4; ++field) {
            const std::size_t blank = rest.find(' ');
            if (blank == std::string_view::npos)
                return std::nullopt;
            const std::optional<std::string> decoded = percent_decode(rest.substr(0, blank));
            if (!decoded)
                return std::nullopt;
            fields.push_back(*decoded);
            rest = rest.substr(blank + 1);
        }
        if (rest != "0" && rest != "1")
            return std::nullopt;
        TrashPlace place{fields[0], fields[1], fields[2], fields[3], rest == "1"};
        if (!is_absolute_path(place.source) || !is_absolute_path(place.root) ||
            !is_plain_name(place.name) || place.recorded.empty())
            return std::nullopt;
        places.push_back(std::move(place));
    }
    return places;
}

bool send_together(const std::vector<std::string>& paths, std::string_view journal)
{
    std::vector<TrashPlace> places;
    for (const std::string& path : paths) {
        std::optional<TrashPlace> place = choose_place(path);
        if (!place)
            return false;
        places.push_back(std::move(*place));
    }
    if (!write_journal_file(journal, together_journal_text(places)))
        return false;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const bool sent = write_record(places[i]) && move_in(places[i]);
        if (!sent) {
            const ErrnoKeeper keep;
            // Its record, when written, goes with the others.
            bring_back(places);
            remove_journal(journal);
            return false;
        }
    }
    sync_folders(places);
    remove_journal(journal);
    return true;
}

void finish_sending_together(std::string_view journal)
{
    // A journal being written when its program was killed: nothing had moved.
    remove_unfinished_journal(journal);
    if (!fs::exists_exact(journal))
        return;
    const std::optional<std::string> text = read_journal_file(journal, JOURNAL_LIMIT);
    const std::optional<std::vector<TrashPlace>> places =
        text ? parse_together_journal(*text) : std::nullopt;
    // A file of that name that is not such a journal is left alone.
    if (!places)
        return;
    if (!send_the_rest(*places))
        bring_back(*places);
    remove_journal(journal);
}

}  // namespace veldor::plat::trash

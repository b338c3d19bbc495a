#include "platform/trash.h"

#include "platform/clock.h"
#include "platform/errno_keeper.h"
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace veldor::plat::trash {

namespace {

// A trash folder and the folder its records' paths are relative to (none for the home trash,
// whose records hold absolute paths).
struct TrashFolder {
    std::string root;
    std::string top_folder;
};

// Names tried for one file before the trash counts as full.
constexpr int NAME_ATTEMPTS = 10'000;

bool is_real_folder(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Creates `path` and the folders above it that are missing, the new ones private.
bool make_folders(const std::string& path)
{
    if (is_real_folder(path))
        return true;
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    if (!is_real_folder(path)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

std::optional<dev_t> device_of(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return st.st_dev;
}

std::string parent_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The highest folder above `folder` (absolute, no links) on the same file system.
std::string volume_top(const std::string& folder)
{
    const std::optional<dev_t> device = device_of(folder);
    std::string top = folder;
    while (top != "/" && device_of(parent_of(top)) == device)
        top = parent_of(top);
    return top;
}

std::string deletion_date()
{
    const LocalTime t = local_time(clock().now_seconds());
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

bool write_all(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string record_text(const std::string& recorded_path)
{
    return "[Trash Info]\nPath=" + percent_encode(recorded_path) +
           "\nDeletionDate=" + deletion_date() + "\n";
}

// Writes the record `info`, created exclusively so that two sessions never share one, on disk
// before it returns; false (errno says why) with nothing left there, or EEXIST when it was
// taken.
bool write_record_file(const std::string& info, const std::string& record)
{
    const int fd =
        ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = write_all(fd, record) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written) {
        const ErrnoKeeper keep;
        ::unlink(info.c_str());
        return false;
    }
    return true;
}

bool entry_exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::string candidate_name(const std::string& base, int attempt)
{
    return attempt == 1 ? base : base + "." + std::to_string(attempt);
}

// Takes a name free in both "files" and "info" and writes its record there; the name, or
// nothing (errno says why).
std::optional<std::string> reserve_name(const TrashFolder& trash, const std::string& base,
                                        const std::string& recorded_path)
{
    const std::string record = record_text(recorded_path);
    for (int attempt = 1; attempt <= NAME_ATTEMPTS; ++attempt) {
        const std::string name = candidate_name(base, attempt);
        if (entry_exists(trash.root + "/files/" + name))
            continue;
        if (write_record_file(trash.root + "/info/" + name + ".trashinfo", record))
            return name;
        if (errno != EEXIST)
            return std::nullopt;
    }
    errno = EEXIST;
    return std::nullopt;
}

// Copies the plain file `from` to the new file `to` with its permissions and times, on disk
// before it returns; nothing is left at `to` when it fails.
bool copy_file(const std::string& from, const std::string& to)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat st;
    const bool stated = ::fstat(in, &st) == 0;
    if (!stated || !S_ISREG(st.st_mode)) {
        // Only plain files are copied across; a folder there is moved or stays.
        if (stated)
            errno = EISDIR;
        const ErrnoKeeper keep;
        ::close(in);
        return false;
    }
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                           st.st_mode & 07777);
    if (out < 0) {
        const ErrnoKeeper keep;
        ::close(in);
        return false;
    }
    bool copied = true;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            copied = n == 0;
            break;
        }
        if (!write_all(out, std::string(buffer, static_cast<std::size_t>(n)))) {
            copied = false;
            break;
        }
    }
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    copied = copied && ::futimens(out, times) == 0 && ::fsync(out) == 0;
    copied = ::close(out) == 0 && copied;
    const ErrnoKeeper keep;
    ::close(in);
    if (!copied)
        ::unlink(to.c_str());
    return copied;
}

bool move_file(const std::string& from, const std::string& to, bool copy_across)
{
    if (::rename(from.c_str(), to.c_str()) == 0)
        return true;
    if (errno != EXDEV || !copy_across)
        return false;
    if (!copy_file(from, to))
        return false;
    if (::unlink(from.c_str()) == 0)
        return true;
    // The original cannot go: the copy would make the file twice.
    const ErrnoKeeper keep;
    ::unlink(to.c_str());
    return false;
}

// The path the record of `native_path` holds in `trash`: relative to its volume's top folder, or
// absolute in the home trash.
std::string recorded_path_in(const TrashFolder& trash, const std::string& native_path)
{
    if (!trash.top_folder.empty() && trash.top_folder != "/")
        return native_path.substr(trash.top_folder.size() + 1);
    if (!trash.top_folder.empty())
        return native_path.substr(1);
    return native_path;
}

std::string base_name(const std::string& native_path)
{
    return native_path.substr(native_path.rfind('/') + 1);
}

bool send_into(const TrashFolder& trash, const std::string& native_path, bool copy_across)
{
    if (!make_folders(trash.root + "/files") || !make_folders(trash.root + "/info"))
        return false;
    const std::optional<std::string> name =
        reserve_name(trash, base_name(native_path), recorded_path_in(trash, native_path));
    if (!name)
        return false;
    if (move_file(native_path, trash.root + "/files/" + *name, copy_across))
        return true;
    const ErrnoKeeper keep;
    ::unlink((trash.root + "/info/" + *name + ".trashinfo").c_str());
    return false;
}

// The file's absolute path with its folder's links resolved (the file itself, a link or not,
// is what goes); nothing when its folder cannot be found.
std::optional<std::string> absolute_path(std::string_view path)
{
    const std::string native = fs::resolve_existing_native(fs::to_native(path));
    const std::size_t slash = native.rfind('/');
    const std::string name = slash == std::string::npos ? native : native.substr(slash + 1);
    const std::string folder =
        slash == std::string::npos ? "." : slash == 0 ? "/" : native.substr(0, slash);
    if (name.empty() || name == "." || name == "..") {
        errno = EINVAL;
        return std::nullopt;
    }
    char resolved[PATH_MAX];
    if (!::realpath(folder.c_str(), resolved))
        return std::nullopt;
    const std::string absolute_folder = resolved;
    struct stat st;
    const std::string file = (absolute_folder == "/" ? "" : absolute_folder) + "/" + name;
    if (::lstat(file.c_str(), &st) != 0)
        return std::nullopt;
    return file;
}

// The volume's own trash: ".Trash/<uid>" under its top folder when an administrator made
// ".Trash" (a real folder with the sticky bit), else ".Trash-<uid>" there.
std::optional<TrashFolder> volume_trash(const std::string& top)
{
    const std::string uid = std::to_string(::getuid());
    const std::string base = top == "/" ? "" : top;
    struct stat st;
    const std::string shared = base + "/.Trash";
    if (::lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const std::string own = shared + "/" + uid;
        if (make_folders(own))
            return TrashFolder{own, top};
    }
    const std::string own = base + "/.Trash-" + uid;
    if (::mkdir(own.c_str(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    if (::lstat(own.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return std::nullopt;
    return TrashFolder{own, top};
}

}  // namespace

std::string home_trash_folder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/')
        return std::string(data) + "/Trash";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/share/Trash";
    return {};
}

std::string percent_encode(std::string_view native_path)
{
    static constexpr std::string_view kept = "-_.!~*'()/";
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : native_path) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= '0' && byte <= '9') || kept.find(c) != std::string_view::npos) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += digits[byte >> 4];
            encoded += digits[byte & 15];
        }
    }
    return encoded;
}

bool send_to_home_trash(std::string_view path)
{
    const std::optional<std::string> file = absolute_path(path);
    if (!file)
        return false;
    const std::string home = home_trash_folder();
    if (home.empty()) {
        errno = ENOENT;
        return false;
    }
    return send_into({home, {}}, *file, true);
}

std::optional<TrashPlace> choose_place(std::string_view path)
{
    const std::optional<std::string> file = absolute_path(path);
    if (!file)
        return std::nullopt;
    const std::string home = home_trash_folder();
    const std::string folder = parent_of(*file);
    const bool home_usable = !home.empty() && make_folders(home);
    std::optional<TrashFolder> trash;
    bool copy_across = false;
    if (home_usable && device_of(home) == device_of(folder))
        trash = TrashFolder{home, {}};
    else if ((trash = volume_trash(volume_top(folder))) &&
             !(make_folders(trash->root + "/files") && make_folders(trash->root + "/info")))
        trash.reset();
    if (!trash && !home_usable) {
        if (home.empty())
            errno = ENOENT;
        return std::nullopt;
    }
    if (!trash) {
        trash = TrashFolder{home, {}};
        copy_across = true;
    }
    // A volume's trash had its folders made when it was chosen.
    if (trash->root == home &&
        (!make_folders(trash->root + "/files") || !make_folders(trash->root + "/info")))
        return std::nullopt;
    TrashPlace place{*file, trash->root, {}, recorded_path_in(*trash, *file), copy_across};
    for (int attempt = 1; attempt <= NAME_ATTEMPTS; ++attempt) {
        place.name = candidate_name(base_name(*file), attempt);
        if (!entry_exists(trashed_path(place)) && !entry_exists(record_path(place)))
            return place;
    }
    errno = EEXIST;
    return std::nullopt;
}

bool write_record(const TrashPlace& place)
{
    return write_record_file(record_path(place), record_text(place.recorded));
}

bool move_in(const TrashPlace& place)
{
    if (entry_exists(trashed_path(place))) {
        errno = EEXIST;
        return false;
    }
    return move_file(place.source, trashed_path(place), place.copy_across);
}

bool move_out(const TrashPlace& place)
{
    if (entry_exists(place.source)) {
        errno = EEXIST;
        return false;
    }
    return move_file(trashed_path(place), place.source, place.copy_across);
}

std::string record_path(const TrashPlace& place)
{
    return place.root + "/info/" + place.name + ".trashinfo";
}

std::string trashed_path(const TrashPlace& place) { return place.root + "/files/" + place.name; }

}  // namespace veldor::plat::trash

/*
 * Carries out file and folder work through Linux system calls for callers whose names are in a
 * code page. A name goes through to_native into UTF-8 and, where another case may stand in for it,
 * on through resolve_existing_native, which picks the entry on disk; functions that must not touch
 * a look-alike skip that second step. open and lock_folder express sharing as a flock lock on the
 * descriptor that the returned File owns, so the lock lasts while that File is open.
 */
#include "platform/files.h"

#include "platform/code_pages.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace veldor::plat::fs {

namespace {

int current_name_code_page = 850;

// Case folding for name comparison: ASCII and the Latin-1 capitals, which covers the names
// the code pages can hold that differ only in case.
char32_t fold(char32_t ch)
{
    if (ch >= U'A' && ch <= U'Z')
        return ch + 32;
    // The capitals U+00C0 to U+00DE sit 32 below their small letters: U+00C9 becomes U+00E9.
    // U+00D7 is the multiplication sign, and adding 32 would make it equal to the division sign.
    if (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7)
        return ch + 32;
    return ch;
}

bool same_name_ignoring_case(std::string_view a, std::string_view b)
{
    while (!a.empty() && !b.empty()) {
        const auto ca = cp::take_utf8(a);
        const auto cb = cp::take_utf8(b);
        if (!ca || !cb || fold(*ca) != fold(*cb))
            return false;
    }
    return a.empty() && b.empty();
}

bool entry_exists(const std::string& native)
{
    struct stat st;
    // lstat looks at the entry itself, so a link whose target is missing still counts as existing.
    return ::lstat(native.c_str(), &st) == 0;
}

}  // namespace

void set_name_code_page(int code_page) { current_name_code_page = code_page; }
int name_code_page() { return current_name_code_page; }

std::string to_native(std::string_view name) { return cp::to_utf8(current_name_code_page, name); }

bool from_native(std::string_view native, std::string& name)
{
    auto converted = cp::from_utf8(current_name_code_page, native);
    if (!converted)
        return false;
    name = std::move(*converted);
    return true;
}

std::string resolve_existing_native(const std::string& native_path)
{
    if (native_path.empty() || entry_exists(native_path))
        return native_path;
    const auto slash = native_path.rfind('/');
    // Splits at the last slash: "a/b.txt" searches "a" for "b.txt", "/b.txt" searches "/", and a
    // bare "b.txt" searches ".". Only the last component is matched loosely; the folder part must
    // be spelled as on disk.
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : native_path.substr(0, slash));
    const std::string last =
        slash == std::string::npos ? native_path : native_path.substr(slash + 1);
    if (last.empty())
        return native_path;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return native_path;
    // Several names may differ only in case; take the first in byte order so the choice is
    // the same every time.
    std::vector<std::string> matches;
    while (const dirent* entry = ::readdir(dir)) {
        if (same_name_ignoring_case(entry->d_name, last))
            matches.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    if (matches.empty())
        return native_path;
    const std::string& match = *std::min_element(matches.begin(), matches.end());
    return slash == std::string::npos ? match : native_path.substr(0, slash + 1) + match;
}

// File ---------------------------------------------------------------------------------------

File::~File() { close(); }

File::File(File&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

File& File::operator=(File&& other) noexcept
{
    // The descriptor held so far is closed first, which also gives up its lock. Without the
    // self-check a move onto itself would close the file.
    if (this != &other) {
        close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

long File::read(void* buffer, std::size_t count)
{
    if (fd_ < 0) {
        errno = EBADF;
        return -1;
    }
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(fd_, out + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        // An error after some bytes have arrived returns those bytes, so -1 means that none did.
        if (n < 0)
            return done > 0 ? static_cast<long>(done) : -1;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long>(done);
}

long File::write(const void* buffer, std::size_t count)
{
    if (fd_ < 0) {
        errno = EBADF;
        return -1;
    }
    const auto* in = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd_, in + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return done > 0 ? static_cast<long>(done) : -1;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long>(done);
}

Copied File::write_from(File& source, std::int64_t offset, std::size_t count)
{
    if (fd_ < 0 || source.fd_ < 0) {
        errno = EBADF;
        return source.fd_ < 0 ? Copied::read_failed : Copied::write_failed;
    }
    // `done` and `from` carry over from the system copy to the buffered one, so the second loop
    // starts at the first byte not yet copied.
    std::size_t done = 0;
    off_t from = static_cast<off_t>(offset);
    while (done < count) {
        // The null output offset makes the call write at this file's own position and advance it,
        // which is where write() continues later. Passing `from` leaves the source's position
        // alone.
        const ssize_t n = ::copy_file_range(source.fd_, &from, fd_, nullptr, count - done, 0);
        if (n < 0 && errno == EINTR)
            continue;
        // Some file systems copy nothing and say so with 0, others with an error, and an error
        // does not say which of the two files failed: the rest goes through a buffer, where
        // the read and the write each tell their own failure.
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    // At most 1 MiB and no more than is left: 300 KiB to go give 300 KiB, and nothing to go gives
    // an empty buffer that the loop never uses.
    std::vector<char> buffer(std::min<std::size_t>(count - done, std::size_t{1} << 20));
    while (done < count) {
        const std::size_t part = std::min(buffer.size(), count - done);
        ssize_t n;
        do
            n = ::pread(source.fd_, buffer.data(), part, from);
        while (n < 0 && errno == EINTR);
        // An error, or the source's end before `count` bytes.
        if (n <= 0)
            return Copied::read_failed;
        if (write(buffer.data(), static_cast<std::size_t>(n)) != n)
            return Copied::write_failed;
        done += static_cast<std::size_t>(n);
        from += n;
    }
    return Copied::whole;
}

std::int64_t File::seek(std::int64_t offset, Origin origin)
{
    if (fd_ < 0) {
        errno = EBADF;
        return -1;
    }
    return ::lseek(fd_, offset, static_cast<int>(origin));
}

std::int64_t File::tell() { return seek(0, Origin::current); }

std::int64_t File::size()
{
    struct stat st;
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        return -1;
    return st.st_size;
}

bool File::truncate(std::int64_t length) { return fd_ >= 0 && ::ftruncate(fd_, length) == 0; }

bool File::sync() { return fd_ >= 0 && ::fsync(fd_) == 0; }

bool File::close()
{
    if (fd_ < 0)
        return true;
    // Forgotten before the call, so a second close() or the destructor cannot close a number the
    // system has since given to another file.
    const int fd = fd_;
    fd_ = -1;
    // The descriptor is gone after close even when it reports an error; never retry it.
    return ::close(fd) == 0;
}

File open(std::string_view path, const OpenFlags& flags, int mode)
{
    // An entry that differs only in case is opened in place of the name given; with `create` and
    // `exclusive` it makes the open fail with EEXIST.
    const std::string native = resolve_existing_native(to_native(path));
    int oflags = O_CLOEXEC;
    switch (flags.access) {
    case Access::read: oflags |= O_RDONLY; break;
    case Access::write: oflags |= O_WRONLY; break;
    case Access::read_write: oflags |= O_RDWR; break;
    }
    if (flags.create)
        oflags |= O_CREAT;
    // POSIX leaves O_EXCL without O_CREAT undefined, so `exclusive` alone is ignored.
    if (flags.create && flags.exclusive)
        oflags |= O_EXCL;
    if (flags.append)
        oflags |= O_APPEND;

    int fd;
    do
        fd = ::open(native.c_str(), oflags, mode);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return File();
    // Owned from here on, so the early returns below also close the descriptor and release its
    // lock.
    File file = File::adopt(fd);

    struct stat st;
    if (::fstat(fd, &st) != 0)
        return File();
    if (S_ISDIR(st.st_mode)) {
        errno = EACCES;
        return File();
    }
    // The lock is taken before truncating, so a file another program holds is never emptied.
    const int lock = flags.share == Share::deny_all ? LOCK_EX : LOCK_SH;
    // Even deny_none takes a lock, a shared one, so that a deny_all opener finds the file in use.
    // LOCK_NB makes a conflict fail at once. The lock binds only programs that use flock too.
    if (::flock(fd, lock | LOCK_NB) != 0) {
        const int err = errno;
        file.close();
        errno = (err == EWOULDBLOCK) ? EACCES : err;
        return File();
    }
    if (flags.truncate && !file.truncate(0)) {
        const int err = errno;
        file.close();
        errno = err;
        return File();
    }
    return file;
}

File lock_folder(std::string_view path, Share share)
{
    const std::string native = resolve_existing_native(to_native(path));
    const int fd = ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return File();
    File folder = File::adopt(fd);
    const int lock = share == Share::deny_all ? LOCK_EX | LOCK_NB : LOCK_SH;
    int locked;
    // The shared request may wait for a holder to finish, and a signal can interrupt that wait.
    do
        locked = ::flock(fd, lock);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int err = errno;
        folder.close();
        errno = (err == EWOULDBLOCK) ? EACCES : err;
        return File();
    }
    return folder;
}

File create_temporary(std::string_view path)
{
    // The name is used without the search by case. O_EXCL refuses an entry of that very name, a
    // link included.
    const std::string native = to_native(path);
    const int fd =
        ::open(native.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    return fd < 0 ? File() : File::adopt(fd);
}

// Names and folders ---------------------------------------------------------------------------

bool exists(std::string_view path)
{
    return entry_exists(resolve_existing_native(to_native(path)));
}

bool is_directory(std::string_view path)
{
    struct stat st;
    const std::string native = resolve_existing_native(to_native(path));
    return ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool same_file(std::string_view a, std::string_view b)
{
    struct stat first;
    struct stat second;
    const std::string native_a = resolve_existing_native(to_native(a));
    const std::string native_b = resolve_existing_native(to_native(b));
    // Inode numbers repeat between file systems, so the device has to match too. A name that stat
    // cannot reach gives false.
    return ::stat(native_a.c_str(), &first) == 0 && ::stat(native_b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool remove(std::string_view path)
{
    const std::string native = resolve_existing_native(to_native(path));
    struct stat st;
    // lstat does not follow links, so a link to a folder can be removed and the folder stays.
    if (::lstat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = EACCES;
        return false;
    }
    return ::unlink(native.c_str()) == 0;
}

bool remove_exact(std::string_view path) { return ::unlink(to_native(path).c_str()) == 0; }

bool rename(std::string_view from, std::string_view to)
{
    const std::string native_from = resolve_existing_native(to_native(from));
    const std::string native_to_given = to_native(to);
    // With a.txt and b.txt on disk, "a.txt" to "B.TXT" resolves to b.txt, another file, and is
    // refused; "a.txt" to "A.TXT" resolves to the source itself and is a plain rename; "a.txt" to
    // "c.txt" finds nothing and takes the no-replace rename.
    const std::string native_to = resolve_existing_native(native_to_given);
    // A target that exists is refused, except the source itself under another case.
    if (entry_exists(native_to) && native_to != native_from) {
        errno = EEXIST;
        return false;
    }
    if (native_to == native_from && native_to_given != native_from)
        return ::rename(native_from.c_str(), native_to_given.c_str()) == 0;
    // RENAME_NOREPLACE checks and renames in one step, so a file made at the target since the
    // check above is not overwritten.
    if (::renameat2(AT_FDCWD, native_from.c_str(), AT_FDCWD, native_to_given.c_str(),
                    RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without no-replace renames: the check above has to do.
    return ::rename(native_from.c_str(), native_to_given.c_str()) == 0;
}

bool rename_replacing(std::string_view from, std::string_view to)
{
    // Neither name is searched by case, so an entry that differs from `to` only in case is not
    // replaced.
    return ::rename(to_native(from).c_str(), to_native(to).c_str()) == 0;
}

bool exists_exact(std::string_view path)
{
    struct stat st;
    return ::lstat(to_native(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool sync_folder(std::string_view folder)
{
    // Empty stands for the current folder, which fits folder_of: it returns an empty folder for a
    // bare name.
    const std::string native = folder.empty() ? std::string(".") : to_native(folder);
    const int fd = ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool mkdir(std::string_view path) { return ::mkdir(to_native(path).c_str(), 0777) == 0; }

bool rmdir(std::string_view path)
{
    return ::rmdir(resolve_existing_native(to_native(path)).c_str()) == 0;
}

std::int64_t free_bytes(std::string_view path)
{
    const std::string native = path.empty() ? std::string(".") : to_native(path);
    struct statvfs st;
    if (::statvfs(native.c_str(), &st) != 0)
        return -1;
    // f_bavail counts the blocks open to unprivileged users in units of f_frsize: 1000 blocks of
    // 4096 bytes give 4096000.
    return static_cast<std::int64_t>(st.f_bavail) * static_cast<std::int64_t>(st.f_frsize);
}

std::string current_folder()
{
    std::vector<char> buffer(256);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return "/";
        buffer.resize(buffer.size() * 2);
    }
    std::string name;
    // A folder name that the code page cannot hold is returned as its bytes on disk.
    return from_native(buffer.data(), name) ? name : std::string(buffer.data());
}

bool change_folder(std::string_view path)
{
    return ::chdir(resolve_existing_native(to_native(path)).c_str()) == 0;
}

bool is_path_separator(char c) { return c == '/'; }

std::string_view folder_of(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    // "a/b.txt" gives "a/" and "/" gives "/". The result points into `path` and must not outlive
    // that text.
    return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash + 1);
}

int check_drive(char drive)
{
    if (drive == root_drive)
        return 1;
    if ((drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z'))
        return 0;
    return -1;
}

}  // namespace veldor::plat::fs

/*
 * Provides buffered streams with optional text translation, and replaces files by writing a new
 * one beside the target and renaming it into place. A stream has one buffer that holds either
 * read-ahead or pending output; reading_ tells which, and start_reading and start_writing switch
 * between them so that the file position stays right. A stream with a replace_target_ commits in
 * close and is discarded if dropped before that. Replacement offers the same commit without the
 * buffering, and both end in sync_close_rename. The leftover functions delete new files that were
 * neither renamed nor removed, recognising them by their names.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace veldor::plat::fs {

namespace {

// A new file beside a target is named for it with the unfinished-copy mark and six letters or
// digits that mkostemp makes unique.
constexpr std::string_view unique_letters = "XXXXXX";
constexpr char ctrl_z = 26;

struct ParsedMode {
    OpenFlags flags;
    bool text = true;
    bool valid = false;
};

// Only the first letter, a '+' and a 'b' anywhere in the mode count, so "r+b" and "rb+" mean the
// same. Without a 'b' the stream is text. An empty mode or another first letter leaves valid
// false.
ParsedMode parse_mode(std::string_view mode)
{
    ParsedMode parsed;
    if (mode.empty())
        return parsed;
    const bool plus = mode.find('+') != std::string_view::npos;
    OpenFlags& f = parsed.flags;
    switch (mode[0]) {
    case 'r': f.access = plus ? Access::read_write : Access::read; break;
    case 'w':
        f.access = plus ? Access::read_write : Access::write;
        f.create = f.truncate = true;
        break;
    case 'a':
        f.access = plus ? Access::read_write : Access::write;
        f.create = f.append = true;
        break;
    default: return parsed;
    }
    parsed.text = mode.find('b') == std::string_view::npos;
    parsed.valid = true;
    return parsed;
}

mode_t creation_mode()
{
    // umask can only be read by setting it, so it is set to 0 and put back at once. With a mask of
    // 022 the result is 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Gives a new file the permissions of the file it is to replace, or the usual ones for a new
// file, before anything is written to it.
void take_target_mode(int fd, const std::string& target)
{
    struct stat st;
    // The mask 07777 drops the file type from st_mode and keeps the permission, set-id and sticky
    // bits. fchmod ignores the umask, which is why creation_mode has to apply it.
    const mode_t mode =
        ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : creation_mode();
    ::fchmod(fd, mode);
}

// A new file beside `target` (a native path) with the old one's permissions, or the usual ones
// for a new file; its native name goes to `temp_path`. -1 when it cannot be created.
int create_beside(const std::string& target, std::string& temp_path)
{
    std::vector<char> name(target.begin(), target.end());
    name.insert(name.end(), unfinished_copy_mark.begin(), unfinished_copy_mark.end());
    name.insert(name.end(), unique_letters.begin(), unique_letters.end());
    name.push_back('\0');
    // mkostemp overwrites the six X's in place, so it needs a writable, terminated array, and the
    // array holds the real name afterwards. The file starts out readable and writable by its owner
    // alone.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    take_target_mode(fd, target);
    temp_path = name.data();
    return fd;
}

// The target's name when `name` is what create_beside makes of a target's name, else none.
std::optional<std::string_view> beside_target(std::string_view name)
{
    const std::size_t tail = unfinished_copy_mark.size() + unique_letters.size();
    // A name no longer than the tail has no target name in front of it, so it is not accepted.
    if (name.size() <= tail ||
        name.substr(name.size() - tail, unfinished_copy_mark.size()) != unfinished_copy_mark)
        return std::nullopt;
    const bool unique = std::all_of(name.end() - static_cast<std::ptrdiff_t>(unique_letters.size()),
                                    name.end(), [](char c) {
                                        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                               (c >= '0' && c <= '9');
                                    });
    if (!unique)
        return std::nullopt;
    return name.substr(0, name.size() - tail);
}

// Deletes the plain files of `folder` (native) that create_beside made for a target whose native
// name `is_target` accepts. A folder or link of such a name is someone else's.
void remove_beside_files(const std::string& folder,
                         const std::function<bool(std::string_view)>& is_target)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    // Names are gathered first and deleted after the folder is closed, so that the deletions
    // cannot disturb the scan.
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(dir)) {
        const std::optional<std::string_view> target = beside_target(entry->d_name);
        if (target && is_target(*target))
            leftovers.push_back(folder + "/" + entry->d_name);
    }
    ::closedir(dir);
    for (const std::string& leftover : leftovers) {
        struct stat st;
        // lstat looks at a link itself rather than at what it points to, so a link to a plain file
        // fails the S_ISREG test and stays.
        if (::lstat(leftover.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            ::unlink(leftover.c_str());
    }
}

// Syncs and closes `file`, then renames `temp_path` over `target`; removes it on failure.
bool sync_close_rename(File& file, const std::string& temp_path, const std::string& target,
                       bool ok)
{
    // The contents must reach the disk before the rename; otherwise a crash could leave the
    // target's name on an incomplete file. Each later step runs only if the earlier ones
    // succeeded, except the close.
    ok = ok && ::fsync(file.descriptor()) == 0;
    // close stands first so that the file is closed even when ok is already false.
    ok = file.close() && ok;
    ok = ok && ::rename(temp_path.c_str(), target.c_str()) == 0;
    if (!ok) {
        // unlink may change errno, and the caller needs the cause of the first failure.
        const int err = errno;
        ::unlink(temp_path.c_str());
        errno = err;
        return false;
    }
    // The rename itself lasts through a crash only once the folder is on disk too. Some file
    // systems cannot sync a folder; the new file is in place all the same.
    const std::size_t slash = target.rfind('/');
    // The slash is kept, so "/f" gives "/" and "a/f" gives "a/"; a bare name gives the current
    // folder.
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}


}  // namespace

Stream::~Stream() { release(); }

// A stream dropped without close(): a replacement never reached its end, so the old file
// stays; any other stream is closed.
void Stream::release()
{
    if (!is_open())
        return;
    if (!replace_target_.empty())
        discard_replacement();
    else
        close();
}

Stream::Stream(Stream&& other) noexcept
    : file_(std::move(other.file_)),
      text_(other.text_),
      writable_(other.writable_),
      reading_(other.reading_),
      eof_(other.eof_),
      failed_(other.failed_),
      buffer_(std::move(other.buffer_)),
      pos_(other.pos_),
      replace_target_(std::move(other.replace_target_)),
      temp_path_(std::move(other.temp_path_))
{
    // A moved-from string may still hold text, and a non-empty replace_target_ is what marks a
    // stream as a replacement, so both names are cleared explicitly.
    other.replace_target_.clear();
    other.temp_path_.clear();
}

Stream& Stream::operator=(Stream&& other) noexcept
{
    if (this != &other) {
        // The stream held so far is ended first, by closing or discarding it, before its members
        // are overwritten.
        release();
        file_ = std::move(other.file_);
        text_ = other.text_;
        writable_ = other.writable_;
        reading_ = other.reading_;
        eof_ = other.eof_;
        failed_ = other.failed_;
        buffer_ = std::move(other.buffer_);
        pos_ = other.pos_;
        replace_target_ = std::move(other.replace_target_);
        temp_path_ = std::move(other.temp_path_);
        other.replace_target_.clear();
        other.temp_path_.clear();
    }
    return *this;
}

// Replaces the whole buffer, so callers use it only once the read-ahead is used up. False means
// end of file or an error; only the error sets failed_.
bool Stream::fill()
{
    buffer_.resize(buffer_limit);
    pos_ = 0;
    const long n = file_.read(buffer_.data(), buffer_.size());
    if (n <= 0) {
        buffer_.clear();
        if (n < 0)
            failed_ = true;
        return false;
    }
    buffer_.resize(static_cast<std::size_t>(n));
    return true;
}

bool Stream::start_reading()
{
    if (reading_)
        return true;
    // Pending output must be written before the buffer is reused for reading. flush also reports
    // an earlier failure, so a failed stream cannot switch over from writing.
    if (!flush())
        return false;
    reading_ = true;
    buffer_.clear();
    pos_ = 0;
    return true;
}

bool Stream::start_writing()
{
    if (!reading_)
        return true;
    // Give back the read-ahead so writing continues where reading stopped.
    const auto unread = static_cast<std::int64_t>(buffer_.size() - pos_);
    // The file stands at the end of the read-ahead. With 10 bytes buffered and pos_ at 4, it is
    // moved back by 6. If that fails, the stream stays in reading mode with its buffer intact.
    if (unread > 0 && file_.seek(-unread, Origin::current) < 0)
        return false;
    reading_ = false;
    buffer_.clear();
    pos_ = 0;
    return true;
}

// Returns the next character, or -1 at the end or on an error. Either way eof_ is then set and
// later calls return -1 until seek clears it.
int Stream::get()
{
    if (!is_open() || eof_ || !start_reading())
        return -1;
    if (pos_ >= buffer_.size() && !fill()) {
        eof_ = true;
        return -1;
    }
    const char c = buffer_[pos_];
    if (text_ && c == ctrl_z) {
        // The text ends here; the Ctrl-Z stays unread.
        eof_ = true;
        return -1;
    }
    ++pos_;
    if (text_ && c == '\r') {
        // The CR may be the last byte buffered, so the next block is fetched to see whether an LF
        // follows. c was copied beforehand because fill overwrites the buffer. A CR without an LF
        // is returned as it is, and the byte after it stays unread.
        if (pos_ >= buffer_.size() && !fill())
            return '\r';
        if (buffer_[pos_] == '\n') {
            ++pos_;
            return '\n';
        }
    }
    // The cast keeps a byte such as 0xFF at 255, distinct from the -1 that marks the end.
    return static_cast<unsigned char>(c);
}

// Takes at most max - 1 characters, as if one place were kept for a terminator: a max of 5 gives
// up to 4, and a max of 0 or 1 reads nothing and returns false. The line end is kept, which lets a
// caller tell a whole line from one cut short.
bool Stream::read_line(std::string& line, std::size_t max)
{
    line.clear();
    while (line.size() + 1 < max) {
        const int c = get();
        if (c < 0)
            break;
        line.push_back(static_cast<char>(c));
        if (c == '\n')
            break;
    }
    return !line.empty();
}

// Returns how many bytes were stored, which is less than count at the end or on an error. Binary
// data is copied in blocks; text goes through get one character at a time, so count refers to
// translated characters and a CR LF pair takes one place.
std::size_t Stream::read(void* buffer, std::size_t count)
{
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    if (!text_) {
        if (!is_open() || eof_ || !start_reading())
            return 0;
        while (done < count) {
            if (pos_ >= buffer_.size() && !fill()) {
                eof_ = true;
                break;
            }
            const std::size_t n = std::min(count - done, buffer_.size() - pos_);
            std::memcpy(out + done, buffer_.data() + pos_, n);
            pos_ += n;
            done += n;
        }
        return done;
    }
    while (done < count) {
        const int c = get();
        if (c < 0)
            break;
        out[done++] = static_cast<char>(c);
    }
    return done;
}

bool Stream::write_out(const char* data, std::size_t count)
{
    // A short write counts as a failure too. failed_ then stays set, seek does not clear it, and a
    // replacement stream will not be committed.
    if (file_.write(data, count) != static_cast<long>(count)) {
        failed_ = true;
        return false;
    }
    return true;
}

bool Stream::write(const void* buffer, std::size_t count)
{
    if (!writable_)
        errno = EBADF;
    // start_writing comes last because it may move the file, which should happen only for a stream
    // that can take the write. A refused write also marks the stream as failed.
    if (!is_open() || !writable_ || failed_ || !start_writing()) {
        failed_ = true;
        return false;
    }
    const auto* in = static_cast<const char*>(buffer);
    if (!text_) {
        buffer_.append(in, count);
    } else {
        // Each run up to a line end is appended whole, the line end as CR LF.
        const char* end = in + count;
        // "a\nb" is stored as the four bytes a, CR, LF, b.
        while (in < end) {
            const auto* feed =
                static_cast<const char*>(std::memchr(in, '\n', static_cast<std::size_t>(end - in)));
            if (!feed) {
                buffer_.append(in, end);
                break;
            }
            buffer_.append(in, feed).append("\r\n");
            in = feed + 1;
        }
    }
    // The limit is checked after the whole block is appended, so the buffer can grow beyond it
    // before it is written out in one go.
    if (buffer_.size() >= buffer_limit)
        return flush();
    return true;
}

bool Stream::flush()
{
    if (!is_open())
        return false;
    if (reading_ || buffer_.empty())
        return !failed_;
    const bool ok = write_out(buffer_.data(), buffer_.size());
    // The buffer is emptied even when the write failed, so the same bytes are not written again;
    // failed_ keeps the loss on record.
    buffer_.clear();
    return ok && !failed_;
}

// The position as the caller sees it, in bytes of the file. With the file at 100, read-ahead of 40
// bytes and 10 of them used, it is 70; with 5 bytes of pending output instead, it is 105.
std::int64_t Stream::tell()
{
    const std::int64_t at = file_.tell();
    if (at < 0)
        return -1;
    if (reading_)
        return at - static_cast<std::int64_t>(buffer_.size() - pos_);
    return at + static_cast<std::int64_t>(buffer_.size());
}

bool Stream::seek(std::int64_t offset, Origin origin)
{
    if (!is_open())
        return false;
    // A relative move counts from the caller's position, not from the file's, which runs ahead
    // while reading. It is turned into an absolute one while the buffer tell needs is still there.
    if (origin == Origin::current) {
        offset += tell();
        origin = Origin::begin;
    }
    // Pending output belongs at the old position, so it is written before the file moves.
    if (!reading_ && !flush())
        return false;
    buffer_.clear();
    pos_ = 0;
    eof_ = false;
    return file_.seek(offset, origin) >= 0;
}

bool Stream::close()
{
    if (!is_open())
        return false;
    // Output still buffered can fail here, so the result of close matters as much as that of
    // write.
    bool ok = flush();
    if (replace_target_.empty())
        return file_.close() && ok;
    // One failure at any time in the stream's life is enough to drop the new file and leave the
    // target as it was.
    ok = sync_close_rename(file_, temp_path_, replace_target_, ok && !failed_);
    replace_target_.clear();
    temp_path_.clear();
    return ok;
}

void Stream::discard_replacement()
{
    file_.close();
    ::unlink(temp_path_.c_str());
    replace_target_.clear();
    temp_path_.clear();
}

Stream fopen(std::string_view path, std::string_view mode, Share share)
{
    const ParsedMode parsed = parse_mode(mode);
    Stream stream;
    if (!parsed.valid) {
        // A bad mode gives a stream that is not open, with errno as the only explanation.
        errno = EINVAL;
        return stream;
    }
    OpenFlags flags = parsed.flags;
    flags.share = share;
    stream.file_ = open(path, flags, static_cast<int>(creation_mode()));
    stream.text_ = parsed.text;
    stream.writable_ = parsed.flags.access != Access::read;
    return stream;
}

Stream fopen_replacing(std::string_view path, bool text)
{
    Stream stream;
    // The resolved path serves both as the rename target and as the start of the new file's name.
    // Both are thus in one folder, as rename cannot cross file systems.
    const std::string target = resolve_existing_native(to_native(path));
    std::string temp_path;
    const int fd = create_beside(target, temp_path);
    if (fd < 0)
        return stream;
    stream.file_ = File::adopt(fd);
    stream.text_ = text;
    stream.writable_ = true;
    stream.replace_target_ = target;
    stream.temp_path_ = std::move(temp_path);
    return stream;
}

Replacement::Replacement(std::string_view path)
    : target_(resolve_existing_native(to_native(path)))
{
    const int fd = create_beside(target_, temp_path_);
    if (fd >= 0)
        file_ = File::adopt(fd);
}

// Here the caller chooses the new file's name. O_EXCL makes the open fail if that name exists,
// even as a link, and the 0600 mode keeps others out until the target's permissions are applied.
Replacement::Replacement(std::string_view path, std::string_view temp_path)
    : target_(resolve_existing_native(to_native(path))), temp_path_(to_native(temp_path))
{
    const int fd = ::open(temp_path_.c_str(),
                          O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    take_target_mode(fd, target_);
    file_ = File::adopt(fd);
}

bool Replacement::sync() { return file_.is_open() && ::fsync(file_.descriptor()) == 0; }

Replacement::~Replacement()
{
    // The name is removed only if this object opened the file. When the constructor failed because
    // the name was taken, the file already there is left alone.
    if (file_.is_open()) {
        file_.close();
        ::unlink(temp_path_.c_str());
    }
}

bool Replacement::commit()
{
    // A new file that was never made leaves no cause of its own behind: errno says so.
    if (!file_.is_open()) {
        errno = EBADF;
        return false;
    }
    // The file is closed whether or not the rename succeeds, and on failure the new file is
    // removed there, so a commit cannot be retried.
    return sync_close_rename(file_, temp_path_, target_, true);
}

// Creates the file at path but gives it the permissions of target; a failed creation is returned
// as it is.
File create_staged(std::string_view path, std::string_view target)
{
    File file = create_temporary(path);
    if (file)
        take_target_mode(file.descriptor(), resolve_existing_native(to_native(target)));
    return file;
}

void remove_replacement_leftovers(std::string_view path)
{
    const std::string target = resolve_existing_native(to_native(path));
    const std::size_t slash = target.rfind('/');
    // For "/f" the part before the slash is empty, so the root is named explicitly; "/a/f" gives
    // "/a", and a bare name the current folder.
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    const std::string target_name = slash == std::string::npos ? target : target.substr(slash + 1);
    // The whole name must match, so leftovers of other targets in the folder stay.
    remove_beside_files(folder, [&](std::string_view name) { return name == target_name; });
}

void remove_replacement_leftovers_where(std::string_view folder,
                                        const std::function<bool(std::string_view)>& is_target)
{
    const std::string native = resolve_existing_native(to_native(folder));
    // is_target sees the bare file name after conversion from its native form. A name that cannot
    // be converted is skipped and its file stays.
    remove_beside_files(native.empty() ? "." : native, [&](std::string_view native_name) {
        std::string name;
        return from_native(native_name, name) && is_target(name);
    });
}

}  // namespace veldor::plat::fs

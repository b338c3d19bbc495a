#pragma once
// Files as the programs expect them: sharing modes that keep a second program out of an open
// index, Windows text mode (CR LF on disk, Ctrl-Z ends the text), names looked up without regard
// to case when the exact name is missing, and replacement of a file by writing a new one and
// renaming it over the old one.
//
// Paths and names given to and returned by these functions are text in the name code page
// (the console's code page); on disk they are UTF-8. Failures return false or -1 and leave the
// reason in errno, as the C library does.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace veldor::plat::fs {

// The code page in which the programs hold file names (437, 850 or 1252). 850 until set.
void set_name_code_page(int code_page);
int name_code_page();
// Converts a name between the name code page and UTF-8 on disk. `from_native` fails (returns
// false) for a name the code page cannot represent.
std::string to_native(std::string_view name);
bool from_native(std::string_view native, std::string& name);

// The existing file or folder that `path` names: the exact name when it exists, else the one
// entry of its folder whose name matches the last component without regard to case, else
// `path` unchanged. Works on native (UTF-8) paths.
std::string resolve_existing_native(const std::string& native_path);

enum class Access { read, write, read_write };
enum class Share {
    deny_all,  // nobody else may open the file while this handle is open
    deny_none  // others may open it too, unless one of them denies all
};

struct OpenFlags {
    Access access = Access::read;
    bool create = false;    // create when missing
    bool exclusive = false; // fail when it exists (with create)
    bool truncate = false;  // empty it after the lock is taken
    bool append = false;    // every write goes to the end
    Share share = Share::deny_none;
};

// Seek origins, as the C library numbers them.
enum class Origin { begin = 0, current = 1, end = 2 };

// What a copy from one file into another came to: every byte copied, or a failure to read the
// source (an error, or its end before the bytes asked for), or to write them.
enum class Copied { whole, read_failed, write_failed };

// A low-level handle in binary mode. Move-only; closes on destruction.
class File {
public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool is_open() const { return fd_ >= 0; }
    explicit operator bool() const { return is_open(); }
    // Bytes read (0 at the end), or -1.
    long read(void* buffer, std::size_t count);
    // Bytes written, or -1. A count below `count` is a short write.
    long write(const void* buffer, std::size_t count);
    // Writes `count` bytes of `source` from its byte `offset` on, as write() does, without
    // bringing them through the process where the system can copy them itself; `source`'s own
    // position stays where it was. Which side failed, when one did (errno says why).
    Copied write_from(File& source, std::int64_t offset, std::size_t count);
    // New position, or -1.
    std::int64_t seek(std::int64_t offset, Origin origin);
    std::int64_t tell();
    std::int64_t size();
    bool truncate(std::int64_t length);
    // Puts what was written on the disk; false when that failed.
    bool sync();
    // Closes the handle; false when the close reported an error.
    bool close();
    int descriptor() const { return fd_; }
    // Takes ownership of an open descriptor.
    static File adopt(int fd) { return File(fd); }

private:
    explicit File(int fd) : fd_(fd) {}
    int fd_ = -1;
};

// Opens `path` (case-insensitive fallback for existing files). Sharing is taken right after
// the open and before any truncation; a sharing conflict fails with EACCES. New files get
// `mode` (less the umask). The handle is closed on exec.
File open(std::string_view path, const OpenFlags& flags, int mode = 0666);

// The folder `path` opened only to hold its lock, as sessions hold a folder whose files they
// share: shared (Share::deny_none), waiting while another holds it alone, or alone
// (Share::deny_all), failing at once with EACCES while anyone else holds it. The lock lasts
// while the handle is open and ends with the process.
File lock_folder(std::string_view path, Share share);

// A buffered stream in the manner of the C library's FILE, text or binary.
// Text mode turns LF into CR LF on writing; on reading it turns CR LF into LF and takes
// Ctrl-Z as the end of the text.
class Stream {
public:
    Stream() = default;
    ~Stream();
    Stream(Stream&& other) noexcept;
    Stream& operator=(Stream&& other) noexcept;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    bool is_open() const { return file_.is_open(); }
    explicit operator bool() const { return is_open(); }

    // The next byte (0..255), or -1 at the end of the text or on an error.
    int get();
    // Reads a line as the C library's fgets does: up to and including the next LF, or
    // `max` - 1 bytes, whichever comes first. False at the end of the text with nothing read.
    bool read_line(std::string& line, std::size_t max);
    // Reads up to `count` bytes; returns how many arrived.
    std::size_t read(void* buffer, std::size_t count);
    // Writes the bytes; returns false on any failure (the stream then stays failed).
    bool write(const void* buffer, std::size_t count);
    bool write(std::string_view text) { return write(text.data(), text.size()); }
    // One byte; the common case (buffered writing, room left, no line end to turn) stays inline
    // because the output writes most of its text a byte at a time.
    bool put(char c)
    {
        if (is_open() && writable_ && !failed_ && !reading_ && !(text_ && c == '\n') &&
            buffer_.size() + 1 < buffer_limit) {
            buffer_.push_back(c);
            return true;
        }
        return write(&c, 1);
    }

    bool flush();
    std::int64_t tell();
    bool seek(std::int64_t offset, Origin origin);
    bool at_end() const { return eof_; }
    bool failed() const { return failed_; }

    // Flushes and closes. For a stream opened with `fopen_replacing` this is also the moment the
    // new file replaces the old one. False when anything written since the open failed, or the
    // flush, close or rename did; the old file is then left as it was.
    bool close();

private:
    // Written bytes are held until there are this many.
    static constexpr std::size_t buffer_limit = 64 * 1024;

    friend Stream fopen(std::string_view, std::string_view, Share);
    friend Stream fopen_replacing(std::string_view, bool);
    void release();
    bool fill();
    bool start_reading();
    bool start_writing();
    bool write_out(const char* data, std::size_t count);
    void discard_replacement();

    File file_;
    bool text_ = false;
    bool writable_ = false;
    bool reading_ = false;   // the buffer holds read-ahead
    bool eof_ = false;
    bool failed_ = false;
    std::string buffer_;
    std::size_t pos_ = 0;
    std::string replace_target_;  // native path the temporary replaces on close
    std::string temp_path_;       // native path of that temporary
};

// Opens a stream with a C library mode ("r", "w", "a", "r+", "w+", "a+", each with an optional
// "b" for binary or "t" for text; text is the default). Returns a closed stream on failure.
Stream fopen(std::string_view path, std::string_view mode, Share share = Share::deny_none);

// Opens a new temporary file beside `path` for writing; closing the stream renames it over
// `path` once every write and the close succeeded. An abandoned or failed stream removes the
// temporary and leaves `path` untouched.
Stream fopen_replacing(std::string_view path, bool text);

// A new file written beside `path` that takes its place when committed: synced, closed and
// renamed over the old one, so that at any moment the old file or the new one is on disk,
// never a mix. Until then, and when the commit fails, the old file is untouched; an
// uncommitted new file is removed.
class Replacement {
public:
    explicit Replacement(std::string_view path);
    // The new file under a given name, created exclusively (an existing file of that name, or a
    // link, makes the creation fail with EEXIST).
    Replacement(std::string_view path, std::string_view temp_path);
    ~Replacement();
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    // Closed when the new file could not be created (errno says why).
    File& file() { return file_; }
    // Flushes what was written so far to disk, so that a commit made later has little left to
    // flush; false when that failed (commit then fails too).
    bool sync();
    // False when a sync, the close or the rename failed, or the new file was never made
    // (EBADF); errno says why, and the old file stays.
    bool commit();

private:
    std::string target_;
    std::string temp_path_;
    File file_;
};

// The mark in the name of a new file written beside its target until it takes the target's
// place: the target's name, this mark and six unique letters or digits. No user names a file
// so, which lets a clean-up tell an unfinished copy from a user's "book1.IND.backup".
inline constexpr std::string_view unfinished_copy_mark = ".veldor-part-";

// Deletes the unfinished copies of `path` (Replacement without a name of its own, or
// fopen_replacing) that their process left when it was killed: plain files named for it with
// the mark. Only for the owner of `path`, when none of its replacements can be under way.
void remove_replacement_leftovers(std::string_view path);
// The same for every file of `folder` whose name (in the name code page, without the folder)
// `is_target` accepts.
void remove_replacement_leftovers_where(std::string_view folder,
                                        const std::function<bool(std::string_view)>& is_target);

// Creates a temporary work file exclusively (no following of links, mode 0600). Fails with
// EEXIST when the name is taken.
File create_temporary(std::string_view path);
// The same for a new file that is to take `target`'s place later: it gets the target's
// permissions (a new file's usual ones when there is no target yet).
File create_staged(std::string_view path, std::string_view target);

bool exists(std::string_view path);
bool is_directory(std::string_view path);
// Whether both names lead to one existing file (the same device and inode), also through
// links or another spelling of the name.
bool same_file(std::string_view a, std::string_view b);
// Deletes a file.
bool remove(std::string_view path);
// Deletes the file of exactly this name, never one that differs only in case; a folder of that
// name stays.
bool remove_exact(std::string_view path);
// Renames a file or folder; refuses (EEXIST) when `to` exists.
bool rename(std::string_view from, std::string_view to);
// Renames the file of exactly the name `from` to exactly the name `to`, replacing a file there
// in one step: at every moment `to` is the old file or the new one.
bool rename_replacing(std::string_view from, std::string_view to);
// Whether a plain file of exactly this name exists (no case-insensitive match, no link).
bool exists_exact(std::string_view path);
// Puts the folder's entries (names made, renamed or deleted in it) on the disk. False when that
// failed; some file systems cannot sync a folder and say so.
bool sync_folder(std::string_view folder);
bool mkdir(std::string_view path);
bool rmdir(std::string_view path);

// Free bytes on the file system that holds `path` (a file or folder; the current folder when
// empty); -1 when unknown.
std::int64_t free_bytes(std::string_view path = {});

// The current folder (absolute, in the name code page) and changing it.
std::string current_folder();
bool change_folder(std::string_view path);

// The one drive: the root of the file system, named '/'.
constexpr char root_drive = '/';
bool is_path_separator(char c);
// The folder part of `path`, its last separator included; empty for a bare name.
std::string_view folder_of(std::string_view path);
// 1 for the root drive, 0 for a drive letter (there are none), -1 for anything else.
int check_drive(char drive);

}  // namespace veldor::plat::fs

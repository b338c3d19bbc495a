// Loaded into a program a test starts (LD_PRELOAD): every read from a file whose path ends with
// VELDOR_TEST_FAILING_READS fails with EIO, as a failing disk's would; with
// VELDOR_TEST_FAILING_READS_WHILE set, only while a file of that path exists, so that a program
// can open its files before its reads of them begin to fail. A read is read(), pread() and the
// system's copy between files (copy_file_range(), its source read), as a failing disk fails
// them all.
//
// Further settings narrow the failure down to one read:
// - VELDOR_TEST_FAILING_READS_AT: only a read that takes in this byte of the file fails;
// - VELDOR_TEST_FAILING_READS_LONGER_THAN: only a read of more bytes than this fails, such as
//   the sort's and the merge's reads of many records at once, and not the reads of one entry
//   that the editor makes when it opens an index;
// - VELDOR_TEST_FAILING_READS_TIMES: only so many reads fail, those after them succeed;
// - VELDOR_TEST_FAILING_READS_AS=end: the read finds the end of the file (no bytes, no error)
//   rather than failing, as a file cut short under the program would read;
// - VELDOR_TEST_FAILING_READS_AS=part: the read gives the bytes before the byte _AT names (half
//   of those asked for without _AT) and fails with EIO only when there are none, as a disk that
//   fails inside a read does: the read after it, at that byte, fails (each counts in _TIMES).
//
// The folder a program writes in can fail it too, as a folder it may not write in or a full
// one would (also while VELDOR_TEST_FAILING_READS_WHILE's file exists, when that is set):
// - VELDOR_TEST_FAILING_CREATES: a new file whose path holds this text is not created
//   (open() with O_CREAT, mkostemp());
// - VELDOR_TEST_FAILING_RENAMES: a file is not renamed to a path that ends with this text;
// - VELDOR_TEST_FAILING_WRITES: writes to a file whose path holds this text, and the flushes
//   of it to the disk, fail (write(), pwrite(), fsync(), fdatasync());
// - VELDOR_TEST_FAILING_ERROR: the cause they fail with, EACCES (the default), EROFS, ENOSPC,
//   EDQUOT or EIO (a disk that fails as it is written).

#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

const char* setting(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// Failures are on while the file VELDOR_TEST_FAILING_READS_WHILE names exists, if it names one.
bool failing_now()
{
    const char* whilst = setting("VELDOR_TEST_FAILING_READS_WHILE");
    return whilst == nullptr || ::access(whilst, F_OK) == 0;
}

// The path of the descriptor's file, or nothing.
std::string path_of(int descriptor)
{
    char path[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    const ssize_t length = ::readlink(link.c_str(), path, sizeof path);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

bool names_failing_file(int descriptor)
{
    const char* ending = setting("VELDOR_TEST_FAILING_READS");
    if (ending == nullptr || !failing_now())
        return false;
    const std::string target = path_of(descriptor);
    if (target.empty())
        return false;
    const std::string end(ending);
    return target.size() >= end.size() &&
           target.compare(target.size() - end.size(), end.size(), end) == 0;
}

// Reads failed so far, across the program's threads.
std::atomic<long> failures{0};

// Whether the read of `count` bytes at `offset` of the file fails (and counts it when so).
bool fails(int descriptor, off_t offset, size_t count)
{
    if (count == 0 || !names_failing_file(descriptor))
        return false;
    if (const char* longer = setting("VELDOR_TEST_FAILING_READS_LONGER_THAN"))
        if (static_cast<long long>(count) <= std::atoll(longer))
            return false;
    if (const char* at = setting("VELDOR_TEST_FAILING_READS_AT")) {
        const long long byte = std::atoll(at);
        if (byte < offset || byte >= offset + static_cast<long long>(count))
            return false;
    }
    const char* times = setting("VELDOR_TEST_FAILING_READS_TIMES");
    const long most = times != nullptr ? std::atol(times) : -1;
    long failed = failures.load();
    do {
        if (most >= 0 && failed >= most)
            return false;
    } while (!failures.compare_exchange_weak(failed, failed + 1));
    return true;
}

bool failing_as(const char* how)
{
    const char* as = setting("VELDOR_TEST_FAILING_READS_AS");
    return as != nullptr && std::string(as) == how;
}

// What a failed read gives: the end of the file, or EIO.
ssize_t failure()
{
    if (failing_as("end"))
        return 0;
    errno = EIO;
    return -1;
}

// The bytes a failing read of `count` bytes at `offset` still gives: with AS=part, those before
// the failing byte (half the count without one); 0 otherwise.
size_t part_given(off_t offset, size_t count)
{
    if (!failing_as("part"))
        return 0;
    const char* at = setting("VELDOR_TEST_FAILING_READS_AT");
    return at != nullptr ? static_cast<size_t>(std::atoll(at) - offset) : count / 2;
}

// Whether the path holds the text the setting `name` gives (or, `at_end`, ends with it).
bool path_named(const char* name, const char* path, bool at_end)
{
    const char* text = setting(name);
    if (text == nullptr || path == nullptr || !failing_now())
        return false;
    const std::string_view whole(path);
    const std::string_view part(text);
    return at_end ? whole.size() >= part.size() &&
                        whole.compare(whole.size() - part.size(), part.size(), part) == 0
                  : whole.find(part) != std::string_view::npos;
}

// A create, rename, write or flush that fails with the chosen cause: -1, errno the cause.
int caused_failure()
{
    const char* cause = setting("VELDOR_TEST_FAILING_ERROR");
    const std::string_view name = cause != nullptr ? cause : "EACCES";
    errno = name == "EROFS"    ? EROFS
            : name == "ENOSPC" ? ENOSPC
            : name == "EDQUOT" ? EDQUOT
            : name == "EIO"    ? EIO
                               : EACCES;
    return -1;
}

bool write_fails(int descriptor)
{
    if (setting("VELDOR_TEST_FAILING_WRITES") == nullptr)
        return false;
    const std::string path = path_of(descriptor);
    return !path.empty() && path_named("VELDOR_TEST_FAILING_WRITES", path.c_str(), false);
}

template <typename Function>
Function real(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

off_t position_of(int descriptor)
{
    const int saved = errno;
    const off_t at = ::lseek(descriptor, 0, SEEK_CUR);
    errno = saved;
    return at;
}

}  // namespace

extern "C" ssize_t read(int descriptor, void* buffer, size_t count)
{
    static const auto next = real<ssize_t (*)(int, void*, size_t)>("read");
    const off_t offset = position_of(descriptor);
    if (fails(descriptor, offset, count)) {
        const size_t part = part_given(offset, count);
        return part > 0 ? next(descriptor, buffer, part) : failure();
    }
    return next(descriptor, buffer, count);
}

extern "C" ssize_t pread(int descriptor, void* buffer, size_t count, off_t offset)
{
    static const auto next = real<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    if (fails(descriptor, offset, count)) {
        const size_t part = part_given(offset, count);
        return part > 0 ? next(descriptor, buffer, part, offset) : failure();
    }
    return next(descriptor, buffer, count, offset);
}

extern "C" ssize_t pread64(int descriptor, void* buffer, size_t count, off_t offset)
{
    static const auto next = real<ssize_t (*)(int, void*, size_t, off_t)>("pread64");
    if (fails(descriptor, offset, count)) {
        const size_t part = part_given(offset, count);
        return part > 0 ? next(descriptor, buffer, part, offset) : failure();
    }
    return next(descriptor, buffer, count, offset);
}

extern "C" ssize_t copy_file_range(int in, off_t* in_offset, int out, off_t* out_offset,
                                   size_t count, unsigned int flags)
{
    static const auto next =
        real<ssize_t (*)(int, off_t*, int, off_t*, size_t, unsigned int)>("copy_file_range");
    const off_t offset = in_offset != nullptr ? *in_offset : position_of(in);
    if (fails(in, offset, count)) {
        const size_t part = part_given(offset, count);
        return part > 0 ? next(in, in_offset, out, out_offset, part, flags) : failure();
    }
    return next(in, in_offset, out, out_offset, count, flags);
}

extern "C" int open(const char* path, int flags, ...)
{
    static const auto next = real<int (*)(const char*, int, ...)>("open");
    mode_t mode = 0;
    // O_TMPFILE holds O_DIRECTORY's bit: only the whole of it says that a mode follows.
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
        if ((flags & O_CREAT) != 0 && path_named("VELDOR_TEST_FAILING_CREATES", path, false))
            return caused_failure();
    }
    return next(path, flags, mode);
}

extern "C" int mkostemp(char* path_template, int flags)
{
    static const auto next = real<int (*)(char*, int)>("mkostemp");
    if (path_named("VELDOR_TEST_FAILING_CREATES", path_template, false))
        return caused_failure();
    return next(path_template, flags);
}

extern "C" int rename(const char* from, const char* to)
{
    static const auto next = real<int (*)(const char*, const char*)>("rename");
    if (path_named("VELDOR_TEST_FAILING_RENAMES", to, true))
        return caused_failure();
    return next(from, to);
}

extern "C" ssize_t write(int descriptor, const void* buffer, size_t count)
{
    static const auto next = real<ssize_t (*)(int, const void*, size_t)>("write");
    if (count != 0 && write_fails(descriptor))
        return caused_failure();
    return next(descriptor, buffer, count);
}

extern "C" ssize_t pwrite(int descriptor, const void* buffer, size_t count, off_t offset)
{
    static const auto next = real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    if (count != 0 && write_fails(descriptor))
        return caused_failure();
    return next(descriptor, buffer, count, offset);
}

extern "C" ssize_t pwrite64(int descriptor, const void* buffer, size_t count, off_t offset)
{
    static const auto next = real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
    if (count != 0 && write_fails(descriptor))
        return caused_failure();
    return next(descriptor, buffer, count, offset);
}

extern "C" int fsync(int descriptor)
{
    static const auto next = real<int (*)(int)>("fsync");
    if (write_fails(descriptor))
        return caused_failure();
    return next(descriptor);
}

extern "C" int fdatasync(int descriptor)
{
    static const auto next = real<int (*)(int)>("fdatasync");
    if (write_fails(descriptor))
        return caused_failure();
    return next(descriptor);
}

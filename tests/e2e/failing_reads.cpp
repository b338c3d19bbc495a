// Loaded into a program a test starts (LD_PRELOAD): every read from a file whose path ends with
// VELDOR_TEST_FAILING_READS fails with EIO, as a failing disk's would; with
// VELDOR_TEST_FAILING_READS_WHILE set, only while a file of that path exists, so that a program
// can open its files before its reads of them begin to fail.

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

bool fails(int descriptor)
{
    const char* ending = std::getenv("VELDOR_TEST_FAILING_READS");
    if (ending == nullptr || *ending == '\0')
        return false;
    const char* whilst = std::getenv("VELDOR_TEST_FAILING_READS_WHILE");
    if (whilst != nullptr && *whilst != '\0' && ::access(whilst, F_OK) != 0)
        return false;
    char path[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    const ssize_t length = ::readlink(link.c_str(), path, sizeof path);
    if (length <= 0)
        return false;
    const std::string target(path, static_cast<std::size_t>(length));
    const std::string end(ending);
    return target.size() >= end.size() &&
           target.compare(target.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

extern "C" ssize_t read(int descriptor, void* buffer, size_t count)
{
    static const auto real =
        reinterpret_cast<ssize_t (*)(int, void*, size_t)>(::dlsym(RTLD_NEXT, "read"));
    if (fails(descriptor)) {
        errno = EIO;
        return -1;
    }
    return real(descriptor, buffer, count);
}

// Loaded into a program a kill test starts (LD_PRELOAD): each rename waits the microseconds
// VELDOR_TEST_RENAME_PAUSE_US gives before it is made, so that a change made of a few quick
// renames lasts long enough for kills to land inside it. No header of the C library's file
// functions is included: their declarations would clash with these.

#include <dlfcn.h>
#include <time.h>

#include <cstdlib>

namespace {

void pause_before_rename()
{
    const char* value = std::getenv("VELDOR_TEST_RENAME_PAUSE_US");
    const long microseconds = value ? std::strtol(value, nullptr, 10) : 0;
    if (microseconds <= 0)
        return;
    timespec pause{microseconds / 1'000'000, microseconds % 1'000'000 * 1000};
    while (::nanosleep(&pause, &pause) != 0) {
    }
}

template <typename Function>
Function next_definition(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int rename(const char* from, const char* to)
{
    static const auto real = next_definition<int (*)(const char*, const char*)>("rename");
    pause_before_rename();
    return real(from, to);
}

extern "C" int renameat2(int from_folder, const char* from, int to_folder, const char* to,
                         unsigned int flags)
{
    static const auto real =
        next_definition<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    pause_before_rename();
    return real(from_folder, from, to_folder, to, flags);
}

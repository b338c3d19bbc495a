// The child that process_test starts:  proc_test_child OUT ACTION [VALUE]
//
// Unless OUT is "-", it writes a report to OUT: NUL-terminated fields, namely its session id,
// "1" if standard input, output and error are all /dev/null (else "0"), "0" if it gave up
// waiting in "await" (else "1"), then each of its arguments. The report is written beside OUT
// and renamed, so whoever polls for OUT never reads half of it.
//
// ACTION "exit" N: exits with N.  "signal" N: raises signal N.  "await" FILE: first waits up to
// 5 seconds for FILE to exist; released is "0" if it never did.  Anything else: exits with 0.

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace {

bool all_stdio_on_dev_null()
{
    struct stat null {};
    if (stat("/dev/null", &null) != 0)
        return false;
    for (int fd = 0; fd <= 2; ++fd) {
        struct stat st {};
        if (fstat(fd, &st) != 0 || st.st_dev != null.st_dev || st.st_ino != null.st_ino)
            return false;
    }
    return true;
}

bool await_file(const std::string& path)
{
    for (int i = 0; i < 500; ++i) {
        if (access(path.c_str(), F_OK) == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string out = argc > 1 ? argv[1] : "-";
    const std::string action = argc > 2 ? argv[2] : "";
    const std::string value = argc > 3 ? argv[3] : "";

    const bool released = action != "await" || await_file(value);
    if (out != "-") {
        const std::string part = out + ".part";
        {
            std::ofstream f(part, std::ios::binary);
            f << getsid(0) << '\0' << (all_stdio_on_dev_null() ? "1" : "0") << '\0'
              << (released ? "1" : "0") << '\0';
            for (int i = 0; i < argc; ++i)
                f << argv[i] << '\0';
            if (!f)
                return 120;
        }
        if (std::rename(part.c_str(), out.c_str()) != 0)
            return 121;
    }
    if (action == "exit")
        return std::stoi(value);
    if (action == "signal") {
        std::raise(std::stoi(value));
        return 122;  // only if the signal was blocked or ignored
    }
    return 0;
}

/*
 * Walks a fixed list of file names, tests the default folder for each and streams over those that
 * are missing. Each file is handled by itself, so one that fails does not hold up the rest.
 */
#include "prepared_copies.h"

#include "platform/files.h"

#include <array>
#include <string_view>

namespace veldor {

namespace {

constexpr std::array<std::string_view, 5> prepared_files = {
    "RTFDEFAULT.VWP", "TXTDEFAULT.VWP", "RTFDEFAULT.QSU", "TXTDEFAULT.QSU", "rtfv9init.txt"};

// The copy takes its name only when it is whole: a failed read or write abandons it.
void copy_file(const std::string& from, const std::string& to)
{
    plat::fs::Stream in = plat::fs::fopen(from, "rb");
    if (!in)
        return;
    plat::fs::Stream out = plat::fs::fopen_replacing(to, false);
    if (!out)
        return;
    std::array<char, 8192> buffer;
    // A read of 0 bytes ends the loop at the end of the file and also on an error, so failed()
    // decides below whether the copy is closed and gets its name.
    while (const std::size_t count = in.read(buffer.data(), buffer.size()))
        if (!out.write(buffer.data(), count))
            return;
    if (!in.failed())
        out.close();
}

}  // namespace

void copy_missing_prepared_files(const std::string& program_folder,
                                 const std::string& default_folder)
{
    for (std::string_view name : prepared_files) {
        const std::string target = default_folder + "/" + std::string(name);
        if (!plat::fs::exists(target))
            copy_file(program_folder + "/" + std::string(name), target);
    }
}

}  // namespace veldor

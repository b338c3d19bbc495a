#pragma once
// What the fuzz targets share: one temporary folder per process for the files a target reads
// and writes (removed when the process ends), the check that stops the run when a property
// fails, reading a file on an in-memory console, a plain keyword replacement to compare the
// system's replacements with, whether only an index's batch files are left in a folder, and
// whether an entry could be stored as it stands.

#include "indexdata/entry_checks.h"
#include "indexdata/load_checks.h"
#include "platform/console_device.h"
#include "platform/files.h"
#include "platform/memory_device.h"
#include "temp_folder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace veldor::fuzz {

inline const testing::TempFolder& scratch_folder()
{
    static const testing::TempFolder once;
    return once;
}

// Keeps clipboard copies inside the process: without a display the clipboard layer holds the
// text itself instead of starting a desktop clipboard program for every input.
inline void forget_display_once()
{
    static const bool forgotten = [] {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        return true;
    }();
    (void)forgotten;
}

// A command line from the fuzzer's bytes: arguments separated by NUL bytes, at most 300.
inline std::vector<std::string_view> split_arguments(std::string_view input)
{
    std::vector<std::string_view> arguments;
    for (std::size_t start = 0; start <= input.size() && arguments.size() < 300;) {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        arguments.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

// Settings drawn from the front of the fuzzer's bytes: a number below `count`, or one of the
// target's texts; 0 and the first text once the bytes run out.
class SettingBytes {
public:
    SettingBytes(std::string_view& input, std::span<const std::string> texts)
        : input_(input), texts_(texts)
    {
    }
    int next(int count)
    {
        if (input_.empty() || count <= 0)
            return 0;
        const auto byte = static_cast<unsigned char>(input_.front());
        input_.remove_prefix(1);
        return byte % count;
    }
    const std::string& text()
    {
        return texts_[static_cast<std::size_t>(next(static_cast<int>(texts_.size())))];
    }

private:
    std::string_view& input_;
    std::span<const std::string> texts_;
};

// Stops the run when `property` fails, naming the line of the target that checked it.
inline void expect(bool property, const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    if (!property) {
        std::fprintf(stderr, "property failed at %s:%d\n", file, line);
        std::abort();
    }
}

// Runs `work` on an in-memory console with `keys` for any message that waits on the way;
// false when the keys ran out before the work ended.
inline bool run_with_keys(const std::function<void()>& work, std::string_view keys = "xxxxxxxx")
{
    plat::con::MemoryDevice dev({80, 25});
    plat::con::set_device(&dev);
    dev.type(keys);
    bool finished = true;
    try {
        work();
    } catch (const plat::con::ScriptExhausted&) {
        finished = false;
    } catch (...) {
        plat::con::set_device(nullptr);
        throw;
    }
    plat::con::set_device(nullptr);
    return finished;
}

// Reads the file `name` with `read` on such a console; false when the keys ran out.
inline bool read_with_keys(const std::string& name,
                           const std::function<void(plat::fs::Stream&)>& read)
{
    return run_with_keys([&] {
        auto stream = plat::fs::fopen(name, "rb");
        read(stream);
    });
}

// `text` with every occurrence of `keyword` replaced, left to right and not overlapping, one
// keyword after the other; an empty keyword replaces nothing. Nullopt when a keyword that
// occurs makes the text longer than `limit`.
inline std::optional<std::string> replace_keywords_plainly(
    std::string text, const std::vector<std::pair<std::string, std::string>>& pairs,
    std::size_t limit)
{
    for (const auto& [keyword, replacement] : pairs) {
        if (keyword.empty() || text.find(keyword) == std::string::npos)
            continue;
        std::string out;
        std::size_t from = 0;
        for (std::size_t at = text.find(keyword); at != std::string::npos;
             at = text.find(keyword, from)) {
            out.append(text, from, at - from);
            out += replacement;
            from = at + keyword.size();
        }
        text = out + text.substr(from);
        if (text.size() > limit)
            return std::nullopt;
    }
    return text;
}

// Whether `folder` holds only the batch files of the index "IDX" in it: nothing a job staged or
// wrote on the way is left behind.
inline bool only_batch_files(const std::filesystem::path& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("IDX") || !name.ends_with(".IND"))
            return false;
    }
    return true;
}

// Whether `entry` could stand in a batch as it is: the checks of an entry read from a file let
// it through and change nothing in it (no run of commas, brace or markup left open, page
// references that read). Properties of how stored entries read hold for such entries only.
inline bool stored_as_it_stands(const std::string& entry)
{
    std::string checked = entry;
    BracketCheck brackets;
    bracket_check_reset(brackets);
    bool temporary_pages = false;
    return check_edited_entry(checked, brackets, {}, temporary_pages) >= 0 && checked == entry;
}

}  // namespace veldor::fuzz

#pragma once
// The word processor the RTF files must open in (soffice, headless), converting a file of a
// test's folder to text or PDF there. Each converter runs on a profile folder of its own, so
// that runs side by side do not meet. Where soffice is missing, a test skips, except on CI,
// where it fails (scripts/install_packages.sh test installs it).

#include "temp_folder.h"

#include "platform/code_pages.h"
#include "platform/process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace veldor::testing {

// The lines of a text, without the line feeds.
inline std::vector<std::string> lines_of(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

inline std::string without(std::string text, std::string_view unwanted)
{
    for (auto at = text.find(unwanted); at != std::string::npos; at = text.find(unwanted))
        text.erase(at, unwanted.size());
    return text;
}

// A text the word processor converted, as plain text: it starts with a byte-order mark, and
// runs of blanks come back as blanks and six-per-em spaces.
inline std::string as_plain_text(const std::string& converted)
{
    return without(without(converted, "\xEF\xBB\xBF"), "\u2006");
}

// The lines a word processor shows of a quick RTF file, from the quick text file of the same
// index: the text file keeps code page 850's horizontal line in page ranges, where the RTF has
// an en dash.
inline std::vector<std::string> rtf_lines_of_quick_text(std::string_view quick_text)
{
    std::vector<std::string> lines;
    for (const std::string& line : lines_of(quick_text)) {
        std::string shown = plat::cp::to_utf8(850, line);
        for (auto at = shown.find("\u2500"); at != std::string::npos; at = shown.find("\u2500"))
            shown.replace(at, std::string_view("\u2500").size(), "\u2013");
        lines.push_back(shown);
    }
    return lines;
}

class WordProcessor {
public:
    // A conversion starts a word processor with a fresh profile: seconds, not milliseconds.
    static constexpr int CONVERSION_MS = 50'000;

    explicit WordProcessor(const TempFolder& folder)
        : program_(plat::proc::find_program("soffice")), folder_(folder)
    {
    }
    bool present() const { return !program_.empty(); }

    // Whether a missing word processor fails the test rather than skipping it.
    static bool required()
    {
        const char* ci = std::getenv("CI");
        return ci && std::string_view(ci) == "true";
    }

    // Converts `file` to `format` ("txt:Text", "pdf") in the folder; the converted file's bytes.
    std::string convert(const std::string& file, const std::string& format) const
    {
        std::string report;
        const int status = plat::proc::run_filter(
            {program_, "-env:UserInstallation=file://" + folder_ / "profile", "--headless",
             "--convert-to", format, "--outdir", folder_.path().string(), folder_ / file},
            {}, &report, CONVERSION_MS);
        EXPECT_EQ(status, 0) << report;
        const std::string stem = std::filesystem::path(file).stem().string();
        return folder_.read(stem + "." + format.substr(0, format.find(':')));
    }

private:
    std::string program_;
    const TempFolder& folder_;
};

}  // namespace veldor::testing

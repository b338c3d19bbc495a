// A very long joined entry (thousands of records of one heading, not merged) in the quick RTF
// file, read back in a word processor: its text is coded whole before its first line is
// written, so every range it holds keeps its dash.

#include "print_program_fixture.h"
#include "text_contains.h"
#include "word_processor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;

class PrintLongEntryTest : public testing::PrintProgramTest {};

std::size_t count_of(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Past the line buffer's size the range dashes were written as code page 850's raw horizontal
// line (0xC4), which a word processor shows as a box-drawing line.
TEST_F(PrintLongEntryTest, EveryRangeOfAVeryLongJoinedEntryKeepsItsDashInTheQuickRtfFile)
{
    const testing::WordProcessor soffice(folder);
    if (!soffice.present()) {
        if (testing::WordProcessor::required())
            FAIL() << "soffice is missing (scripts/install_packages.sh test installs it)";
        GTEST_SKIP() << "soffice is missing";
    }
    constexpr int RECORDS = 2500;
    std::vector<std::string> entries;
    for (int i = 0; i < RECORDS; ++i)
        entries.push_back("Pears, " + std::to_string(3 * i + 1) + "-" + std::to_string(3 * i + 2));
    make_index(7, {{8, entries}});
    for (const char* name : {"RTFDEFAULT.VWP", "RTFDEFAULT.QSU", "rtfv9init.txt"})
        fs::copy_file(fs::path(VELDOR_BIN_DIR) / name, folder.path() / name);
    ASSERT_EQ(run_on_index("wait 100\nEnter\n", {"-R"}), 0) << folder.read("dump.txt");
    const std::string rtf = folder.read("book.000.RTF");
    EXPECT_EQ(std::ranges::count(rtf, '\xC4'), 0);

    const std::string text = testing::as_plain_text(soffice.convert("book.000.RTF", "txt:Text"));
    EXPECT_EQ(count_of(text, "\u2013"), static_cast<std::size_t>(RECORDS));
    EXPECT_EQ(count_of(text, "\u2500"), 0u);
    const std::string last = std::to_string(3 * RECORDS - 2) + "\u2013" +
                             std::to_string(3 * RECORDS - 1) + "\n";
    EXPECT_TRUE(testing::contains(text, last)) << text.substr(text.size() - 200);
}

}  // namespace
}  // namespace veldor

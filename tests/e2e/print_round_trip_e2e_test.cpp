// vd9print run headless over a random index of a few pages, in the run-on and the indented
// style: the quick RTF file as a word processor reads it, and the printed pages as the PDF they
// were kept in shows them. The entries rebuilt from those lines (levels from the indentation,
// run-on subheadings from their separators) must be the index's, in order, and the printed
// pages must be numbered one by one.
//
// Between entries the output takes any waiting key as a possible interrupt, so a key meant for
// a later prompt follows a pause in the scripts ("wait"), as a user's would.

#include "index_round_trip.h"
#include "kept_pdfs.h"
#include "print_program_fixture.h"

#include "options/layout_file.h"
#include "options/layout_options.h"

#include "indexdata/entry_batches.h"
#include "platform/process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;
using testing::describe;
using testing::EntryReader;
using testing::RandomIndex;
using testing::split_lines;
using testing::trimmed_right;

// A word processor's conversion or a PDF's reading, at most.
constexpr int CONVERSION_MS = 120'000;
using testing::PRINT_SCRIPT;
// The first page's number.
constexpr int FIRST_NUMBER = 1;
// The right margin of the quick files: their lines never wrap.
constexpr int UNWRAPPED_MARGIN = 32767;

std::string replaced(std::string text, std::string_view from, std::string_view to)
{
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Text as the reader takes it: the dash of a page range plain, no byte-order mark, and the
// narrow spaces a word processor sets among blanks gone.
std::string plain(std::string text)
{
    text = replaced(std::move(text), "\xEF\xBB\xBF", "");
    text = replaced(std::move(text), "\u2006", "");
    return replaced(std::move(text), "\u2013", "-");
}

class PrintRoundTripTest : public testing::PrintProgramTest {
protected:
    PrintRoundTripTest() : random_index(1, 5) {}

    void SetUp() override
    {
        PrintProgramTest::SetUp();
        pdfs.emplace(folder.path());
        record_size = 300;
        std::map<int, std::vector<std::string>> batches;
        for (const std::string& record : random_index.records())
            batches[entry_batch(record)].push_back(record);
        make_index(7, batches);
        // Copies beside the index, where the program looks first.
        for (const char* name : {"RTFDEFAULT.VWP", "RTFDEFAULT.QSU", "rtfv9init.txt"})
            fs::copy_file(fs::path(VELDOR_BIN_DIR) / name, folder.path() / name);
    }
    void TearDown() override
    {
        pdfs.reset();
        PrintProgramTest::TearDown();
    }

    // The index's default9.lay in `runon` style; a group heading that a subheading runs on
    // behind ends in ": ", as the reader takes it.
    void save_layout(std::int16_t runon)
    {
        reset_layout_options();
        RUNON = runon;
        PAGE_NUMBER = 1;
        FIRST_PAGE_NUMBER = FIRST_NUMBER;
        for (std::string& row : HEAD_PUNCT)
            row = ": ";
        ASSERT_TRUE(write_layout_file(folder / "default9.lay"));
        right_margin = RIGHT_MARGIN - LEFT_MARGIN;
        reset_layout_options();
    }

    // Drops the lines of the index heading (as the heading file keeps it) from the front of
    // the first page, and the blank lines after them.
    void drop_index_heading(std::vector<std::string>& lines) const
    {
        const std::string bytes = folder.read("book.HED");
        std::istringstream heading(bytes.size() < 2 ? std::string() : bytes.substr(2));
        std::vector<std::string> words;
        for (std::string word; heading >> word;)
            words.push_back(word);
        std::size_t matched = 0;
        std::size_t line = 0;
        for (; line < lines.size() && matched < words.size(); ++line) {
            std::istringstream text(lines[line]);
            for (std::string word; text >> word; ++matched)
                EXPECT_EQ(word, matched < words.size() ? words[matched] : "") << lines[line];
        }
        while (line < lines.size() && trimmed_right(lines[line]).empty())
            ++line;
        lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(line));
    }

    // The quick RTF file made with the launcher's -R, as the word processor's text of it.
    std::string quick_rtf_as_text()
    {
        EXPECT_EQ(run_on_index("wait 100\nEnter\n", {"-R"}), 0) << folder.read("dump.txt");
        const std::string program = plat::proc::find_program("soffice");
        std::string report;
        EXPECT_EQ(plat::proc::run_filter({program,
                                          "-env:UserInstallation=file://" + folder / "profile",
                                          "--headless", "--convert-to", "txt:Text", "--outdir",
                                          folder.path().string(), folder / "book.000.RTF"},
                                         {}, &report, CONVERSION_MS),
                  0)
            << report;
        return plain(folder.read("book.000.txt"));
    }

    // The pages of the one PDF printed, as pdftotext lays out their lines.
    std::vector<std::vector<std::string>> printed_pages()
    {
        EXPECT_EQ(run_on_index(PRINT_SCRIPT), 0) << folder.read("dump.txt");
        const std::string file = pdfs->only_file();
        if (file.empty())
            return {};
        std::string text;
        // Laid out on the grid of the 10 characters an inch the printer layout starts with,
        // from the corner of the printable area (the page less its quarter-inch margin), so
        // that every blank of the indentation comes back.
        EXPECT_EQ(plat::proc::run_filter({"pdftotext", "-layout", "-fixed", "7.2", "-x", "18",
                                          "-y", "18", "-W", "576", "-H", "756", file, "-"},
                                         {}, &text, CONVERSION_MS),
                  0);
        std::vector<std::vector<std::string>> pages(1);
        for (const std::string& line : split_lines(plain(text))) {
            std::string rest = line;
            for (auto feed = rest.find('\f'); feed != std::string::npos; feed = rest.find('\f')) {
                pages.back().push_back(rest.substr(0, feed));
                pages.emplace_back();
                rest.erase(0, feed + 1);
            }
            pages.back().push_back(rest);
        }
        for (auto& page : pages)
            while (!page.empty() && trimmed_right(page.back()).empty())
                page.pop_back();
        std::erase_if(pages, [](const auto& page) { return page.empty(); });
        return pages;
    }

    // Reads the printed pages back: each page's number from its foot, then its entries.
    void expect_printed_entries()
    {
        std::vector<std::vector<std::string>> pages = printed_pages();
        ASSERT_GT(pages.size(), 2u);
        drop_index_heading(pages.front());
        EntryReader reader(right_margin, false);
        for (std::size_t page = 0; page < pages.size(); ++page) {
            const std::string foot = trimmed_right(pages[page].back());
            EXPECT_EQ(foot.substr(foot.find_first_not_of(' ')),
                      std::to_string(FIRST_NUMBER + static_cast<int>(page)));
            pages[page].pop_back();
            reader.read_page(pages[page]);
        }
        EXPECT_EQ(describe(reader.finish()), describe(random_index.entries()));
        EXPECT_EQ(reader.faults, std::vector<std::string>{});
    }

    // Reads the quick RTF file back as one run of lines without breaks.
    void expect_quick_rtf_entries()
    {
        std::vector<std::string> lines = split_lines(quick_rtf_as_text());
        drop_index_heading(lines);
        EntryReader reader(UNWRAPPED_MARGIN, true);
        reader.read_page(lines);
        EXPECT_EQ(describe(reader.finish()), describe(random_index.entries()));
        EXPECT_EQ(reader.faults, std::vector<std::string>{});
    }

    bool word_processor_present() const
    {
        if (!plat::proc::find_program("soffice").empty())
            return true;
        const char* ci = std::getenv("CI");
        if (ci && std::string_view(ci) == "true")
            ADD_FAILURE() << "soffice is missing (scripts/install_packages.sh test installs it)";
        return false;
    }

    RandomIndex random_index;
    int right_margin = 0;
    std::optional<testing::KeptPdfs> pdfs;
};

TEST_F(PrintRoundTripTest, RunOnStyleReadsBackFromTheQuickRtfAndThePrintedPages)
{
    save_layout(1);
    expect_printed_entries();
    if (!word_processor_present())
        GTEST_SKIP() << "soffice is missing";
    expect_quick_rtf_entries();
}

TEST_F(PrintRoundTripTest, IndentedStyleReadsBackFromTheQuickRtfAndThePrintedPages)
{
    save_layout(0);
    expect_printed_entries();
    if (!word_processor_present())
        GTEST_SKIP() << "soffice is missing";
    expect_quick_rtf_entries();
}

}  // namespace
}  // namespace veldor

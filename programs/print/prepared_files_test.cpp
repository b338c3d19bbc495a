// The prepared quick RTF and text files: a small index written with the prepared definitions
// and quick setup files of the program folder, compared byte for byte with expected files, and
// the RTF read back by a word processor (converted to text and to PDF).

#include "definition_files.h"
#include "entry_buffer.h"
#include "heading_layout.h"
#include "layout_options.h"
#include "locator_format.h"
#include "output_driver.h"
#include "output_state.h"
#include "page_sort.h"
#include "quick_setup_file.h"
#include "replacement_codes.h"

#include "quick_file_entries.h"
#include "quick_file_fixture.h"

#include "console/screen.h"
#include "indexdata/batch_file.h"
#include "indexdata/entry_batches.h"
#include "indexdata/folders.h"
#include "indexdata/index_definition.h"
#include "indexdata/library_state.h"
#include "indexdata/program_options.h"
#include "platform/code_pages.h"
#include "platform/memory_device.h"
#include "platform/process.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sort_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;

// A conversion starts a word processor with a fresh profile: seconds, not milliseconds.
constexpr int CONVERSION_MS = 50'000;

std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PreparedFilesTest : public testing::QuickFileTest {
protected:
    std::vector<std::string> index_entries() const override
    {
        return testing::quick_file_entries();
    }
    std::size_t record_size() const override { return 100; }
    std::vector<std::string> prepared_files() const override
    {
        return {"RTFDEFAULT.VWP", "TXTDEFAULT.VWP", "RTFDEFAULT.QSU", "TXTDEFAULT.QSU",
                "rtfv9init.txt"};
    }

    // Writes the index with the prepared files of `kind` ("RTF" or "TXT") as the quick file
    // command does, and returns the file with the heading's path replaced by INDEX_MARK.
    std::string write_quick_file(const std::string& kind)
    {
        reset_layout_options();
        clear_code_definitions();
        plat::fs::Stream definition = open_config_binary(kind + "DEFAULT.VWP");
        EXPECT_TRUE(definition.is_open()) << kind << "DEFAULT.VWP missing";
        if (definition.is_open())
            load_wp_definition(definition);
        plat::fs::Stream setup = open_config_binary(kind + "DEFAULT.QSU");
        EXPECT_TRUE(setup.is_open()) << kind << "DEFAULT.QSU missing";
        if (setup.is_open())
            load_qsu_file(setup);
        reset_output_run_state();
        DEVICE = folder / ("book." + kind);
        output_state.to_wp_file = true;
        output_index(index(), true);
        output_state.to_wp_file = false;
        return with_index_mark(folder.read("book." + kind));
    }

    // Checks `bytes` against the expected file `name`; a differing result is kept beside the
    // test's build folder for a look.
    void expect_file(const std::string& name, const std::string& bytes)
    {
        const fs::path expected = fs::path(VELDOR_PREPARED_EXPECTED) / name;
        const std::string wanted = read_file(expected);
        EXPECT_EQ(bytes, wanted) << name;
        if (bytes != wanted) {
            const fs::path actual = fs::current_path() / ("prepared-actual-" + name);
            std::ofstream(actual, std::ios::binary) << bytes;
            ADD_FAILURE() << "written to " << actual;
        }
    }
};

// The lines of a text, without the line feeds.
std::vector<std::string> lines_of(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

std::string without(std::string text, std::string_view unwanted)
{
    for (auto at = text.find(unwanted); at != std::string::npos; at = text.find(unwanted))
        text.erase(at, unwanted.size());
    return text;
}

// A line as a PDF shows it: whether it is indented, then its words one blank apart.
std::string shape_of(std::string_view line)
{
    std::string shape = line.starts_with(' ') ? ">" : "";
    std::istringstream words{std::string(line)};
    for (std::string word; words >> word;)
        shape += (shape.empty() || shape == ">" ? "" : " ") + word;
    return shape;
}

// soffice, run on a profile folder of its own so that runs side by side do not meet.
class WordProcessor {
public:
    explicit WordProcessor(const testing::TempFolder& folder)
        : program_(plat::proc::find_program("soffice")), folder_(folder)
    {
    }
    bool present() const { return !program_.empty(); }

    // Converts `file` to `format` in the folder; the converted file's bytes.
    std::string convert(const std::string& file, const std::string& format) const
    {
        std::string report;
        const int status = plat::proc::run_filter(
            {program_, "-env:UserInstallation=file://" + folder_ / "profile", "--headless",
             "--convert-to", format, "--outdir", folder_.path().string(), folder_ / file},
            {}, &report, CONVERSION_MS);
        EXPECT_EQ(status, 0) << report;
        const std::string stem = fs::path(file).stem().string();
        return folder_.read(stem + "." + format.substr(0, format.find(':')));
    }

private:
    std::string program_;
    const testing::TempFolder& folder_;
};

TEST_F(PreparedFilesTest, QuickTextFileHoldsPlainIndentedLines)
{
    expect_file("fruit.TXT", write_quick_file("TXT"));
}

// Where the group that opens the text closes (a brace after a backslash is a character), or
// npos when the text does not open with a group or closes more groups than it opens.
std::size_t end_of_first_group(std::string_view text)
{
    int depth = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\\') {
            ++at;
        } else if (text[at] == '{') {
            ++depth;
        } else if (text[at] == '}') {
            if (--depth == 0)
                return at;
        }
        if (depth <= 0)
            return std::string_view::npos;
    }
    return std::string_view::npos;
}

TEST_F(PreparedFilesTest, QuickRtfFileHoldsParagraphsWithTypeAndIndents)
{
    const std::string rtf = write_quick_file("RTF");
    expect_file("fruit.RTF", rtf);
    // The whole file is one group, with its header from the initialisation file and without it,
    // whatever markup the entries hold.
    EXPECT_EQ(end_of_first_group(rtf), rtf.size() - 1);
    const std::string header = folder.read("rtfv9init.txt");
    ASSERT_NE(rtf.find(header), std::string::npos);
    const std::string bare = without(rtf, header);
    EXPECT_EQ(end_of_first_group(bare), bare.size() - 1);
}

// The word processor reads the RTF as the text file says it, accent and dash included; its PDF
// indents the subheadings and sets the bold and italic words in their faces.
TEST_F(PreparedFilesTest, QuickRtfFileReadsInAWordProcessorAsTheTextFileSays)
{
    const WordProcessor soffice(folder);
    if (!soffice.present()) {
        const char* ci = std::getenv("CI");
        if (ci && std::string_view(ci) == "true")
            FAIL() << "soffice is missing (scripts/install_packages.sh test installs it)";
        GTEST_SKIP() << "soffice is missing";
    }
    // The text file keeps code page 850's horizontal line in page ranges; the RTF has an en
    // dash in its place.
    std::vector<std::string> expected;
    for (const std::string& line : lines_of(write_quick_file("TXT"))) {
        std::string shown = plat::cp::to_utf8(850, line);
        for (auto at = shown.find("\u2500"); at != std::string::npos; at = shown.find("\u2500"))
            shown.replace(at, std::string_view("\u2500").size(), "\u2013");
        expected.push_back(shown);
    }
    write_quick_file("RTF");

    // Runs of blanks come back as blanks and six-per-em spaces; the text starts with a BOM.
    const std::string text = soffice.convert("book.RTF", "txt:Text");
    EXPECT_EQ(lines_of(with_index_mark(without(without(text, "\xEF\xBB\xBF"), "\u2006"))),
              expected);

    const std::string pdf_name = "book.pdf";
    soffice.convert("book.RTF", "pdf");
    std::string layout;
    ASSERT_EQ(plat::proc::run_filter({"pdftotext", "-layout", folder / pdf_name, "-"}, {}, &layout,
                                     CONVERSION_MS),
              0);
    std::vector<std::string> shown;
    for (const std::string& line : lines_of(with_index_mark(without(layout, "\f"))))
        shown.push_back(shape_of(line));
    while (!shown.empty() && shown.back().empty())
        shown.pop_back();
    std::vector<std::string> wanted;
    for (const std::string& line : expected)
        wanted.push_back(shape_of(line));
    EXPECT_EQ(shown, wanted);

    std::string fonts;
    ASSERT_EQ(plat::proc::run_filter({"pdffonts", folder / pdf_name}, {}, &fonts), 0);
    EXPECT_NE(fonts.find("-Bold "), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("-Italic "), std::string::npos) << fonts;
}

}  // namespace
}  // namespace veldor

// The prepared quick RTF and text files: a small index written with the prepared definitions
// and quick setup files of the program folder, compared byte for byte with expected files, and
// the RTF read back by a word processor (converted to text and to PDF).

#include "codes/definition_files.h"
#include "state/entry_buffer.h"
#include "layout/heading_layout.h"
#include "options/layout_options.h"
#include "locators/locator_format.h"
#include "output/output_driver.h"
#include "state/output_state.h"
#include "pagesort/page_sort.h"
#include "options/quick_setup_file.h"
#include "codes/replacement_codes.h"

#include "quick_file_entries.h"
#include "quick_file_fixture.h"
#include "word_processor.h"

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

constexpr int CONVERSION_MS = testing::WordProcessor::CONVERSION_MS;

using testing::read_file;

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

// A line as a PDF shows it: whether it is indented, then its words one blank apart.
std::string shape_of(std::string_view line)
{
    std::string shape = line.starts_with(' ') ? ">" : "";
    std::istringstream words{std::string(line)};
    for (std::string word; words >> word;)
        shape += (shape.empty() || shape == ">" ? "" : " ") + word;
    return shape;
}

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
    const std::string bare = testing::without(rtf, header);
    EXPECT_EQ(end_of_first_group(bare), bare.size() - 1);
}

// The word processor reads the RTF as the text file says it, accent and dash included; its PDF
// indents the subheadings and sets the bold and italic words in their faces.
TEST_F(PreparedFilesTest, QuickRtfFileReadsInAWordProcessorAsTheTextFileSays)
{
    const testing::WordProcessor soffice(folder);
    if (!soffice.present()) {
        if (testing::WordProcessor::required())
            FAIL() << "soffice is missing (scripts/install_packages.sh test installs it)";
        GTEST_SKIP() << "soffice is missing";
    }
    const std::vector<std::string> expected =
        testing::rtf_lines_of_quick_text(write_quick_file("TXT"));
    write_quick_file("RTF");
    const std::string text = soffice.convert("book.RTF", "txt:Text");
    EXPECT_EQ(testing::lines_of(testing::as_plain_text(with_index_mark(text))), expected);

    const std::string pdf_name = "book.pdf";
    soffice.convert("book.RTF", "pdf");
    std::string layout;
    ASSERT_EQ(plat::proc::run_filter({"pdftotext", "-layout", folder / pdf_name, "-"}, {}, &layout,
                                     CONVERSION_MS),
              0);
    std::vector<std::string> shown;
    const std::string pages = with_index_mark(testing::without(layout, "\f"));
    for (const std::string& line : testing::lines_of(pages))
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

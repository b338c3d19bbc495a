// A quick RTF file whose entries are full of code texts, compared byte for byte with expected
// files: the prepared RTF definition and quick setup with its unicode escapes on, user codes of
// equal text lengths and with texts inside one another, a unicode table whose texts overlap
// each other and the user's, and enough entries for several pages. Any change in which text
// is replaced by which code, in which order, shows here.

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

#include "code_table_fixture.h"
#include "quick_file_fixture.h"

#include "console/screen.h"
#include "indexdata/batch_file.h"
#include "indexdata/entry_batches.h"
#include "indexdata/folders.h"
#include "indexdata/index_definition.h"
#include "indexdata/library_state.h"
#include "indexdata/program_options.h"
#include "indexdata/unicode_table.h"
#include "platform/memory_device.h"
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
#include <string>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;


// User codes: text, printer codes (their length orders the table after a line), word-processor
// codes. "ab", "bc" and "ca" are equally long and overlap; "abc" holds two of them; "e{[']}" is
// also a unicode table text.
struct UserCode {
    const char* text;
    const char* printer;
    const char* wp;
};
constexpr std::array<UserCode, 6> user_codes = {{
    {"ab", "P", "{AB}"},
    {"bc", "PPP", "{BC}"},
    {"ca", "PP", "{CA}"},
    {"abc", "", "{ABC}"},
    {"e{[']}", "PPPP", "{E-ACUTE}"},
    {"--", "P", "\\emdash "},
}};

// A unicode table whose texts overlap one another and the user codes'.
const std::vector<UnicodeCode> overlapping_table = {
    {"a{[v]}", 0x0103}, {"{[v]}", 0x030C}, {"e{[']}", 0x00E9}, {"{[']}", 0x0301},
    {"<<", 0x00AB},     {"<<<", 0x22D8},   {">>", 0x00BB},     {"bca", 0x2200},
    {"c{[v]}", 0x010D}, {"---", 0x2014},
};

// Heading words and subheadings from which the entries are made, each full of code texts.
constexpr std::array<const char*, 12> words = {
    "abcab", "a{[v]}bc", "<<<quote>>", "e{[']}t{[']}e", "bcabc", "c{[v]}ca--ab",
    "cab---bc", "\\bold ab\\", "^ital{[v]}ic^", "x{[']}y", "<<<<", "plain",
};
constexpr std::array<const char*, 4> subheadings = {"bc{[v]}", "--ca--", "^abc^", "e{[']}<<"};

std::vector<std::string> make_entries()
{
    std::vector<std::string> entries;
    for (char letter = 'a'; letter <= 'z'; ++letter)
        for (std::size_t w = 0; w < words.size(); ++w) {
            const std::string heading = std::string(1, letter) + words[w];
            const std::string page = std::to_string(letter - 'a' + 1) + "." + std::to_string(w);
            entries.push_back(heading + ", " + page);
            entries.push_back(heading + ", " + subheadings[w % subheadings.size()] + ", " + page);
        }
    return entries;
}

using testing::read_file;

class QuickRtfCodesTest : public testing::QuickFileTest {
protected:
    std::vector<std::string> index_entries() const override
    {
        std::vector<std::string> entries = make_entries();
        std::sort(entries.begin(), entries.end());
        return entries;
    }
    std::size_t record_size() const override { return 120; }
    std::vector<std::string> prepared_files() const override
    {
        return {"RTFDEFAULT.VWP", "RTFDEFAULT.QSU", "rtfv9init.txt"};
    }

    // The quick RTF file of the index with the prepared definition and setup, the user codes
    // and the two unicode settings the setup leaves alone or that a case changes; the heading's
    // path marked.
    std::string write_quick_rtf(std::int16_t precedence, std::int16_t hex)
    {
        reset_layout_options();
        clear_code_definitions();
        plat::fs::Stream definition = open_config_binary("RTFDEFAULT.VWP");
        EXPECT_TRUE(definition.is_open());
        if (definition.is_open())
            load_wp_definition(definition);
        for (const UserCode& code : user_codes)
            testing::append_code(code.text, code.printer, code.wp,
                                 static_cast<std::int16_t>(std::string_view(code.printer).size()));
        plat::fs::Stream setup = open_config_binary("RTFDEFAULT.QSU");
        EXPECT_TRUE(setup.is_open());
        if (setup.is_open())
            load_qsu_file(setup);
        EXPECT_EQ(AUTOMATIC_UNICODE, 1);
        UNICODE_PRECEDENCE = precedence;
        UNICODE_HEX = hex;
        reset_output_run_state();
        DEVICE = folder / "book.RTF";
        output_state.to_wp_file = true;
        output_index(index(), true);
        output_state.to_wp_file = false;
        return with_index_mark(folder.read("book.RTF"));
    }
};

TEST_F(QuickRtfCodesTest, CodeTextsAndUnicodeEscapesComeOutAsBefore)
{
    struct Case {
        const char* expected;
        bool own_table;  // the overlapping table, else the built-in one
        std::int16_t precedence;
        std::int16_t hex;
    };
    const Case cases[] = {
        {"codes_overlapping.RTF", true, 1, 0},
        {"codes_overlapping_user_first.RTF", true, 0, 1},
        {"codes_built_in.RTF", false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        reset_unicode_codes();
        if (c.own_table) {
            ASSERT_EQ(unicode_table_build(unicode_table, overlapping_table), 0);
            use_unicode_table_codes();
        }
        const std::string rtf = write_quick_rtf(c.precedence, c.hex);
        EXPECT_GT(output_state.current_page, FIRST_PAGE_NUMBER + 2);
        const std::string wanted = read_file(fs::path(VELDOR_PRINT_TESTDATA) / "quick_rtf" / c.expected);
        EXPECT_TRUE(rtf == wanted) << "differs from " << c.expected;
        if (rtf != wanted)
            std::ofstream(fs::current_path() / ("actual-" + std::string(c.expected)),
                          std::ios::binary)
                << rtf;
    }
}

}  // namespace
}  // namespace veldor

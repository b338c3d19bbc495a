// A quick RTF file whose entries are full of code texts, compared byte for byte with expected
// files: the prepared RTF definition and quick setup with its unicode escapes on, user codes of
// equal text lengths and with texts inside one another, a unicode table whose texts overlap
// each other and the user's, and enough entries for several pages. Any change in which text
// is replaced by which code, in which order, shows here.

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

#include "code_table_fixture.h"
#include "temp_folder.h"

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

#ifndef VELDOR_PREPARED_DIR
#error "VELDOR_PREPARED_DIR names the folder of the built prepared files"
#endif

namespace veldor {
namespace {

namespace fs = std::filesystem;

constexpr std::int16_t RECORD_SIZE = 120;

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

std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class QuickRtfCodesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        saved_tz = tz ? std::optional<std::string>(tz) : std::nullopt;
        setenv("TZ", "UTC", 1);
        tzset();
        plat::con::set_device(&screen);
        write_index();
        reset_layout_options();
        reset_merge_settings();
        reset_sort_settings();
        reset_output_state();
        reset_heading_layout();
        reset_format_locator_state();
        reset_replacement_codes();
        allocate_page_sort_table();
        allocate_entry_buffer(0);
        start_fixed_codes();
        console_init();
    }
    void TearDown() override
    {
        output_state.out_file = plat::fs::Stream();
        reset_output_state();
        reset_replacement_codes();
        reset_entry_buffer();
        reset_layout_options();
        reset_unicode_codes();
        reset_library_state();
        plat::con::set_device(nullptr);
        if (saved_tz)
            setenv("TZ", saved_tz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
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
        std::string rtf = folder.read("book.RTF");
        const std::string path = path_in_heading();
        if (const auto at = rtf.find(path); at != std::string::npos)
            rtf.replace(at, path.size(), "@INDEX@");
        return rtf;
    }

    // The index path as the default heading shows it.
    std::string path_in_heading() const
    {
        std::string shown;
        for (const char c : index())
            if (c != '/')
                shown += c;
            else if (!shown.empty())
                shown += ' ';
        return shown;
    }

    std::string index() const { return folder / "book"; }

    plat::con::MemoryDevice screen;
    testing::TempFolder folder;
    std::optional<std::string> saved_tz;

private:
    void write_index()
    {
        std::map<int, std::vector<std::string>> batches;
        const std::vector<std::string> entries = make_entries();
        for (const std::string& entry : entries)
            batches[entry_batch(entry)].push_back(entry);
        for (int batch = 1; batch <= final_batch; ++batch) {
            std::vector<std::string>& records = batches[batch];
            std::sort(records.begin(), records.end());
            BatchHeader header;
            header.next_entry_number = static_cast<std::int32_t>(entries.size()) + 1;
            header.record_count = static_cast<std::int32_t>(records.size()) + 1;
            header.sorted_word_by_word = static_cast<std::int32_t>(records.size());
            const auto header_bytes = encode_batch_header(header);
            std::string bytes(header_bytes.begin(), header_bytes.end());
            bytes.resize(RECORD_SIZE, '\0');
            for (std::string record : records) {
                record.resize(RECORD_SIZE, '\0');
                bytes += record;
            }
            folder.write(fs::path(batch_file_name(index(), batch)).filename().string(), bytes);
        }
        reset_library_state();
        RECSIZE = RECORD_SIZE;
        // The program opens them unshared, so each test has copies of its own.
        for (const char* name : {"RTFDEFAULT.VWP", "RTFDEFAULT.QSU", "rtfv9init.txt"})
            fs::copy_file(fs::path(VELDOR_PREPARED_DIR) / name, folder.path() / name);
        default_dir = folder.path().string();
        index_path = index();
        set_sort_comparison();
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

// The output reads each entry as the merge reads it, under every see-also placement: its
// heading, the targets of its cross-reference and its page references. A target that ends in a
// number is printed as it stands (its page blocker left out), never as page references; page
// references written after the targets are the heading's; a target that names a subheading is
// one target; a character the code page lacks at the end of a heading is the heading's; and
// where one heading's records join on one line, every word of their targets is kept. The quick
// text file and the printed PDF hold every target and page reference of a generated index once.

#include "expected_files.h"
#include "harsh_index_lines.h"
#include "kept_pdfs.h"
#include "output_words.h"
#include "print_program_fixture.h"

#include "indexdata/entry_structure.h"
#include "indexdata/page_refs.h"
#include "indexdata/see_references.h"
#include "platform/code_pages.h"
#include "platform/process.h"
#include "sortmerge/collation_tables.h"
#include "sortmerge/entry_order.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/sort_comparison.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;
using testing::words_of;

std::string joined_lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

class PrintEntryReadingTest : public testing::PrintProgramTest {
protected:
    void handover_settings() override
    {
        SEE_TYPE = placement;
        NO_ROMAN = roman_pages ? 0 : 1;
    }

    // The quick text file's lines below its title, blank ones left out, in UTF-8.
    std::vector<std::string> quick_text_entries()
    {
        const std::vector<std::string> lines = quick_text_file(
            testing::read_whole_file(std::string(VELDOR_BIN_DIR) + "/TXTDEFAULT.QSU"));
        std::vector<std::string> entries;
        for (std::size_t at = 1; at < lines.size(); ++at)
            if (!lines[at].empty())
                entries.push_back(plat::cp::to_utf8(850, lines[at]));
        return entries;
    }

    // The PDF printed (P) with the default printer layout, as text: its lines below the title.
    std::vector<std::string> printed_entries()
    {
        const testing::KeptPdfs pdfs(folder.path());
        EXPECT_EQ(run_on_index(testing::PRINT_SCRIPT), 0) << folder.read("dump.txt");
        const std::string file = pdfs.only_file();
        std::string text;
        if (!file.empty()) {
            EXPECT_EQ(plat::proc::run_filter({"pdftotext", "-layout", file, "-"}, {}, &text,
                                             60000),
                      0);
        }
        std::vector<std::string> lines;
        std::istringstream in(text);
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line))
            lines.push_back(line);
        fs::remove_all(folder / "pdf");
        return lines;
    }

    std::int16_t placement = 0;
    bool roman_pages = false;
};

// The records, as a merge under one placement writes them, printed under it or another.
TEST_F(PrintEntryReadingTest, EntriesArePrintedAsTheMergeReadsThem)
{
    const std::vector<std::string> numbered_targets = {
        "Otters, ^see also^ Pendman 108-110~!~", "Seals, ^see also^ Fairway 9~!~; Lane 3~!~",
        "Whales, ^see also^ Route 66~!~, 2, 5"};
    const std::vector<std::string> records_of_one_heading = {
        "act thailhoackflas 978, industry, industry, 211, 850",
        "act thakree xxiii~!~, ^see also^ Act stotpous 3; Chaickoar Chail; ^Hand^ 429, design; "
        "stol 1315~!~",
        "act thakree xxiii, ^see also^ Drainddost 2091; Dran chucoack 119; Route Proagrond 7.19, "
        "marriage xxx; Shaldeaclor"};
    const std::string joined_targets =
        "act thakree xxiii, see also Act stotpous 3; Chaickoar Chail; Hand 429, design; stol "
        "1315; Drainddost 2091; Dran chucoack 119; Route Proagrond 7.19, marriage xxx; "
        "Shaldeaclor";
    const std::vector<std::string> heath = {"Heath, oak, 850", "Heath, ^see also^ Alpha",
                                            "Heath, ^see also^ meljoal 21.6, criticism; Wock"};
    struct Case {
        const char* what;
        std::int16_t placement;
        bool roman_pages;
        std::vector<std::string> entries;
        std::vector<std::string> printed;
    };
    const Case cases[] = {
        {"targets that end in a number, see also before the pages", 1, true, numbered_targets,
         {"Otters see also Pendman 108-110", "Seals see also Fairway 9; Lane 3",
          "Whales see also Route 66  2, 5"}},
        {"the same, see also a subheading", 0, true, numbered_targets,
         {"Otters, see also Pendman 108-110", "Seals, see also Fairway 9; Lane 3",
          "Whales see also Route 66  2, 5"}},
        {"the same, see also after the pages", 2, true, numbered_targets,
         {"Otters, see also Pendman 108-110", "Seals, see also Fairway 9; Lane 3",
          "Whales see also Route 66  2, 5"}},
        {"pages after the targets, see also a subheading", 0, false,
         {"Walrus, ^see also^ Seals, 7"}, {"Walrus see also Seals  7"}},
        {"pages after the targets, see also after the pages", 2, false,
         {"Walrus, ^see also^ Seals, 7-9"}, {"Walrus see also Seals  7\xE2\x94\x80" "9"}},
        {"see-also records of one heading joined", 0, true, records_of_one_heading,
         {"act thailhoackflas 978, industry, industry  211, 850", joined_targets}},
        {"see-also records not merged", 0, false, heath,
         {"Heath", "   oak  850", "   see also Alpha; meljoal 21.6, criticism; Wock"}},
        {"see-also records not merged, after the pages", 2, false, heath,
         {"Heath, oak  850", "Heath, see also Alpha; meljoal 21.6, criticism; Wock"}},
        {"a see target that names a subheading", 0, false,
         {"Zed ^see^ Eack", "Zed ^see^ Eack, Beend"}, {"Zed see Eack", "Zed see Eack, Beend"}},
        {"a character the code page lacks at the end of a heading", 0, false,
         {"Wok {[x4e2d]}, 5", "Wok {[x4e2d]}, 7"}, {"Wok [x4e2d]  5, 7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        placement = c.placement;
        roman_pages = c.roman_pages;
        make_unmerged_index(c.entries);
        const std::vector<std::string> printed = quick_text_entries();
        EXPECT_EQ(printed, c.printed) << joined_lines(printed);
    }
}

// What a reading of the records leads a reader to expect of the output: each numbered target's
// words, and how often each page reference's words stand in the page references.
struct ExpectedReading {
    std::vector<std::vector<std::string>> numbered_targets;
    std::map<std::string, int> page_words;
};

bool is_target_number(const std::string& word)
{
    return std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           word.size() >= 6 && std::stoll(word) >= testing::FIRST_TARGET_NUMBER;
}

// A word of a page reference: a number below the targets' own, or a roman numeral.
bool is_page_word(const std::string& word)
{
    if (std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return !is_target_number(word);
    return is_roman_page(word) == 1 && word == value_to_roman(roman_to_value(word));
}

// The records read as the merge reads them, under the settings in force.
ExpectedReading read_as_the_merge(const std::vector<std::string>& records)
{
    ExpectedReading expected;
    for (const std::string& record : records) {
        for (const std::string_view target : targets_as_read(record)) {
            const std::vector<std::string> words =
                words_of(without_page_blocker(target_without_tag(target)));
            if (std::any_of(words.begin(), words.end(), is_target_number))
                expected.numbered_targets.push_back(words);
        }
        const PagePartAsRead pages = page_part_span_as_read(record);
        if (pages.start == NO_POSITION)
            continue;
        const auto start = static_cast<std::size_t>(pages.start);
        for (const std::string& word : words_of(std::string_view(record).substr(
                 start, std::max(pages.end, start) - start)))
            ++expected.page_words[word];
    }
    return expected;
}

// Each numbered target stands once among the words of the output, whole; the page references'
// words stand as often as the records hold them. The output's words come from `lines`.
void expect_read_whole(const ExpectedReading& expected, const std::vector<std::string>& lines,
                       const char* output)
{
    SCOPED_TRACE(output);
    std::vector<std::string> words;
    for (const std::string& line : lines)
        for (std::string& word : words_of(line))
            words.push_back(std::move(word));
    std::map<std::string, std::vector<std::size_t>> places;
    std::map<std::string, int> page_words;
    for (std::size_t at = 0; at < words.size(); ++at) {
        if (is_target_number(words[at]))
            places[words[at]].push_back(at);
        else if (is_page_word(words[at]))
            ++page_words[words[at]];
    }
    int lost = 0;
    for (const std::vector<std::string>& target : expected.numbered_targets) {
        const auto number = std::find_if(target.begin(), target.end(), is_target_number);
        const std::vector<std::size_t>& found = places[*number];
        const auto before = static_cast<std::size_t>(number - target.begin());
        const bool whole = found.size() == 1 && found[0] >= before &&
                           found[0] - before + target.size() <= words.size() &&
                           std::equal(target.begin(), target.end(),
                                      words.begin() + static_cast<std::ptrdiff_t>(found[0] -
                                                                                  before));
        if (!whole && ++lost <= 5)
            ADD_FAILURE() << "target " << joined_lines(target) << "found " << found.size()
                          << " times";
    }
    EXPECT_EQ(lost, 0) << "of " << expected.numbered_targets.size() << " targets";
    EXPECT_EQ(page_words, expected.page_words);
}

// A generated index whose headings carry many records, targets that end in numbers (as a
// volume and page, a range, before a subheading) and see alsos followed by page references,
// sorted as the merge sorts it and printed under each placement.
TEST_F(PrintEntryReadingTest, EveryTargetAndPageOfAGeneratedIndexIsPrintedOnce)
{
    roman_pages = true;
    std::vector<std::string> lines =
        testing::harsh_index_lines(3000, 5, 4, 0, {}, testing::HarshTargets{true});
    reset_library_state();
    tables_follow_code_page(code_page);
    set_sort_comparison();
    std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
        return compare_entry_order(a, b) < 0;
    });
    for (const std::int16_t see_type : {0, 1, 2}) {
        SCOPED_TRACE(see_type);
        placement = see_type;
        make_unmerged_index(lines);
        reset_library_state();
        handover_settings();
        const ExpectedReading expected = read_as_the_merge(lines);
        reset_library_state();
        ASSERT_GT(expected.numbered_targets.size(), 400u);
        expect_read_whole(expected, quick_text_entries(), "quick text");
        expect_read_whole(expected, printed_entries(), "PDF");
    }
}

}  // namespace
}  // namespace veldor

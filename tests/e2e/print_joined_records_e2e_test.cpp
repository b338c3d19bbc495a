// One heading's entry kept in more than one record (its page references in one, its see also in
// the next, or its page references continued), as the merge leaves it under any see-also
// placement, printed to the quick text file: whatever the placement the index is printed with,
// and wherever a page ends, the file holds the words the default layout prints for it, the
// heading in front of every line of its page references.

#include "expected_files.h"
#include "output_words.h"
#include "print_program_fixture.h"

#include "indexdata/entry_batches.h"
#include "platform/code_pages.h"
#include "sortmerge/merge_settings.h"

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
using testing::trimmed;
using testing::words_of;

class PrintJoinedRecordsTest : public testing::PrintProgramTest {
protected:
    void handover_settings() override { SEE_TYPE = see_type; }

    // The quick text file of `entries` (each batch's in the order given), with the see-also
    // placement `placement` handed over and the quick setup lines `settings` behind the
    // prepared ones; its lines.
    std::vector<std::string> quick_text(const std::vector<std::string>& entries,
                                        std::int16_t placement, const std::string& settings = {})
    {
        std::map<int, std::vector<std::string>> batches;
        for (const std::string& entry : entries)
            batches[entry_batch(entry)].push_back(entry);
        see_type = placement;
        make_index(7, batches);
        for (const char* name : {"TXTDEFAULT.VWP", "rtfv9init.txt"})
            fs::copy_file(fs::path(VELDOR_BIN_DIR) / name, folder.path() / name,
                          fs::copy_options::overwrite_existing);
        const std::string prepared =
            testing::read_whole_file(std::string(VELDOR_BIN_DIR) + "/TXTDEFAULT.QSU");
        std::vector<std::string> lines;
        for (const std::string& line : quick_text_file(prepared + settings))
            lines.push_back(plat::cp::to_utf8(850, line));
        return lines;
    }

    static std::vector<std::string> words(const std::vector<std::string>& lines)
    {
        std::vector<std::string> all;
        for (const std::string& line : lines)
            for (const std::string& word : words_of(line))
                all.push_back(word);
        return all;
    }

    static std::string text(const std::vector<std::string>& lines)
    {
        std::string all;
        for (const std::string& line : lines)
            all += line + "\n";
        return all;
    }

    std::int16_t see_type = 0;
};

// A see also in a record of its own behind the heading's page references, and one behind them
// in the record, as the merge writes them under the other placements; with subheadings, and
// with a see also that carries page references of its own.
const std::vector<std::string> see_also_records = {
    "apples, 3",
    "dolphins, 8",
    "seals, 9",
    "walrus 2, 5, ^see also^ seals",
    "whales, 2, 5",
    "whales, ^see also^ dolphins",
    "whales, diet, 7",
    "whales, diet, ^see also^ krill",
    "wolves, 4",
    "wolves, ^see also^ dogs, 11",
    "zebras, 6",
};

TEST_F(PrintJoinedRecordsTest, SeeAlsoBeforeThePagesPrintsEveryRecordAsTheDefaultDoes)
{
    const std::vector<std::string> by_default = quick_text(see_also_records, 0);
    for (const std::int16_t placement : {1, 2}) {
        SCOPED_TRACE(placement);
        const std::vector<std::string> printed = quick_text(see_also_records, placement);
        EXPECT_EQ(words(printed), words(by_default)) << text(printed) << "\n" << text(by_default);
    }
}

// The pages of a quick text file with page numbers: its lines up to each centred number.
std::vector<std::vector<std::string>> pages_of(const std::vector<std::string>& lines)
{
    std::vector<std::vector<std::string>> pages(1);
    for (const std::string& line : lines) {
        if (trimmed(line) == std::to_string(pages.size()) && line.starts_with("          ")) {
            pages.emplace_back();
            continue;
        }
        pages.back().push_back(line);
    }
    return pages;
}

// A page that begins inside an entry whose records join on one line, with eight entries ahead
// of it on a page of twelve lines: the entry's first record ends the first page, the long one
// that joins it does not fit there.
TEST_F(PrintJoinedRecordsTest, APageEndingInsideAJoinedEntryBeginsTheNextWithItsHeading)
{
    std::string pages = ", 200";
    for (int page = 203; page < 320; page += 3)
        pages += ", " + std::to_string(page);
    std::string targets = " ^see also^ dolphins";
    for (const char* target : {"grampus", "krill", "narwhals", "orcas", "porpoises", "seals",
                               "sea cows", "sea lions", "sharks", "walruses", "whelks"})
        targets += std::string("; ") + target;
    struct Case {
        const char* what;
        std::int16_t placement;
        std::vector<std::string> records;
        std::string settings = {};
    };
    const Case cases[] = {
        {"page references continued", 0, {"whales, 2, 5", "whales" + pages}},
        {"continued headings", 0, {"whales, 2, 5", "whales" + pages}, "CONTINUED_FLAG 1\n"},
        {"a subheading's page references continued", 0,
         {"whales, diet, 2, 5", "whales, diet" + pages}},
        {"see also after the page references", 2, {"whales, 2, 5", "whales," + targets}},
        {"see also before the page references", 1, {"whales, 2, 5", "whales," + targets}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record_size = 300;
        std::vector<std::string> entries;
        for (char letter = 'b'; letter <= 'i'; ++letter)
            entries.push_back(std::string("w") + letter + ", " + std::to_string(letter - 'a'));
        entries.insert(entries.end(), c.records.begin(), c.records.end());
        entries.push_back("zebras, 6");
        const std::vector<std::string> by_default = quick_text(entries, 0);
        const std::vector<std::string> printed = quick_text(
            entries, c.placement,
            "RIGHT_MARGIN 60\nWS_PAGE 0\nPAGE_NUMBER 1\nPAGE_LENGTH 12\n" + c.settings);
        // The words of the pages, the page numbers and the heading lines at the top of a page
        // (down to the text that marks them continued) left out.
        std::vector<std::string> read;
        int continued = 0;
        for (std::vector<std::string> page : pages_of(printed)) {
            const auto mark = std::find_if(page.begin(), page.end(), [](const std::string& line) {
                return line.find(" (continued)") != std::string::npos;
            });
            if (mark != page.end()) {
                ++continued;
                mark->erase(0, mark->find(" (continued)") + 12);
                page.erase(page.begin(), mark);
            }
            for (const std::string& word : words(page))
                read.push_back(word);
        }
        EXPECT_EQ(read, words(by_default)) << text(printed) << "\n" << text(by_default);
        EXPECT_EQ(continued, 1) << text(printed);
        for (const std::string& line : printed)
            EXPECT_FALSE(trimmed(line).starts_with(',')) << line;
    }
}

}  // namespace
}  // namespace veldor

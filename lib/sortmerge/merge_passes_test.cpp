#include "sortmerge/merge_passes.h"

#include "harsh_index_lines.h"
#include "shared_key_headings.h"
#include "indexdata/case_tables.h"
#include "indexdata/entry_page_merge.h"
#include "indexdata/index_definition.h"
#include "indexdata/page_ref_parser.h"
#include "sort_batch_fixture.h"
#include "sortmerge/batch_workers.h"
#include "sortmerge/default_word_lists.h"
#include "sortmerge/entry_order.h"
#include "sortmerge/merge_checks.h"
#include "sortmerge/merge_driver.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/page_squash.h"
#include "sortmerge/sort_driver.h"
#include "sortmerge/sort_keys.h"
#include "sortmerge/sort_settings.h"
#include "sortmerge/sorted_prefix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::HarshPages;
using testing::Texts;

// The tags a merge appends: to a range that runs backwards, and to a heading with pages out of
// range.
std::vector<std::string> merge_tags()
{
    std::vector<std::string> tags;
    for (const RangeTag& tag : range_tags)
        tags.emplace_back(tag.text);
    tags.push_back(XREF_TAG);
    return tags;
}

std::string without_tags(std::string text)
{
    for (const std::string& tag : merge_tags())
        for (std::size_t at; (at = text.find(tag)) != std::string::npos;)
            text.erase(at, tag.size());
    return text;
}

class MergeOrderTest : public testing::SortBatchTest {
protected:
    MergeOrderTest()
    {
        use_default_changed_words();
        use_default_ignored_words();
    }

    // `lines` (those of them that fit a record) sorted and merged as Combined sort and merge
    // does, with a key for every wait, and the one-merge settings cleared afterwards as the
    // editing program clears them; the batch file's bytes after.
    std::string sort_and_merge(const Texts& lines)
    {
        write_batches({{1, lines}});
        return sort_and_merge();
    }
    std::string sort_and_merge()
    {
        set_sort_comparison();
        EXPECT_EQ(sort_index(index, SORT_CHAINED), SORT_RESULT_DONE_MERGE_NEXT);
        for (int i = 0; i < 400; ++i)
            dev.idle(1000).type("\n");
        EXPECT_EQ(merge_index(index, true), 0);
        RENUM = 0;
        VOL_RENUM = 0;
        return folder.read(batch_name(1));
    }

    // Each heading (its case aside) with each reference it carries, as the merge reads them,
    // its tags aside.
    static std::set<std::string> references_by_heading(const Texts& entries)
    {
        std::vector<PageRef> list(1100);
        std::vector<char> area(1 << 16);
        std::set<std::string> found;
        for (const std::string& entry : entries) {
            const EntryParts parts = split_entry_parts(without_tags(entry));
            std::string heading;
            for (const char c : parts.heading)
                heading += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            page_ref_pool_set(area);
            const int n =
                parse_page_refs(parts.page_part, parts.cross_reference, list, 1, PARSE_ONLY);
            EXPECT_GE(n, 0) << entry;
            found.insert(heading);
            for (int i = 1; i <= n; ++i) {
                std::string text;
                page_ref_to_text(text, list[static_cast<std::size_t>(i)]);
                const int kind = list[static_cast<std::size_t>(i)].ref_kind;
                found.insert(heading + " | " + std::to_string(kind) + " " + text);
            }
        }
        return found;
    }

    bool screen_shows(std::string_view part)
    {
        for (const std::string& row : dev.text())
            if (row.find(part) != std::string::npos)
                return true;
        return false;
    }

    // The merged batch: in the sort's order under a header that says so, its references those
    // of `expected`, no tag twice over.
    void expect_merged(const Texts& expected)
    {
        const Texts records = records_on_disk();
        for (std::size_t i = 1; i < records.size(); ++i)
            ASSERT_LE(compare_entry_order(records[i - 1], records[i]), 0)
                << records[i - 1] << "\n" << records[i];
        EXPECT_EQ(current_sorted_prefix(batch_table[1].header),
                  static_cast<std::int32_t>(records.size()) - 1);
        const std::set<std::string> found = references_by_heading(records);
        const std::set<std::string> wanted = references_by_heading(expected);
        std::vector<std::string> lost;
        std::vector<std::string> gained;
        std::set_difference(wanted.begin(), wanted.end(), found.begin(), found.end(),
                            std::back_inserter(lost));
        std::set_difference(found.begin(), found.end(), wanted.begin(), wanted.end(),
                            std::back_inserter(gained));
        EXPECT_TRUE(lost.empty() && gained.empty())
            << "lost " << ::testing::PrintToString(lost) << "\ngained "
            << ::testing::PrintToString(gained);
        for (const std::string& record : records)
            for (const std::string& tag : merge_tags())
                EXPECT_EQ(record.find(tag + tag), std::string::npos) << record;
    }
};

void no_merge_options() {}

void tag_ranges()
{
    TAG_BAD_PAGE_RANGES = 1;
    TAG_PAGES_OUT_OF_RANGE = 1;
    HIGHEST_ACCEPTABLE_PAGE = 600;
}

void renumber_pages()
{
    RENUM = 1;
    FROM = 1;
    TO = 100000;
    BY = 1;
}

void renumber_volumes()
{
    VOL_RENUM = 1;
    VOL_FROM = 1;
    VOL_TO = 100;
    VOLBY = 1;
}

void insert_volumes()
{
    INSERT_VOLUME_NUMBER = 1;
    NEW_VOLUME_TEXT = "3";
}

// Entries of every form a heading takes, merged, come out in the order the sort gives them,
// under a header that says so, each reference and target kept under its heading, no tag twice;
// sorted and merged again, no byte changes. With "see also" at the end of the subheadings and
// at their beginning, at record lengths down to 64, with the records held back for the pass
// that follows the merge or too few of them to hold what moves (so that passes over the file
// do the work), and with the merge's options: a merge that renumbers pages or volumes or
// inserts volumes gives what merging the entries already so changed gives, and tags each bad
// range and each heading with pages out of range once.
TEST_F(MergeOrderTest, AHarshIndexIsMergedInOrderOnce)
{
    const struct {
        const char* what;
        std::uint16_t record_length;
        std::int16_t see_pos;
        std::int32_t held;
        // The index recognises roman page numbers: without, a heading may end in numbers that
        // only look like page references, and a merge leaves them alone.
        bool roman_pages;
        // The entries merged, and the same as the merge's options should leave them.
        HarshPages input;
        HarshPages expected;
        // Settings of the first merge only, and settings of every merge.
        void (*one_merge)();
        void (*every_merge)();
    } cases[] = {
        {"plain", 300, 1, MERGE_HELD_RECORDS, false, {}, {}, no_merge_options, no_merge_options},
        {"see also first", 300, 0, MERGE_HELD_RECORDS, false, {}, {}, no_merge_options,
         no_merge_options},
        {"one record held", 300, 1, 1, false, {}, {}, no_merge_options, no_merge_options},
        {"two held, see also first", 300, 0, 2, false, {}, {}, no_merge_options, no_merge_options},
        {"record length 80", 80, 1, MERGE_HELD_RECORDS, false, {}, {}, no_merge_options,
         no_merge_options},
        {"record length 80, three held, see also first", 80, 0, 3, false, {}, {}, no_merge_options,
         no_merge_options},
        {"record length 64", 64, 1, MERGE_HELD_RECORDS, false, {}, {}, no_merge_options,
         no_merge_options},
        {"record length 64, see also first", 64, 0, MERGE_HELD_RECORDS, true, {}, {}, no_merge_options,
         no_merge_options},
        {"pages renumbered, ranges tagged", 300, 1, MERGE_HELD_RECORDS, true, {0, 0, 10}, {1, 0, 10},
         renumber_pages, tag_ranges},
        {"pages renumbered, ranges tagged, record length 80, one held", 80, 0, 1, true, {0, 0, 10},
         {1, 0, 10}, renumber_pages, tag_ranges},
        {"volumes renumbered", 300, 1, MERGE_HELD_RECORDS, true, {0, 2, 0}, {0, 3, 0},
         renumber_volumes, tag_ranges},
        {"volumes inserted, record length 64, see also first", 64, 0, MERGE_HELD_RECORDS, true, {},
         {0, 3, 0}, insert_volumes, no_merge_options},
    };
    std::uint32_t seed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ++seed;
        reset_merge_settings();
        HIGHEST_ACCEPTABLE_PAGE = std::numeric_limits<std::int64_t>::max();
        RECSIZE = c.record_length;
        SEE_POS = c.see_pos;
        merge_held_records = c.held;
        NO_ROMAN = c.roman_pages ? 0 : 1;
        // The entries that fit a record in both forms.
        const Texts drawn = testing::harsh_index_lines(4000, seed, 3, 0, c.input);
        const Texts drawn_expected = testing::harsh_index_lines(4000, seed, 3, 0, c.expected);
        Texts lines;
        Texts expected;
        for (std::size_t i = 0; i < drawn.size(); ++i)
            if (drawn[i].size() < RECSIZE && drawn_expected[i].size() < RECSIZE) {
                lines.push_back(drawn[i]);
                expected.push_back(drawn_expected[i]);
            }
        c.every_merge();
        ASSERT_GT(lines.size(), 1000u);
        const std::string merged_as_expected = lines != expected ? sort_and_merge(expected) : "";
        c.one_merge();
        const std::string merged = sort_and_merge(lines);
        EXPECT_LT(records_on_disk().size(), lines.size());
        expect_merged(expected);
        if (lines != expected) {
            EXPECT_TRUE(merged == merged_as_expected);
        }
        const Texts first = records_on_disk();
        EXPECT_TRUE(sort_and_merge() == merged);
        const Texts second = records_on_disk();
        for (std::size_t i = 0; i < std::min(first.size(), second.size()); ++i)
            if (first[i] != second[i]) {
                ADD_FAILURE() << i << "\n" << first[i] << "\n" << second[i];
                break;
            }
    }
}

// Headings the merge keeps apart that share a sort key (a heading and its italic form; forms
// that differ by an ignored word), and records whose keys, near the record length, leave out a
// replacement: one sort and merge leaves them in the sort's order, each run of one heading that
// stands together merged, and a second changes nothing.
TEST_F(MergeOrderTest, HeadingsThatShareAKeyStayInTheSortsOrder)
{
    for (const testing::SharedKeyEntries& c : testing::shared_key_headings()) {
        SCOPED_TRACE(c.what);
        RECSIZE = static_cast<std::uint16_t>(c.record_length);
        for (const std::string& line : c.lines)
            ASSERT_LT(line.size(), RECSIZE) << line;
        const std::string merged = sort_and_merge(c.lines);
        expect_merged(c.lines);
        EXPECT_FALSE(screen_shows("could not")) << ::testing::PrintToString(dev.text());
        EXPECT_TRUE(sort_and_merge() == merged) << ::testing::PrintToString(records_on_disk());
    }
}

}  // namespace
}  // namespace veldor


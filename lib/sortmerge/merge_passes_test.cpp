#include "sortmerge/merge_passes.h"

#include "harsh_index_lines.h"
#include "indexdata/case_tables.h"
#include "indexdata/entry_page_merge.h"
#include "indexdata/index_definition.h"
#include "indexdata/page_ref_parser.h"
#include "sort_batch_fixture.h"
#include "sortmerge/batch_workers.h"
#include "sortmerge/default_word_lists.h"
#include "sortmerge/merge_driver.h"
#include "sortmerge/page_squash.h"
#include "sortmerge/sort_driver.h"
#include "sortmerge/sort_keys.h"
#include "sortmerge/sort_settings.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::Texts;

class MergeOrderTest : public testing::SortBatchTest {
protected:
    MergeOrderTest()
    {
        use_default_changed_words();
        use_default_ignored_words();
    }

    // The batch sorted and merged as Combined sort and merge does; its file's bytes after.
    std::string sort_and_merge()
    {
        set_sort_comparison();
        EXPECT_EQ(sort_index(index, SORT_CHAINED), SORT_RESULT_DONE_MERGE_NEXT);
        dev.idle(1000);
        for (int i = 0; i < 4; ++i)
            dev.type("\n");
        EXPECT_EQ(merge_index(index, true), 0);
        return folder.read(batch_name(1));
    }

    // Each heading (its case aside) with each reference it carries, as the merge reads them.
    static std::set<std::string> references_by_heading(const Texts& entries)
    {
        std::vector<PageRef> list(1100);
        std::vector<char> area(1 << 16);
        std::set<std::string> found;
        for (const std::string& entry : entries) {
            const EntryParts parts = split_entry_parts(entry);
            std::string heading;
            for (const char c : parts.heading)
                heading += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            page_ref_pool_set(area);
            const int n =
                parse_page_refs(parts.page_part, parts.cross_reference, list, 1, PARSE_MERGE);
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
};

// Entries of every form a heading takes, merged, come out in the order the sort gives them,
// under a header that says so, each reference and target kept under its heading; sorted and
// merged again, no byte changes. With "see also" at the end of the subheadings and at their
// beginning, and with the records held back for the pass that follows the merge, or too few of
// them to hold what moves, so that passes over the file do the work.
TEST_F(MergeOrderTest, AHarshIndexIsMergedInOrderOnce)
{
    const struct {
        std::int16_t see_pos;
        std::int32_t held;
        std::uint32_t seed;
    } cases[] = {{1, MERGE_HELD_RECORDS, 1}, {0, MERGE_HELD_RECORDS, 2}, {1, 1, 3}, {0, 1, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "SEE_POS " << c.see_pos << ", " << c.held
                                          << " held, seed " << c.seed);
        SEE_POS = c.see_pos;
        merge_held_records = c.held;
        const Texts lines = testing::harsh_index_lines(4000, c.seed);
        write_batches({{1, lines}});
        const std::string merged = sort_and_merge();
        const Texts records = records_on_disk();
        ASSERT_LT(records.size(), lines.size());
        for (std::size_t i = 1; i < records.size(); ++i)
            ASSERT_LE(compare_entries(records[i - 1], records[i]), 0)
                << records[i - 1] << "\n" << records[i];
        EXPECT_EQ(batch_table[1].header.sorted_word_by_word,
                  static_cast<std::int32_t>(records.size()) - 1);
        EXPECT_EQ(references_by_heading(records), references_by_heading(lines));
        EXPECT_TRUE(sort_and_merge() == merged);
    }
}

}  // namespace
}  // namespace veldor

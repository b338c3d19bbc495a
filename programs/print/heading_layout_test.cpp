/*
 * Lays out small sets of index entries on a recorded printer page and compares the printed rows.
 * lay_out() fills the page sort table, computes the shared heading levels and runs
 * layout_heading_block(); rows() then reads the page back from the recording. Options, table and
 * output state are globals, so each case has to start from a clean state.
 */
#include "heading_layout.h"

#include "layout_options.h"
#include "locator_format.h"
#include "output_state.h"
#include "page_sort.h"
#include "shared_levels.h"

#include "sortmerge/merge_settings.h"

#include "output_engine_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

class HeadingLayoutTest : public testing::OutputEngineTest {
protected:
    HeadingLayoutTest()
    {
        reset_layout_options();
        reset_heading_layout();
        reset_format_locator_state();
        allocate_page_sort_table();
        pool.assign(40000, '\0');
        output_state.text_pool = {pool, 16, 16};
        // With nothing held back, the layout takes the slots down to the last one and then ends
        // the page instead of leaving it open.
        output_state.hold_back = 0;
        output_state.current_page = 1;
        use_printer();
    }
    ~HeadingLayoutTest() override
    {
        reset_heading_layout();
        reset_layout_options();
    }

    // Puts the entries into the table and lays out one page; the slots left.
    std::int32_t lay_out(const std::vector<std::string>& entries, std::string heading = {})
    {
        // A text that begins with a line feed or is a single character counts as a letter header,
        // anything else as an entry.
        for (const std::string& entry : entries)
            add_to_page_sort(entry, entry.starts_with('\n') || entry.size() == 1
                                        ? SLOT_LETTER_HEADER
                                        : SLOT_ENTRY);
        // Has to come before the layout, which decides from the shared levels which headings to
        // print and which to leave out.
        compute_shared_levels(output_state.page_sort_count);
        return layout_heading_block(nullptr, output_state.page_sort_count, heading);
    }

    // A fresh printer on an empty recording, for the next case of a table.
    void new_paper()
    {
        output_state.printer.reset();
        paper.events.clear();
        use_printer();
    }

    // The first rows of page `page`, blanks at their ends trimmed.
    std::vector<std::string> rows(int count, int page = 1) const
    {
        std::vector<std::string> out;
        for (int row = 0; row < count; ++row)
            out.push_back(paper.row_text(page, row));
        return out;
    }

    std::vector<char> pool;
};

using Rows = std::vector<std::string>;

TEST_F(HeadingLayoutTest, SubheadingsOfOneMainHeadingAreSetOutBelowIt)
{
    // Both entries share one level, so apples is set out once as a group heading and each
    // subheading starts at level 1, indented by three blanks.
    EXPECT_EQ(lay_out({"apples, red, 12", "apples, green, 15"}), 0);
    EXPECT_EQ(rows(4), (Rows{"apples", "   red  12", "   green  15", ""}));
}


TEST_F(HeadingLayoutTest, TheStylesOfTheLayoutOptions)
{
    struct Case {
        const char* name;
        void (*setup)();
        std::vector<std::string> entries;
        Rows expected;
    };
    // In the case "not joined" the second entry's shared level drops from 1 to 0, which is why
    // pears is printed again.
    const Case cases[] = {
        {"NON_REPEATED 2", [] { NON_REPEATED = 2; },
         {"apples, red, large, 12", "pears, 15"},
         {"apples", "   red", "      large  12", "pears  15", ""}},
        {"joined", [] {},
         {"pears, 12", "pears, 15"},
         {"pears  12, 15", ""}},
        {"not joined", [] { MERGE_PAGE_NUMBERS = 0; },
         {"pears, 12", "pears, 15"},
         {"pears  12", "pears  15", ""}},
        {"run-on", [] { RUNON = 1; },
         {"apples, red, 12", "apples, green, 15", "pears, 20"},
         {"apples", "   red  12; green  15", "pears  20", ""}},
        {"head run-on",
         [] {
             // Together these keep the group heading on the line of its first subheading, with the
             // punctuation in place of the line break.
             RUNON = 1;
             HEAD_RUN_ON = 1;
             HEAD_PUNCT[0] = ": ";
         },
         {"apples, red, 12", "apples, green, 15", "pears, 20"},
         {"apples: red  12; green  15", "pears  20", ""}},
        {"first subheading run in", [] { FIRST_SUB_RUN = 1; },
         {"apples, red, 12", "apples, green, 15"},
         {"applesred  12", "   green  15", ""}},
        {"see also as a subheading", [] { END_OF_SEE_ALSO = "."; },
         {"apples, 12", "apples ^see also^ pears"},
         {"apples  12", "apples see also pears.", ""}},
        {"see also after the pages",
         [] {
             SEE_TYPE = 2;
             END_OF_SEE_ALSO = ".";
         },
         {"apples, 12, ^see also^ pears"},
         {"apples  12, see also pears.", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Entries are appended to the table, so without this the case before would be laid out
        // again.
        output_state.page_sort_count = 0;
        output_state.page_open = false;
        reset_heading_layout();
        output_state.previous_slot = {};
        new_paper();
        c.setup();
        EXPECT_EQ(lay_out(c.entries), 0);
        // The empty last row shows that nothing is printed after the expected lines.
        EXPECT_EQ(rows(static_cast<int>(c.expected.size())), c.expected);
        reset_layout_options();
        SEE_TYPE = 0;
    }
}

}  // namespace
}  // namespace veldor

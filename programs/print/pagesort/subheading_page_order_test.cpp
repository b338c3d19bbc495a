/*
 * Checks the page order of sibling subheadings, on whole tables and on single pairs of slots. Most
 * tests hand entries to order(), which fills the table, has the shared levels computed and orders
 * the runs; they then read the table back with table_texts(). Settings and table are global, so
 * each test sets what it needs before ordering. The pair test writes two slots itself and calls
 * the comparison alone.
 */
#include "pagesort/subheading_page_order.h"

#include "options/layout_options.h"
#include "state/output_state.h"
#include "pagesort/page_sort.h"
#include "page_sort_fixture.h"
#include "pagesort/shared_levels.h"

#include "indexdata/index_definition.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/sort_settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace veldor {
namespace {

using Texts = std::vector<std::string>;

class SubheadingPageOrderTest : public testing::PageSortTest {
protected:
    SubheadingPageOrderTest()
    {
        PGNO_SORT = 1;
        // Off the screen the sort would write its progress on row 15; only the last test wants
        // that.
        output_state.to_screen = true;
    }

    // The entries through the table's count and order; the order's result.
    static int order(const Texts& entries, bool final = true, std::int32_t limit = 600)
    {
        output_state.page_sort_count = 0;
        for (const std::string& entry : entries)
            add_to_page_sort(entry, SLOT_ENTRY);
        // The levels must be known before the ordering and need the whole table, so they are
        // computed once after the last entry.
        compute_shared_levels(output_state.page_sort_count);
        return order_subheadings_by_page(output_state.page_sort_count, final, limit);
    }
};

TEST_F(SubheadingPageOrderTest, SiblingSubheadingsComeInTheOrderOfTheirFirstPage)
{
    struct Case {
        std::string name;
        std::function<void()> settings;
        Texts entries;
        Texts ordered;
    };
    // The main heading has a page of its own and stays first; only its subheadings 30, 12 and 20
    // move, and bananas stays behind them despite its smaller page 5.
    const Texts fruit = {"apples, 3", "apples, red, 30", "apples, green, 12", "apples, blue, 20",
                         "bananas, 5"};
    // Slot 0 holds both the main heading and its first subheading, and must still join the run:
    // 30, 12, 20 becomes 12, 20, 30.
    const Texts no_main_locator = {"apples, red, 30", "apples, green, 12", "apples, blue, 20"};
    const Texts see_also = {"apples, red, 30", "apples, ^see also^ pears", "apples, green, 12"};
    // As ii counts 2, it leads both when romans go first and when they go by value; the pair test
    // tells these apart with xii against 5.
    const Texts romans = {"apples, red, 5", "apples, green, ii", "apples, blue, 3"};
    // In the volume case 12 has no volume and leads, then 1.30 precedes 2.5 because the volume
    // decides before the page. In the tilde case the keys 1 and 3 decide, so page 40 precedes page
    // 12.
    const std::vector<Case> cases = {
        {"page order", [] {}, fruit,
         {"apples : 3", "apples | green : 12", "apples | blue : 20", "apples | red : 30",
          "bananas : 5"}},
        {"reversed", [] { REVERSE_ORDER = 1; }, fruit,
         {"apples : 3", "apples | red : 30", "apples | blue : 20", "apples | green : 12",
          "bananas : 5"}},
        {"off", [] { PGNO_SORT = 0; }, fruit,
         {"apples : 3", "apples | red : 30", "apples | green : 12", "apples | blue : 20",
          "bananas : 5"}},
        {"first subheading prints the main heading", [] {}, no_main_locator,
         {"apples | green : 12", "apples | blue : 20", "apples | red : 30"}},
        {"below MIN_SORT_LEVEL", [] { MIN_SORT_LEVEL = 2; }, no_main_locator, {
             "apples | red : 30", "apples | green : 12", "apples | blue : 20"}},
        {"second level", [] { MIN_SORT_LEVEL = 2; },
         {"apples, red, x, 30", "apples, red, y, 12"},
         {"apples | red | y : 12", "apples | red | x : 30"}},
        {"volumes first", [] {}, {"apples, red, 2.5", "apples, green, 1.30", "apples, blue, 12"},
         {"apples | blue : 12", "apples | green : 1.30", "apples | red : 2.5"}},
        {"see also last", [] {}, see_also,
         {"apples | green : 12", "apples | red : 30", "apples | ^see also^ : pears"}},
        {"see also first", [] { SEE_POS = 0; }, see_also,
         {"apples | ^see also^ : pears", "apples | green : 12", "apples | red : 30"}},
        {"romans first", [] { NO_ROMAN = 0; }, romans,
         {"apples | green : ii", "apples | blue : 3", "apples | red : 5"}},
        {"romans last", [] { NO_ROMAN = 0; ROMAN_POS = 2; }, romans,
         {"apples | blue : 3", "apples | red : 5", "apples | green : ii"}},
        {"romans by value", [] { NO_ROMAN = 0; ROMAN_POS = 0; }, romans,
         {"apples | green : ii", "apples | blue : 3", "apples | red : 5"}},
        // The text between tildes orders, and is dropped once ordered.
        {"tildes", [] {}, {"apples, red, ~3~12", "apples, green, ~1~40"},
         {"apples | green : 40", "apples | red : 12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's settings would carry over without the resets. PGNO_SORT is set
        // before the case's own settings, so that the case "off" can put it back to 0.
        reset_layout_options();
        reset_library_state();
        PGNO_SORT = 1;
        c.settings();
        EXPECT_EQ(order(c.entries), 0);
        EXPECT_EQ(table_texts(), c.ordered);
    }
}

// Main headings ordered by page (MIN_SORT_LEVEL 0) stay under their letter: a header has no
// page and would otherwise rise to the top of the run.
TEST_F(SubheadingPageOrderTest, LetterHeadersEndARun)
{
    MIN_SORT_LEVEL = 0;
    // order() adds everything as SLOT_ENTRY, so the table is filled by hand to get a letter header
    // in. B parts the pages into the runs 5 and 3, 1, and only the second changes, to 1, 3.
    output_state.page_sort_count = 0;
    add_to_page_sort("apples, 5", SLOT_ENTRY);
    add_to_page_sort("B", SLOT_LETTER_HEADER);
    add_to_page_sort("bananas, 3", SLOT_ENTRY);
    add_to_page_sort("blueberries, 1", SLOT_ENTRY);
    compute_shared_levels(output_state.page_sort_count);
    EXPECT_EQ(order_subheadings_by_page(output_state.page_sort_count, true, 600), 0);
    EXPECT_EQ(table_texts(), (Texts{"apples : 5", "B : ", "blueberries : 1", "bananas : 3"}));
}

TEST_F(SubheadingPageOrderTest, TheFirstSlotOfARunKeepsPrintingTheParentHeading)
{
    order({"apples, red, 30", "apples, green, 12"});
    // The slot with green moves up but takes over the 0 of its new position, so apples is printed
    // with it; red, now in slot 1, gets the 1.
    EXPECT_EQ(slot(0).shared, 0);
    EXPECT_EQ(slot(1).shared, 1);
    EXPECT_EQ(slot(0).parts[1], "green");
}

TEST_F(SubheadingPageOrderTest, TheLastRunWaitsForMoreSlots)
{
    const Texts entries = {"apples, red, 30", "apples, green, 12", "bananas, red, ~99~30",
                           "bananas, green, 12"};
    // No run that ended reaches slot 600, and the bananas run touches the end of the table, where
    // more subheadings could follow. It keeps its order and its ~99~, which is still needed as its
    // sort key.
    EXPECT_EQ(order(entries, false), ORDER_NEEDS_MORE_SLOTS);
    EXPECT_EQ(table_texts(), (Texts{"apples | green : 12", "apples | red : 30",
                                    "bananas | red : ~99~30", "bananas | green : 12"}));

    // Once a run that ended reaches the limit, the rest need not wait.
    EXPECT_EQ(order(entries, false, 1), 0);
    // The apples run covers slots 0 and 1 and so reaches limit 1. The bananas run stays unordered,
    // 30 before 12, but loses its tildes.
    EXPECT_EQ(table_texts(), (Texts{"apples | green : 12", "apples | red : 30",
                                    "bananas | red : 30", "bananas | green : 12"}));

    EXPECT_EQ(order(entries, true, 600), 0);
    EXPECT_EQ(table_texts(), (Texts{"apples | green : 12", "apples | red : 30",
                                    "bananas | green : 12", "bananas | red : 30"}));
}

TEST_F(SubheadingPageOrderTest, PassesStopAfterOneFewerThanTheRunHas)
{
    // Equal pages are exchanged by every reversed pass: the pass limit ends it.
    REVERSE_ORDER = 1;
    // Two slots allow one pass, which puts y before x; a second would exchange them back.
    order({"apples, x, 5", "apples, y, 5"});
    EXPECT_EQ(table_texts(), (Texts{"apples | y : 5", "apples | x : 5"}));
}

TEST_F(SubheadingPageOrderTest, SlotPairsCompareBySeeAlsoVolumeRomanAndPage)
{
    struct Case {
        std::string locator;
        std::int16_t kind;
        std::string next_locator;
        std::int16_t next_kind;
        std::int16_t see_pos;
        std::int16_t roman_pos;
        int after;
    };
    constexpr std::int16_t PAGES = SLOT_LOCATORS;
    constexpr std::int16_t SEE_ALSO = SLOT_LOCATORS | SLOT_SEE_ALSO;
    const std::vector<Case> cases = {
        {"12", PAGES, "5", PAGES, 1, 1, 1},
        {"5", PAGES, "12", PAGES, 1, 1, 0},
        {"5", PAGES, "5-9", PAGES, 1, 1, 0},
        {"2.5", PAGES, "1.30", PAGES, 1, 1, 1},
        {"1.30", PAGES, "2.5", PAGES, 1, 1, 0},
        {"12", PAGES, "1.5", PAGES, 1, 1, 0},
        {"^12^, 3", PAGES, "\\7\\", PAGES, 1, 1, 1},
        {"~0003~40", PAGES, "5", PAGES, 1, 1, 0},
        {"xii", PAGES, "5", PAGES, 1, 1, 0},
        {"5", PAGES, "xii", PAGES, 1, 1, 1},
        {"3.{b}xii", PAGES, "3.5", PAGES, 1, 1, 0},
        {"3.5", PAGES, "3.{b}xii", PAGES, 1, 1, 1},
        {"xii", PAGES, "5", PAGES, 1, 2, 1},
        {"5", PAGES, "xii", PAGES, 1, 3, 0},
        {"xii", PAGES, "5", PAGES, 1, 0, 1},
        {"ii", PAGES, "5", PAGES, 1, 0, 0},
        {"12", PAGES, "pears", SEE_ALSO, 0, 1, 1},
        {"12", PAGES, "pears", SEE_ALSO, 1, 1, 0},
        {"pears", SEE_ALSO, "12", PAGES, 1, 1, 1},
        {"pears", SEE_ALSO, "12", PAGES, 0, 1, 0},
        {"pears", SEE_ALSO, "apples", SEE_ALSO, 1, 1, 0},
        {"", SLOT_ENTRY, "5", PAGES, 1, 1, 0},
        {"", SLOT_LETTER_HEADER, "5", PAGES, 1, 1, 0},
        {"12", PAGES, "", SLOT_ENTRY, 1, 1, 1},
    };
    output_state.page_sort_count = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locator + " / " + c.next_locator);
        slot(0).locator = c.locator;
        slot(0).kind = c.kind;
        slot(1).locator = c.next_locator;
        slot(1).kind = c.next_kind;
        SEE_POS = c.see_pos;
        ROMAN_POS = c.roman_pos;
        EXPECT_EQ(locators_out_of_order(0), c.after);
    }
    // The last slot has no slot after it.
    EXPECT_EQ(locators_out_of_order(1), 0);
}

TEST_F(SubheadingPageOrderTest, OffTheScreenTheSortShowsItsPasses)
{
    output_state.to_screen = false;
    // Pass 1 turns 30, 20, 10 into 20, 10, 30 and pass 2 into 10, 20, 30, so the last number shown
    // is 2.
    order({"apples, red, 30", "apples, green, 20", "apples, blue, 10"});
    const std::string row = dev.text()[15];
    EXPECT_EQ(row.find("Sorting subheadings by page numbers"), 18u);
    EXPECT_EQ(row.substr(55), "2");  // two passes at most for three slots

    // The row from the first sort would still be found, so the screen is cleared before the
    // second.
    reset_output_state();
    clear_screen();
    use_pool(2000);
    output_state.to_screen = true;
    order({"apples, red, 30", "apples, green, 20"});
    EXPECT_FALSE(screen_shows("Sorting"));
}

}  // namespace
}  // namespace veldor

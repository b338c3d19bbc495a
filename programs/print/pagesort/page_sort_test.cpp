/*
 * Tests the page-sort table from the cutting of an entry into heading parts and locator, through
 * the pooling of its texts, to the carrying over of slots left after a page. The layout options,
 * the table and the text pool are globals, so a test sets the options it depends on before adding
 * entries, and loops put page_sort_count back to 0 so that each case lands in slot 0. Slots hold
 * views, not copies, which is why several tests compare addresses and pool use as well as text.
 */
#include "pagesort/page_sort.h"

#include "options/layout_options.h"
#include "state/output_state.h"
#include "page_sort_fixture.h"

#include "console/program_exit.h"
#include "indexdata/program_options.h"
#include "sortmerge/merge_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

using Parts = std::vector<std::string>;

class PageSortTableTest : public testing::PageSortTest {
protected:
    // Adds `text` and expects the program to end with code 1.
    void expect_end(std::string_view text, std::int16_t kind)
    {
        // FAIL() returns from this helper only, so a calling test still runs its own checks
        // afterwards. A ProgramExit is caught here, which lets the test look at the state left
        // behind.
        try {
            add_to_page_sort(text, kind);
            FAIL() << "adding went on";
        } catch (const ProgramExit& end) {
            EXPECT_EQ(end.code, 1);
        }
    }
};

// Covers entries without a see also. For "apples, 12" the page part starts at the space at 7 and
// its comma is at 6, so the heading ends at 6, the locator begins at 8 and trailing_comma is 1.
// "apples 3.12" has no such comma, so the flag stays 0.
TEST_F(PageSortTableTest, EntriesAreCutIntoHeadingPartsAndLocator)
{
    struct Case {
        std::string entry;
        Parts parts;
        std::string locator;
        std::int16_t kind;
        std::int16_t trailing_comma;
        std::int16_t see_flag;
    };
    const std::vector<Case> cases = {
        {"apples, 12", {"apples"}, "12", SLOT_LOCATORS, 1, 0},
        {"apples, red, 15-17, 20", {"apples", "red"}, "15-17, 20", SLOT_LOCATORS, 1, 0},
        {"apples 3.12", {"apples"}, "3.12", SLOT_LOCATORS, 0, 0},
        {"apples, red", {"apples", "red"}, "", SLOT_ENTRY, 0, 0},
        {"apples ^see^ pears", {"apples ^see^ pears"}, "", SLOT_ENTRY, 0, 1},
        // A see target that names a subheading is one target, not a subheading of the see.
        {"Zed ^see^ Eack, Beend", {"Zed ^see^ Eack, Beend"}, "", SLOT_ENTRY, 0, 1},
        {"Zed, rain ^see^ Eack, Beend; Wock", {"Zed", "rain ^see^ Eack, Beend; Wock"}, "",
         SLOT_ENTRY, 0, 1},
        {"fruit {a, b}, pears, 3", {"fruit {a, b}", "pears"}, "3", SLOT_LOCATORS, 1, 0},
        // The text between tildes orders the entry and is not printed.
        {"~2~apples, ~0012~13", {"apples"}, "13", SLOT_LOCATORS, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // The count is also the index of the next slot. The pool is not rewound here, so the
        // cases' texts pile up in it behind one another.
        output_state.page_sort_count = 0;
        add_to_page_sort(c.entry, SLOT_ENTRY);
        const PageSortSlot& s = slot(0);
        EXPECT_EQ(parts(s), c.parts);
        EXPECT_EQ(s.locator, c.locator);
        EXPECT_EQ(s.kind, c.kind);
        EXPECT_EQ(s.trailing_comma, c.trailing_comma);
        EXPECT_EQ(s.see_flag, c.see_flag);
        EXPECT_EQ(s.shared, 0);
        EXPECT_EQ(output_state.page_sort_count, 1);
    }
}

// SEE_TYPE and SEE_P_SUB choose where the cut falls, but page references written after the targets
// override SEE_TYPE and are cut as under placement 1. They go to trailing_pages, and the locator
// stops before their comma.
TEST_F(PageSortTableTest, SeeAlsoReferencesAreCutBySeeType)
{
    struct Case {
        std::int16_t see_type;
        std::int16_t see_p_sub;
        std::string text_after;
        std::string entry;
        Parts parts;
        std::string locator;
        std::int16_t trailing_comma;
        std::string trailing_pages = {};
    };
    // With SEE_TYPE 0, "apples, ^see also^ pears" has its marker at 7, 12 characters long with
    // both spaces. The heading ends at 18, keeping the marker without its last space, and the
    // locator begins at 19. With SEE_TYPE 2 and no page references, the cut instead backs over
    // blanks and commas, which is why ", ^see also^ pears" keeps its comma.
    const std::vector<Case> cases = {
        // A subheading of its own: the heading keeps the marker, the targets are the locator.
        {0, 0, "", "apples, ^see also^ pears", {"apples", "^see also^"}, "pears", 0},
        {0, 0, "{+}", "apples, ^see also^ pears", {"apples", "^see also^{+}"}, "pears", 0},
        {1, 1, "", "apples, ^see also^ pears, 12", {"apples", "^see also^"}, "pears", 0, "12"},
        // Before the page references: the comma goes, the locator begins with the marker.
        {1, 0, "", "apples, ^see also^ pears, 12", {"apples"}, " ^see also^ pears", 0, "12"},
        {1, 0, "{+}", "apples, ^see also^ pears", {"apples"}, " ^see also^{+} pears", 0},
        {1, 0, "", "apples ^see also^ plums", {"apples"}, " ^see also^ plums", 0},
        {1, 0, "{+}", "apples, ^see also^ pears 3~!~, 12-14",
         {"apples"}, " ^see also^{+} pears 3", 0, "12-14"},
        // After the page references: they stay with the cross-references in the locator.
        {2, 0, "", "apples, 12, ^see also^ pears", {"apples"}, "12, ^see also^ pears", 1},
        {2, 0, "", "apples ^see also^ pears", {"apples"}, " ^see also^ pears", 0},
        {2, 0, "", "apples, red, ^see also^ pears", {"apples", "red"}, ", ^see also^ pears", 0},
        // Page references written after the targets are the merge's under every placement:
        // the entry is cut as before the page references, its targets whole.
        {0, 0, "", "walrus, ^see also^ seals, 7", {"walrus"}, " ^see also^ seals", 0, "7"},
        {2, 0, "", "whales, ^see also^ Route 66~!~, 2, 5", {"whales"}, " ^see also^ Route 66",
         0, "2, 5"},
        {0, 0, "", "otters, ^see also^ Pendman 108-110~!~", {"otters", "^see also^"},
         "Pendman 108-110", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.see_type) + " " + c.entry);
        SEE_TYPE = c.see_type;
        SEE_P_SUB = c.see_p_sub;
        // The insertion lengthens the entry after its page references were located. Those behind
        // the targets are therefore measured from the entry's end, which the "{+}" case with
        // "12-14" checks.
        TEXT_AFTER_SEE_ALSO = c.text_after;
        output_state.page_sort_count = 0;
        add_to_page_sort(c.entry, SLOT_ENTRY);
        EXPECT_EQ(parts(slot(0)), c.parts);
        EXPECT_EQ(slot(0).locator, c.locator);
        EXPECT_EQ(slot(0).trailing_pages, c.trailing_pages);
        // The flag for pages after the see also must be set exactly when trailing_pages has text.
        EXPECT_EQ(slot(0).kind, SLOT_LOCATORS | SLOT_SEE_ALSO |
                                    (c.trailing_pages.empty() ? 0 : SLOT_PAGES_AFTER_SEE_ALSO));
        EXPECT_EQ(slot(0).trailing_comma, c.trailing_comma);
    }
}

// Re-merging (see alsos moving from the end of the page references to their start), an entry
// still written with its page references before its see also is cut where the merge reads it:
// the page references and the cross-reference are its locator, whatever the placement.
TEST_F(PageSortTableTest, ARemergeCutsPageReferencesBeforeASeeAlsoAsTheMergeReadsThem)
{
    // The page references stand in front of the marker, so they force placement 2 whatever
    // SEE_TYPE says. The cut falls at the comma before "12", and SEE_P_SUB is not consulted on
    // that path.
    RE_MERGE = 1;
    for (const std::int16_t see_type : {0, 1, 2}) {
        for (const std::int16_t see_p_sub : {0, 1}) {
            SCOPED_TRACE(std::to_string(see_type) + " " + std::to_string(see_p_sub));
            SEE_TYPE = see_type;
            SEE_P_SUB = see_p_sub;
            output_state.page_sort_count = 0;
            add_to_page_sort("apples, red, 12, 15, ^see also^ pears", SLOT_ENTRY);
            EXPECT_EQ(parts(slot(0)), (Parts{"apples", "red"}));
            EXPECT_EQ(slot(0).locator, "12, 15, ^see also^ pears");
            EXPECT_EQ(slot(0).kind, SLOT_LOCATORS | SLOT_SEE_ALSO);
            EXPECT_EQ(slot(0).trailing_comma, 1);
        }
    }
}

// What stands before a see is its heading under every placement, also where it ends in
// numbers: the entry has no locator of page references, only its see.
TEST_F(PageSortTableTest, WhatStandsBeforeASeeIsItsHeading)
{
    for (const std::int16_t see_type : {0, 1, 2}) {
        for (const char* entry : {"Route 66 ^see^ Zulu", "Jets, 7, 9 ^see^ Airliners"}) {
            SCOPED_TRACE(std::to_string(see_type) + " " + entry);
            SEE_TYPE = see_type;
            output_state.page_sort_count = 0;
            add_to_page_sort(entry, SLOT_ENTRY);
            // The plain cut sets see_flag only when it found no page references, so SLOT_ENTRY
            // together with a flag of 1 shows that the numbers before the see were left in the
            // heading.
            EXPECT_EQ(slot(0).kind, SLOT_ENTRY);
            EXPECT_EQ(slot(0).see_flag, 1);
            EXPECT_EQ(slot(0).locator, "");
        }
    }
}

// An entry takes its length plus TEXT_AFTER_SEE_ALSO, a terminator, and one byte more when it has
// no locator. "apples" with "{+}" takes 6 + 3 + 1 + 1 = 11, although it has no see also to insert
// into. The last case has 24 characters and a locator, so it takes 24 + 3 + 1 = 28.
TEST_F(PageSortTableTest, EachEntryTakesItsLengthTheSeeAlsoRoomAndAnEmptyLocator)
{
    struct Case {
        std::string text;
        std::int16_t kind;
        std::string text_after;
        std::size_t taken;
    };
    const std::vector<Case> cases = {
        {"apples, 12", SLOT_ENTRY, "", 11},
        {"apples, 12", SLOT_ENTRY, "{+}", 14},
        {"apples", SLOT_ENTRY, "", 8},
        {"apples", SLOT_ENTRY, "{+}", 11},
        {"\nA", SLOT_LETTER_HEADER, "", 4},
        {"apples, ^see also^ pears", SLOT_ENTRY, "{+}", 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " " + c.text_after);
        TEXT_AFTER_SEE_ALSO = c.text_after;
        // Rewinding the pool makes pool_used() the size of this one entry.
        output_state.text_pool.next_free = output_state.text_pool.base;
        output_state.page_sort_count = 0;
        add_to_page_sort(c.text, c.kind);
        EXPECT_EQ(pool_used(), c.taken);
    }
}

TEST_F(PageSortTableTest, LetterHeadersStayWhole)
{
    // The text has a comma and a tilde pair on purpose: a letter header skips the cutting, the
    // tilde treatment and the splitting, so both must survive in its single part.
    add_to_page_sort("\n\n^A^, ~x~", SLOT_LETTER_HEADER);
    EXPECT_EQ(parts(slot(0)), Parts{"\n\n^A^, ~x~"});
    EXPECT_EQ(slot(0).kind, SLOT_LETTER_HEADER);
    EXPECT_EQ(slot(0).locator, "");
    EXPECT_EQ(slot(0).level_count, 1);
}

TEST_F(PageSortTableTest, FullPoolEndsTheProgramWithoutTouchingThePool)
{
    BEEP_ON = 0;  // the beep heard is the message's own
    use_pool(testing::PageSortTest::POOL_BASE + 12);
    add_to_page_sort("ab, 3", SLOT_ENTRY);  // 6 bytes
    EXPECT_EQ(pool_used(), 6u);
    // The room is checked before anything is copied, and the count is raised last. A refused entry
    // therefore leaves both the count and the pool as the first entry left them.
    expect_end("abc, 4", SLOT_ENTRY);  // needs 7 of the 6 left
    EXPECT_TRUE(screen_shows("Not Enough Memory"));
    EXPECT_EQ(dev.beeps(), 1);
    EXPECT_EQ(output_state.page_sort_count, 1);
    EXPECT_EQ(pool_used(), 6u);
}

TEST_F(PageSortTableTest, AFullTableEndsTheProgram)
{
    // Setting the count by hand is enough, since the limit is checked against the table's size
    // before the text is looked at; no slot has to be filled.
    output_state.page_sort_count = static_cast<std::int32_t>(PAGE_SORT_SLOTS);
    expect_end("apples, 3", SLOT_ENTRY);
    EXPECT_TRUE(screen_shows("Too many subheadings for page sort"));
}

TEST_F(PageSortTableTest, HeadingsSplitAtCommasOutsideBraces)
{
    struct Case {
        std::int16_t no_head;
        std::string heading;
        Parts parts;
    };
    std::string many_commas = "p0";
    Parts twenty;
    // Gives 25 names, p0 to p24. NO_HEAD 25 is held to the 20 parts a slot has, so 19 commas split
    // and the last part keeps p19 to p24.
    for (int i = 1; i < 25; ++i)
        many_commas += ", p" + std::to_string(i);
    for (int i = 0; i < 19; ++i)
        twenty.push_back("p" + std::to_string(i));
    twenty.push_back("p19, p20, p21, p22, p23, p24");
    // NO_HEAD 0 is raised to 1, so nothing is split. A brace without its partner runs to the end
    // of the text and hides the commas after it. After a comma the next part starts two characters
    // on, so "a,bc" loses its b, and "a," gives an empty second part.
    const std::vector<Case> cases = {
        {20, "a, b, c", {"a", "b", "c"}},
        // More commas than NO_HEAD - 1: the last part keeps the rest.
        {2, "a, b, c, d", {"a", "b, c, d"}},
        {3, "a, b, c, d", {"a", "b", "c, d"}},
        {1, "a, b", {"a, b"}},
        {0, "a, b", {"a, b"}},
        {25, many_commas, twenty},
        {20, "a {b, c}, d", {"a {b, c}", "d"}},
        {20, "a {b {c, d}, e}, f", {"a {b {c, d}, e}", "f"}},
        {20, "a {b, c, d", {"a {b, c, d"}},
        // The character after a comma is passed over, but never beyond the text's end.
        {20, "a,bc", {"a", "c"}},
        {20, "a,", {"a", ""}},
        {20, "a, ", {"a", ""}},
        {20, "", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.no_head) + " " + c.heading);
        NO_HEAD = c.no_head;
        PageSortSlot s;
        // The slot only views the case's string, which lives as long as `cases`; the pool plays no
        // part in splitting.
        s.parts[0] = c.heading;
        s.level_count = static_cast<std::int16_t>(split_heading_parts(s));
        EXPECT_EQ(parts(s), c.parts);
        for (std::size_t unused = c.parts.size(); unused < HEADING_PARTS; ++unused)
            EXPECT_TRUE(s.parts[unused].empty());
    }
}

// Both options must be 1 for the heading to go. The other parts then move down one place, while a
// heading of one part is emptied instead, so that the slot still has a part. The locator is
// untouched.
TEST_F(PageSortTableTest, DatabaseStyleCanOmitTheFirstHeading)
{
    struct Case {
        std::int16_t database_style;
        std::int16_t omit_first;
        std::string entry;
        Parts parts;
    };
    const std::vector<Case> cases = {
        {1, 1, "apples, red, sweet, 12", {"red", "sweet"}},
        {1, 1, "apples, 12", {""}},
        {1, 0, "apples, red, 12", {"apples", "red"}},
        {0, 1, "apples, red, 12", {"apples", "red"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        DATABASE_STYLE = c.database_style;
        OMIT_FIRST_HEADING = c.omit_first;
        output_state.page_sort_count = 0;
        add_to_page_sort(c.entry, SLOT_ENTRY);
        EXPECT_EQ(parts(slot(0)), c.parts);
        EXPECT_EQ(slot(0).locator, "12");
    }
}

TEST_F(PageSortTableTest, TildeStretchesAreRemovedInPlace)
{
    struct Case {
        std::string text;
        std::string kept;
    };
    const std::vector<Case> cases = {
        {"a~x~b~y~c", "abc"},
        {"~0012~xii", "xii"},
        {"a~x", "a"},
        {"plain", "plain"},
        {std::string(3010, 'q'), std::string(TILDE_TEXT_LIMIT, 'q')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        output_state.text_pool.next_free = output_state.text_pool.base;
        output_state.page_sort_count = 0;
        // A letter header puts the text in the pool untreated, so the call to strip_tildes below
        // is the first to remove anything.
        add_to_page_sort(c.text, SLOT_LETTER_HEADER);  // a text in the pool, tildes kept
        const std::size_t used = pool_used();
        const std::string_view text = slot(0).parts[0];
        const std::string_view stripped = strip_tildes(text);
        EXPECT_EQ(stripped, c.kept);
        // The same address and unchanged pool use show that the kept characters were written over
        // the old ones. The 3010-character case has no tilde and is simply cut to the limit.
        EXPECT_EQ(stripped.data(), text.data());
        EXPECT_EQ(pool_used(), used);
    }
}

TEST_F(PageSortTableTest, LocatorsKeepTheirTildesForThePageOrder)
{
    for (const std::int16_t pgno_sort : {0, 1, 2}) {
        SCOPED_TRACE(pgno_sort);
        // With a page order asked for, the locator's hidden text must survive for the ordering, so
        // only the heading is stripped when the entry is added.
        PGNO_SORT = pgno_sort;
        output_state.page_sort_count = 0;
        add_to_page_sort("~b~apples, ~3~12", SLOT_ENTRY);
        EXPECT_EQ(parts(slot(0)), Parts{"apples"});
        EXPECT_EQ(slot(0).locator, pgno_sort == 0 ? "12" : "~3~12");
    }
}

TEST_F(PageSortTableTest, TildesCanBeReplacedInACopy)
{
    REPLACE_TILDES = 1;
    TEXT_FOR_OPENING_TILDE = "<<";
    TEXT_FOR_CLOSING_TILDE = ">";
    add_to_page_sort("~a~pples, 12", SLOT_ENTRY);
    EXPECT_EQ(parts(slot(0)), Parts{"<<a>pples"});
    // Opening and closing texts alternate, so the third tilde, which has no partner, becomes an
    // opening one.
    EXPECT_EQ(strip_tildes("x~1~y~2"), "x<<1>y<<2");
    // Each pair of tildes becomes three characters, so 1001 pairs reach the limit of 3003 and the
    // rest are dropped.
    EXPECT_EQ(strip_tildes(std::string(4000, '~')).size(), TILDE_TEXT_LIMIT);

    // Without room for a copy the text stays as it is.
    use_pool(testing::PageSortTest::POOL_BASE + POOL_SLOT_ROOM - 1);
    // The pool has 3004 bytes free, one short of POOL_SLOT_ROOM, so the text is refused a copy
    // however short it is. A named string is needed to compare addresses.
    const std::string text = "x~1~";
    EXPECT_EQ(strip_tildes(text).data(), text.data());
    EXPECT_EQ(pool_used(), 0u);
}

TEST_F(PageSortTableTest, PoolingCopiesTheTextsInSlotOrder)
{
    add_entries({"apples, red, 12", "pears, 3"});
    const std::size_t added = pool_used();
    pool_slot_texts(2);
    EXPECT_EQ(pool_used(), added);  // PGNO_SORT 0: nothing to do

    PGNO_SORT = 1;
    // The swap puts the slots out of step with their texts in the pool, as an ordering would, so
    // that copying in slot order can be told from copying in pool order.
    std::swap(slot(0), slot(1));
    pool_slot_texts(2);
    EXPECT_EQ(table_texts(), (std::vector<std::string>{"pears : 3", "apples | red : 12"}));
    const char* pooled = pool_block.data() + testing::PageSortTest::POOL_BASE + added;
    EXPECT_EQ(slot(0).parts[0].data(), pooled);
    EXPECT_EQ(slot(0).locator.data(), pooled + 6);
    EXPECT_EQ(slot(1).parts[0].data(), pooled + 8);
    // Each text takes its length and a terminator: "pears" 6, "3" 2, "apples" 7, "red" 4 and "12"
    // 3. The empty trailing pages take nothing, and the texts first added are not freed.
    EXPECT_EQ(pool_used(), added + 6 + 2 + 7 + 4 + 3);
}

TEST_F(PageSortTableTest, PoolingWithoutRoomEndsTheProgram)
{
    BEEP_ON = 0;
    PGNO_SORT = 1;
    // The entries take 11 and 9 bytes of the 3017, leaving 2997. That is below POOL_SLOT_ROOM, so
    // pooling stops at the first slot even though these short texts would fit.
    use_pool(testing::PageSortTest::POOL_BASE + POOL_SLOT_ROOM + 12);
    add_entries({"apples, 12", "pears, 3"});
    try {
        pool_slot_texts(2);
        FAIL() << "pooling went on";
    } catch (const ProgramExit& end) {
        EXPECT_EQ(end.code, 1);
    }
    EXPECT_TRUE(screen_shows("Out of memory"));
    EXPECT_EQ(dev.beeps(), 1);
}

TEST_F(PageSortTableTest, CarryOverMovesTheRestToTheFrontAndKeepsTheLastLaidOut)
{
    add_entries({"apples, red, 12", "apples, green, 15", "pears, 3"});
    slot(1).shared = 1;
    output_state.page_open = true;
    // Slots 0 and 1 count as laid out. Slot 1 becomes the previous slot because the page is still
    // open, and "pears, 3" moves to slot 0 with its texts at the pool's base.
    EXPECT_EQ(carry_over_slots(2), 1);
    EXPECT_EQ(table_texts(), std::vector<std::string>{"pears : 3"});
    EXPECT_EQ(pool_used(), 6u + 2u);
    EXPECT_EQ(slot(0).parts[0].data(), pool_block.data() + testing::PageSortTest::POOL_BASE);

    const PreviousSlot& previous = output_state.previous_slot;
    EXPECT_EQ(previous.parts[0], "apples");
    EXPECT_EQ(previous.parts[1], "green");
    EXPECT_EQ(previous.locator, "15");
    EXPECT_EQ(previous.level_count, 2);
    EXPECT_EQ(previous.shared, 1);
    EXPECT_EQ(previous.trailing_comma, 1);
    EXPECT_EQ(previous.kind, SLOT_LOCATORS);

    // A finished page keeps no previous slot.
    output_state.page_open = false;
    add_entries({"quinces, 4"});
    EXPECT_EQ(carry_over_slots(1), 1);
    // The pears entry was the last laid out this time, but with the page closed it is not
    // recorded, so the apples entry from the first call is still there.
    EXPECT_EQ(output_state.previous_slot.parts[0], "apples");
    EXPECT_EQ(table_texts(), std::vector<std::string>{"quinces : 4"});
    // A `first` beyond the count is held to it, so the one slot left is dropped and the table is
    // empty.
    EXPECT_EQ(carry_over_slots(5), 0);
}

TEST_F(PageSortTableTest, CarryOverKeepsTextsThatNoLongerLieInSlotOrder)
{
    // After the swap the long heading comes first in the table, while "b, 1" still lies at the
    // pool's base. Copying the heading straight down would overwrite the "b" before slot 1 was
    // reached, so this passes only because the texts are gathered before the pool is rewound.
    add_entries({"b, 1", "a long heading, with parts, 2"});
    std::swap(slot(0), slot(1));
    EXPECT_EQ(carry_over_slots(0), 2);
    EXPECT_EQ(table_texts(),
              (std::vector<std::string>{"a long heading | with parts : 2", "b : 1"}));
}

}  // namespace
}  // namespace veldor

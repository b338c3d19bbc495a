/*
 * Checks the punctuation put around headings, run-on subheadings and see-also entries by comparing
 * the pending output text with literal strings. The tests run tables of cases: layout options,
 * which are globals, are set, the pending line is given a beginning, one function appends to it,
 * and the whole line is compared. State carries over from one case to the next, so a loop must set
 * again what its cases depend on. The stream argument is null throughout, which holds while the
 * texts stay too short to be written out early.
 */
#include "layout/heading_punctuation.h"

#include "options/layout_options.h"
#include "locators/locator_format.h"
#include "state/output_state.h"

#include "indexdata/index_definition.h"
#include "page_sort_fixture.h"
#include "sortmerge/merge_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

// Googletest builds a new fixture for each test but not for each row of a case table, so the reset
// in the constructor does not separate the rows of one loop.
class HeadingPunctuationTest : public testing::PageSortTest {
protected:
    HeadingPunctuationTest() { reset_format_locator_state(); }
    // A reference to the global pending text, so assigning to it sets what stands before the call
    // and reading it afterwards gives the result.
    static std::string& line() { return output_state.line_buffer; }
};

TEST_F(HeadingPunctuationTest, ACommaGoesInsideTheClosingMarkerItsOptionAllows)
{
    struct Case {
        std::string line;
        // The option switched on for the case; null leaves them all as the reset sets them.
        std::int16_t* option;
        std::string punct;
        std::string expected;
    };
    // With ", " the punctuation is split: the comma goes before the closing marker and the space
    // stays behind it, so "Dora" in quotes becomes "Dora," and then a space. The empty line checks
    // that a missing last character is coped with.
    const Case cases[] = {
        {"\"Dora\"", &SWAP_QUOTES, ", ", "\"Dora,\" "},
        {"'tis'", &SWAP_APOSTROPHE, ",", "'tis,'"},
        {"^Emma^", &SWAP_CARAT, ", ", "^Emma,^ "},
        {"\\Bold\\", &SWAP_BACKSLASH, ", ", "\\Bold,\\ "},
        // Off, or not a comma, or nothing to swap: appended as it is.
        {"\"Dora\"", nullptr, ", ", "\"Dora\", "},
        {"\"Dora\"", &SWAP_QUOTES, ": ", "\"Dora\": "},
        {"Dora", &SWAP_QUOTES, ", ", "Dora, "},
        {"", &SWAP_QUOTES, ", ", ", "},
    };
    for (const Case& c : cases) {
        // Without this the SWAP_BACKSLASH and other options of earlier rows would stay on, and the
        // row with a null option would no longer test the swap being off.
        reset_layout_options();
        if (c.option != nullptr)
            *c.option = 1;
        line() = c.line;
        append_punctuation(c.punct, -1, nullptr);
        EXPECT_EQ(line(), c.expected) << c.line << " + " << c.punct;
    }
}

TEST_F(HeadingPunctuationTest, FillingOutFieldsAddsTheHeadingPunctuationOfTheMissingLevels)
{
    // Each row's text is its own number, so the result shows which rows were used and in what
    // order.
    for (std::size_t row = 0; row < PUNCT_TABLE_ROWS; ++row)
        HEAD_PUNCT[row] = std::to_string(row) + ";";
    FILL_OUT_FIELDS = 1;
    struct Case {
        std::int16_t number_of_fields, field_count;
        int from_level;
        std::string expected;
    };
    // The field count is exclusive: 4 fields from level 1 give rows 1, 2 and 3. A NUMBER_OF_FIELDS
    // of 0 falls back to FIELD_COUNT, while 2 wins over a FIELD_COUNT of 5 and leaves nothing to
    // add from level 2.
    const Case cases[] = {
        {4, 0, 1, "x1;2;3;."},
        {0, 3, 1, "x1;2;."},
        {2, 5, 2, "x."},
        {4, 0, -1, "x."},
        // Rows beyond the table's are never read.
        {30, 0, 18, "x18;19;."},
    };
    for (const Case& c : cases) {
        NUMBER_OF_FIELDS = c.number_of_fields;
        FIELD_COUNT = c.field_count;
        line() = "x";
        append_punctuation(".", c.from_level, nullptr);
        EXPECT_EQ(line(), c.expected) << c.number_of_fields << " " << c.from_level;
    }
    // NUMBER_OF_FIELDS is still 30 from the last row, so rows would be added here if the option
    // were ignored.
    FILL_OUT_FIELDS = 0;
    line() = "x";
    append_punctuation(".", 1, nullptr);
    EXPECT_EQ(line(), "x.");
}

TEST_F(HeadingPunctuationTest, SeeAlsoEntriesEndBySeeType)
{
    END_OF_SEE_ALSO = ".";
    SEE_ALSO_TO_RUN_ON = ": ";
    struct Case {
        std::int16_t see_type, kind;
        bool run_on_follows;
        int result;
        std::string appended;
    };
    // The last two rows return 0 for different reasons: SEE_TYPE 1 has no closing here, and a slot
    // without SLOT_SEE_ALSO is no see-also entry.
    const Case cases[] = {
        {0, SLOT_LOCATORS | SLOT_SEE_ALSO, false, 1, "."},
        {0, SLOT_LOCATORS | SLOT_SEE_ALSO, true, 1, "."},
        {2, SLOT_LOCATORS | SLOT_SEE_ALSO, false, 1, "."},
        {2, SLOT_LOCATORS | SLOT_SEE_ALSO, true, 1, ".: "},
        {1, SLOT_LOCATORS | SLOT_SEE_ALSO, true, 0, ""},
        {0, SLOT_LOCATORS, true, 0, ""},
    };
    for (const Case& c : cases) {
        SEE_TYPE = c.see_type;
        line() = "x";
        PageSortSlot slot;
        slot.kind = c.kind;
        EXPECT_EQ(append_see_also_end(slot, c.run_on_follows, nullptr), c.result);
        EXPECT_EQ(line(), "x" + c.appended) << c.see_type << " " << c.run_on_follows;
    }
}

TEST_F(HeadingPunctuationTest, RunOnSubheadingsAreSeparatedByRunsepOrBeforeSeeAlso)
{
    RUNSEP = "; ";
    BEFORE_SEE_ALSO = ".";
    // The three calls add to one line, giving "; " then ". " then "; ". The space after the full
    // stop comes from the function, as BEFORE_SEE_ALSO holds none.
    line() = "a";
    append_run_on_separator(SLOT_LOCATORS, nullptr);
    append_run_on_separator(SLOT_LOCATORS | SLOT_SEE_ALSO, nullptr);
    append_run_on_separator(SLOT_ENTRY, nullptr);
    EXPECT_EQ(line(), "a; . ; ");
}

TEST_F(HeadingPunctuationTest, TheHeadRunsOnOnlyIntoTheNextLevelBelowTheRunOnLevel)
{
    struct Case {
        std::int16_t head_run_on, runon_level;
        int level, next_shared;
        bool expected;
    };
    // True needs HEAD_RUN_ON 1, a level not below RUNON_LEVEL, and `next_shared` exactly one more
    // than the level: level 0 with 2 shared levels fails, as does level 0 under a RUNON_LEVEL of
    // 1.
    const Case cases[] = {
        {1, 0, 0, 1, true},  {1, 0, 1, 2, true},  {0, 0, 0, 1, false},
        {1, 0, 0, 2, false}, {1, 1, 0, 1, false}, {1, 1, 1, 2, true},
    };
    for (const Case& c : cases) {
        HEAD_RUN_ON = c.head_run_on;
        RUNON_LEVEL = c.runon_level;
        // Starts as the opposite of the expected value, so a call that returned the right answer
        // without storing it would fail.
        bool flag = !c.expected;
        EXPECT_EQ(is_head_run_on(flag, c.level, c.next_shared), c.expected);
        EXPECT_EQ(flag, c.expected);
    }
}

TEST_F(HeadingPunctuationTest, TheCrossReferenceStandsWhereSeeTypePutsIt)
{
    END_PUNCT = " ";
    END_OF_SEE_ALSO = ".";
    TEXT_ENTRY_SEE = " -";
    struct Case {
        std::int16_t see_type, see_p_sub;
        std::string entry;
        SeeAlsoRest rest;
        std::string appended;
        // Empty means the locator is not checked, not that it must be empty.
        std::string locator_after;
    };
    const Case cases[] = {
        {0, 0, "apples ^see also^ pears", SeeAlsoRest::none, " pears", "pears"},
        {2, 0, "apples, 12, 15, ^see also^ pears", SeeAlsoRest::none,
         "  12, 15, ^see also^ pears", ""},
        {2, 0, "apples, ^see also^ pears", SeeAlsoRest::none, ", ^see also^ pears", ""},
        // Page references after the cross-reference are left to the ordinary locator output.
        {1, 0, "apples, ^see also^ pears, 12", SeeAlsoRest::pages, " - ^see also^ pears.", "12"},
        {1, 0, "apples, ^see also^ pears", SeeAlsoRest::none, " - ^see also^ pears.", ""},
        {1, 1, "apples ^see also^ pears, 12", SeeAlsoRest::pages, " pears.", "12"},
    };
    for (const Case& c : cases) {
        SEE_TYPE = c.see_type;
        SEE_P_SUB = c.see_p_sub;
        // Empties the slots so that slot(0) is this row's entry and not the first row's.
        output_state.page_sort_count = 0;
        add_entries({c.entry});
        line() = "apples";
        const SeeAlsoRest rest = append_see_also(slot(0), false, nullptr, 1, false, false);
        EXPECT_EQ(rest, c.rest) << c.entry;
        EXPECT_EQ(line(), "apples" + c.appended) << c.entry;
        if (!c.locator_after.empty()) {
            // The call may change the slot it is given: of "pears, 12" just "12" remains for the
            // locator output, which would otherwise write the targets a second time.
            EXPECT_EQ(slot(0).locator, c.locator_after) << c.entry;
        }
    }
}

// Joined to a line of cross-references, the targets go on behind the separator as they stand:
// a target that reads like a volume and page ("meljoal 21.6") or names a subheading keeps
// every word, as it is no page reference.
TEST_F(HeadingPunctuationTest, AJoinedSeeAlsoContinuesTheLineBefore)
{
    struct Case {
        std::int16_t see_type;
        bool after_cross_reference;
        std::string entry;
        std::string appended;
    };
    // The third row shows that under SEE_TYPE 0 the targets go on behind the separator even when
    // the line before does not end in a cross-reference.
    const Case cases[] = {
        {2, true, "apples, ^see also^ pears", "; pears"},
        {2, true, "apples, ^see also^ meljoal 21.6, criticism; Wock",
         "; meljoal 21.6, criticism; Wock"},
        {0, false, "apples, ^see also^ pears", "; pears"},
        {0, true, "apples, ^see also^ Drainddost 2091; Route Proagrond 7.19, marriage xxx",
         "; Drainddost 2091; Route Proagrond 7.19, marriage xxx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        SEE_TYPE = c.see_type;
        output_state.page_sort_count = 0;
        add_entries({c.entry});
        line() = "apples";
        EXPECT_EQ(append_see_also(slot(0), c.after_cross_reference, nullptr, 1, true, false),
                  SeeAlsoRest::none);
        EXPECT_EQ(line(), "apples" + c.appended);
    }
}

// Before the page references (SEE_TYPE 1) a see also joined to a line of cross-references goes
// on with its targets; joined to page references, as a merge under another placement leaves
// them, it keeps its see-also text behind them, its own page references left to follow.
TEST_F(HeadingPunctuationTest, AJoinedSeeAlsoKeepsItsTextBehindPageReferences)
{
    SEE_TYPE = 1;
    // A comma here tells the kept see-also text, ", ^see also^ pears", apart from a continued list
    // of targets, "; pears".
    BEFORE_SEE_ALSO = ",";
    struct Case {
        std::int16_t see_p_sub;
        std::string entry;
        bool after_cross_reference;
        SeeAlsoRest rest;
        std::string appended;
    };
    const Case cases[] = {
        {0, "apples, ^see also^ pears", true, SeeAlsoRest::none, "; pears"},
        {0, "apples, ^see also^ pears", false, SeeAlsoRest::none, ", ^see also^ pears"},
        {0, "apples, ^see also^ pears, 12", false, SeeAlsoRest::pages, ", ^see also^ pears"},
        {1, "apples ^see also^ pears", true, SeeAlsoRest::none, "; pears"},
        {1, "apples ^see also^ pears", false, SeeAlsoRest::none, ", ^see also^ pears"},
    };
    for (const Case& c : cases) {
        SEE_P_SUB = c.see_p_sub;
        output_state.page_sort_count = 0;
        add_entries({c.entry});
        // The line ends in a page reference in every row, even where `after_cross_reference` is
        // true: the first two rows differ in that argument alone, so the choice follows the
        // caller's flag and not the text already pending.
        line() = "apples  10";
        EXPECT_EQ(append_see_also(slot(0), c.after_cross_reference, nullptr, 1, true, true),
                  c.rest)
            << c.entry;
        EXPECT_EQ(line(), "apples  10" + c.appended) << c.entry << " " << c.after_cross_reference;
    }
}

}  // namespace
}  // namespace veldor

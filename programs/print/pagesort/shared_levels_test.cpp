/*
 * Checks how much of a heading each slot shares with the slot before it, when slots join a line,
 * and when a slot merely repeats its predecessor. A test sets the global options and output state,
 * appends entries to the global table, runs the computation and compares one number per slot.
 * Options and page state have to be in place before the computation, which reads them as globals.
 * Tests that loop over several cases set the slot count back to 0 before each, so that a case is
 * measured against its own entries.
 */
#include "pagesort/shared_levels.h"

#include "options/layout_options.h"
#include "state/output_state.h"
#include "pagesort/page_sort.h"
#include "page_sort_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

using Numbers = std::vector<std::int16_t>;

class SharedLevelsTest : public testing::PageSortTest {
protected:
    // Goes by the table's current count, not by the n given to compute_shared_levels, so slots
    // past n show up too and can be checked as untouched.
    static Numbers shared_levels()
    {
        Numbers out;
        for (std::int32_t i = 0; i < output_state.page_sort_count; ++i)
            out.push_back(slot(static_cast<std::size_t>(i)).shared);
        return out;
    }
    static Numbers kinds()
    {
        Numbers out;
        for (std::int32_t i = 0; i < output_state.page_sort_count; ++i)
            out.push_back(slot(static_cast<std::size_t>(i)).kind);
        return out;
    }
};

// Expected kind of a slot with locators that joins the line before it. Both bits are needed, since
// joining adds its bit to the existing kind and requires locators.
constexpr std::int16_t JOINED = SLOT_LOCATORS | SLOT_JOINED;

TEST_F(SharedLevelsTest, SlotsShareTheLeadingPartsOfTheSlotBefore)
{
    // `shared` and `kinds` hold one number per entry, in table order. In "joined, shares what the
    // next shares", slot 1 matches both its parts and joins; slot 2 also shares 2, so min(2, 2)
    // leaves slot 1 at 2. In "joined" no slot follows, so min(1, 0) gives 0.
    struct Case {
        std::string name;
        std::vector<std::string> entries;
        Numbers shared;
        Numbers kinds;
    };
    const std::vector<Case> cases = {
        {"subheading after its main heading", {"apples, 12", "apples, red, 15"}, {0, 1}, {1, 1}},
        // The shorter heading prints apples again.
        {"shorter heading", {"apples, red, 12", "apples, 15"}, {0, 0}, {1, 1}},
        // Not merged: the second joins the first one's line.
        {"joined", {"pears, 12", "pears, 15"}, {0, 0}, {1, JOINED}},
        {"joined, shares what the next shares",
         {"pears, red, 12", "pears, red, 15", "pears, red, dark, 20"},
         {0, 2, 2},
         {1, JOINED, 1}},
        {"joined without locators stays", {"pears", "pears"}, {0, 1}, {0, 0}},
        {"siblings", {"apples, red, 1", "apples, green, 2", "bananas, 3"}, {0, 1, 0}, {1, 1, 1}},
        {"case ignored", {"Apples, 1", "apples, red, 2"}, {0, 1}, {1, 1}},
        {"deep", {"a, b, c, 1", "a, b, d, 2", "a, e, 3"}, {0, 2, 1}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        output_state.page_sort_count = 0;
        add_entries(c.entries);
        compute_shared_levels(output_state.page_sort_count);
        EXPECT_EQ(shared_levels(), c.shared);
        EXPECT_EQ(kinds(), c.kinds);
    }
}

// Each table's last slot against the one before it.
TEST_F(SharedLevelsTest, ASlotWithTheWholeHeadingBeforeItAndNoLocatorsRepeatsIt)
{
    // `repeats` is the answer for slot 1. Locators on the slot before don't matter, so "pears"
    // after "pears, 12" repeats it, while locators on the slot itself rule it out.
    struct Case {
        std::string name;
        std::vector<std::string> entries;
        bool database_style;
        bool repeats;
    };
    const std::vector<Case> cases = {
        {"the same cross-reference", {"apples ^see^ fruit", "apples ^see^ fruit"}, false, true},
        {"in another case", {"Apples ^see^ Fruit", "apples ^see^ fruit"}, false, true},
        {"a subheading's", {"apples, dried ^see^ fruit", "apples, dried ^see^ fruit"}, false,
         true},
        {"a heading alone", {"pears", "pears"}, false, true},
        {"after the same heading with locators", {"pears, 12", "pears"}, false, true},
        {"another target", {"apples ^see^ fruit", "apples ^see^ pears"}, false, false},
        {"a longer heading", {"apples", "apples, red"}, false, false},
        {"with locators", {"pears, 12", "pears, 12"}, false, false},
        {"printed whole in database style", {"apples ^see^ fruit", "apples ^see^ fruit"}, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        output_state.page_sort_count = 0;
        // Set anew for each case, so that the database style case doesn't leak into others.
        DATABASE_STYLE = c.database_style ? 1 : 0;
        add_entries(c.entries);
        EXPECT_EQ(repeats_slot_before(1), c.repeats);
        // Slot 0 has nothing before it; the index check answers before slot -1 could be read.
        EXPECT_FALSE(repeats_slot_before(0));
    }
    output_state.page_sort_count = 0;
    // The last case left this at 1, which would give false by itself and hide the letter header
    // check.
    DATABASE_STYLE = 0;
    add_to_page_sort("P", SLOT_LETTER_HEADER);
    add_to_page_sort("P", SLOT_LETTER_HEADER);
    EXPECT_FALSE(repeats_slot_before(1));
}

TEST_F(SharedLevelsTest, LetterHeadersShareNothing)
{
    // The headers carry the same text as the entries, so a text comparison alone would give slots
    // 1, 3 and 4 a shared part. Slot 2 still shares one, as neither it nor slot 1 is a header.
    add_to_page_sort("apples", SLOT_LETTER_HEADER);
    add_entries({"apples, 1", "apples, red, 2"});
    add_to_page_sort("apples", SLOT_LETTER_HEADER);
    add_entries({"apples, 3"});
    compute_shared_levels(5);
    EXPECT_EQ(shared_levels(), (Numbers{0, 0, 1, 0, 0}));
}

TEST_F(SharedLevelsTest, CaseSensitivePartsDiffer)
{
    CASE_SENSITIVE = 1;
    add_entries({"Apples, 1", "apples, red, 2", "apples, green, 3"});
    compute_shared_levels(3);
    // "Apples" and "apples" differ here, so slot 1 gets 0; slots 1 and 2 agree on "apples" and
    // part at "red" and "green", giving 1.
    EXPECT_EQ(shared_levels(), (Numbers{0, 0, 1}));
}

TEST_F(SharedLevelsTest, DatabaseStyleSharesNothing)
{
    DATABASE_STYLE = 1;
    add_entries({"apples, 12", "apples, red, 15", "pears, 1", "pears, 2"});
    compute_shared_levels(4);
    EXPECT_EQ(shared_levels(), (Numbers{0, 0, 0, 0}));
    // Without the early return the second "pears" would have become JOINED, so the kinds are
    // checked as well as the shared levels.
    EXPECT_EQ(kinds(), (Numbers{1, 1, 1, 1}));
}

TEST_F(SharedLevelsTest, OnlyTheGivenSlotsAreCounted)
{
    add_entries({"apples, 1", "apples, red, 2", "apples, red, sweet, 3"});
    compute_shared_levels(2);
    // Slot 2 would share 2 if it were counted; with n at 2 it keeps its 0.
    EXPECT_EQ(shared_levels(), (Numbers{0, 1, 0}));
}

TEST_F(SharedLevelsTest, AContinuedPageComparesItsFirstSlotWithTheLastOneLaidOut)
{
    // `previous` and `previous_kind` describe the last slot laid out, which slot 0 is measured
    // against when `page_open` is set and neither of the two is a letter header.
    struct Case {
        std::string name;
        bool page_open;
        std::vector<std::string> previous;
        std::int16_t previous_kind;
        std::vector<std::string> entries;
        Numbers shared;
        Numbers kinds;
    };
    const std::vector<Case> cases = {
        {"continued", true, {"apples", "red"}, 1, {"apples, green, 5", "apples, blue, 6"},
         {1, 1}, {1, 1}},
        {"new page", false, {"apples", "red"}, 1, {"apples, green, 5"}, {0}, {1}},
        {"after a letter header", true, {"apples"}, SLOT_LETTER_HEADER, {"apples, red, 5"},
         {0}, {1}},
        // The whole heading repeats: joined, sharing what the next slot shares.
        {"joined alone", true, {"pears"}, 1, {"pears, 5"}, {0}, {JOINED}},
        {"joined, next shares one", true, {"pears", "red"}, 1, {"pears, red, 5", "pears, blue, 6"},
         {1, 1}, {JOINED, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        output_state.page_sort_count = 0;
        output_state.page_open = c.page_open;
        PreviousSlot& previous = output_state.previous_slot;
        // Clears the parts and kind of the case before, which may have had more parts.
        previous = PreviousSlot{};
        for (std::size_t part = 0; part < c.previous.size(); ++part)
            previous.parts[part] = c.previous[part];
        // Has to match the parts filled in, because the comparison stops at this count and joining
        // needs it to equal the slot's own level count.
        previous.level_count = static_cast<std::int16_t>(c.previous.size());
        previous.kind = c.previous_kind;
        add_entries(c.entries);
        compute_shared_levels(output_state.page_sort_count);
        EXPECT_EQ(shared_levels(), c.shared);
        EXPECT_EQ(kinds(), c.kinds);
    }
}

// A page ended before a slot that joins the line its last slot left open (a file without page
// ends goes on with that line): carried over to the next table, measured there first with no
// slot before it, the slot shares the whole heading it joins and what the slot after it shares,
// as it would have in one table, so that it sets out no heading on the joined line.
TEST_F(SharedLevelsTest, ASlotCarriedOverIntoANewPageJoinsItsLineWithItsWholeHeading)
{
    // With no open page slot 0 isn't compared with the previous slot, so its JOINED bit alone
    // selects the carried-over treatment.
    output_state.page_open = false;
    add_entries({"pears, 15", "pears, 18", "pears, red, 20"});
    // As the table before left it, where it came last.
    slot(0).kind = JOINED;
    slot(0).shared = 0;
    compute_shared_levels(3);
    // Slot 0 is first raised from 0 to its level count of 1, then held to min(1, 1) by slot 1,
    // which shares 1 because "pears, red" after it does.
    EXPECT_EQ(shared_levels(), (Numbers{1, 1, 1}));
    EXPECT_EQ(kinds(), (Numbers{JOINED, JOINED, 1}));
}

TEST_F(SharedLevelsTest, SharingStopsAtNoHead)
{
    NO_HEAD = 2;
    add_entries({"a, b, c, 1", "a, b, c, 2"});
    compute_shared_levels(2);
    // Two parts each ("a", "b, c"): the whole heading repeats and joins.
    EXPECT_EQ(shared_levels(), (Numbers{0, 0}));
    // The kinds tell the join apart: shared is 0 for slot 1 because no slot follows, just as it
    // would be for an unrelated heading.
    EXPECT_EQ(kinds(), (Numbers{1, JOINED}));
}

}  // namespace
}  // namespace veldor

/*
 * Drives commit_edited_entry through the same loop an editor runs and checks which entries follow
 * a changed heading. Each test fills the index, queues whatever answers the questions will read,
 * then calls edit, which stores the user's own change first and afterwards every entry the change
 * carries to. The expected results are the carried texts, the sorted contents of the A batch, or
 * the menu left on the screen. Keys have to be queued before edit, since it runs the whole
 * dialogue before returning. Settings and last answers are global, so the fixture puts them back
 * after each test.
 */
#include "headings/identical_headings.h"

#include "edit_session_fixture.h"

#include "indexdata/entry_store.h"
#include "indexdata/memory_pool.h"
#include "indexdata/program_options.h"
#include "sortmerge/merge_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace veldor {
namespace {

using namespace plat::con;
using testing::Texts;

class IdenticalHeadingsTest : public testing::EditSessionTest {
protected:
    // heading_edit gives up at once while INSTASORT is 0, so without this no edit would carry to
    // another entry.
    IdenticalHeadingsTest() { INSTASORT = 1; }
    ~IdenticalHeadingsTest() override
    {
        // These are globals that outlive the test object. The tests that queue answers do not set
        // CHANGE_IDENTICAL_HEADINGS themselves, so a 1 left by a test that carries without asking
        // would keep their questions from appearing.
        INSTASORT = 0;
        CHANGE_IDENTICAL_HEADINGS = 2;
        reset_identical_headings();
    }

    void add_all(const Texts& texts)
    {
        for (const std::string& text : texts)
            add(text);
    }

    // The number of the entry holding `text`.
    static std::int32_t entry_of(std::string_view text)
    {
        // Entry numbers start at 1 and entry_count is one past the last. Where two entries hold
        // the same text, the lower number is returned.
        for (std::int32_t entry = 1; entry < entry_count; ++entry)
            if (pool_entry_text(entry) == text)
                return entry;
        // ADD_FAILURE marks the test as failed but lets it run on, and unlike the ASSERT macros it
        // may stand in a function that returns a value.
        ADD_FAILURE() << text << " is not in the index";
        return 0;
    }

    // Edits the entry holding `old_text` into `new_text` and stores every entry the change
    // carries to, as the listing's editor does; the entries changed besides the edited one.
    std::vector<std::string> edit(const std::string& old_text, const std::string& new_text)
    {
        std::vector<std::string> carried;
        std::string text = new_text;
        // The edited entry is stored before the search starts. Still under its old text it would
        // carry the old heading itself, and commit_edited_entry, which is not told its number,
        // would offer it as a match.
        EXPECT_GE(replace_entry(entry_of(old_text), entry_count, text), 0);
        // The modes and the skip count live outside the loop because every call starts its search
        // anew. The modes keep a choice such as "change all" from being asked again, and the skip
        // count leads past the entries already declined.
        int heading_mode = 1;
        int see_mode = 1;
        int see_also_mode = 1;
        int skip_count = 0;
        run([&] {
            for (;;) {
                // The previous call left another entry's text here, and the changed levels are
                // worked out from this text against old_text. With "Apple, red, ripe, 5" edited to
                // "Apple, green, unripe, 5", a leftover "Apple, green, sour, 9" would make "sour"
                // the new third level, and the next entry under "ripe" would become "sour" instead
                // of "unripe".
                text = new_text;
                const std::int32_t target = commit_edited_entry(
                    text, old_text, entry_count, heading_mode, see_mode, see_also_mode,
                    skip_count);
                if (target < 0)
                    break;
                carried.push_back(text);
                // Storing the text takes the entry out of the old heading, so the next search
                // cannot find it again and it is not counted in skip_count. The fatal assertion is
                // allowed here because the lambda returns nothing; it leaves the lambda, not edit.
                ASSERT_GE(replace_entry(target, entry_count, text), 0);
            }
        });
        return carried;
    }
};

struct CarryCase {
    // Becomes the last part of the test's name, so it has to be unique within the suite and made
    // of letters, digits and underscores.
    const char* name;
    Texts entries;
    std::string old_text;
    std::string new_text;
    Texts batch_1;  // the A batch afterwards
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the bytes of the
// struct.
void PrintTo(const CarryCase& c, std::ostream* out) { *out << c.name; }

class CarryWithoutAskingTest : public IdenticalHeadingsTest,
                               public ::testing::WithParamInterface<CarryCase> {};

TEST_P(CarryWithoutAskingTest, ChangesTheEntriesThatShareTheEditedHeading)
{
    const CarryCase& c = GetParam();
    // With 1 the change is carried without questions, so no keys are queued.
    CHANGE_IDENTICAL_HEADINGS = 1;
    add_all(c.entries);
    edit(c.old_text, c.new_text);
    // The whole batch is compared, so an entry wrongly changed, lost or left out of order shows as
    // well as one that was missed.
    EXPECT_EQ(memory_batch(1), c.batch_1);
    expect_sorted_batches();
}

// The first changed level ends the prefix that must match exactly; deeper levels are taken over
// while they match the old ones, case aside. In "two_levels" the prefix is "Apple, red": the entry
// with "ripe" takes both "green" and "unripe", while the one with "sour" takes "green" and keeps
// "sour". "reddish" is a different field, not a longer "red". In "page_references_only" and
// "subheading_added" no level that both texts have differs, so nothing is carried.
INSTANTIATE_TEST_SUITE_P(
    Cases, CarryWithoutAskingTest,
    ::testing::Values(
        CarryCase{"one_level",
                  {"Apple, red, 5", "Apple, red, sweet, 7", "Apple, reddish, 9"},
                  "Apple, red, 5",
                  "Apple, green, 5",
                  {"Apple, green, 5", "Apple, green, sweet, 7", "Apple, reddish, 9"}},
        CarryCase{"two_levels",
                  {"Apple, red, ripe, 5", "Apple, red, ripe, 8", "Apple, red, sour, 9"},
                  "Apple, red, ripe, 5",
                  "Apple, green, unripe, 5",
                  {"Apple, green, sour, 9", "Apple, green, unripe, 5",
                   "Apple, green, unripe, 8"}},
        CarryCase{"deeper_level_in_other_case",
                  {"Apple, red, ripe, 5", "Apple, red, Ripe, 8"},
                  "Apple, red, ripe, 5",
                  "Apple, green, unripe, 5",
                  {"Apple, green, unripe, 5", "Apple, green, unripe, 8"}},
        // Under 850 (the console's page) the capital O acute is the small one's capital.
        CarryCase{"deeper_level_with_an_accented_capital",
                  {"Apple, red, \xa2" "bidos, 5", "Apple, red, \xe0" "BIDOS, 8"},
                  "Apple, red, \xa2" "bidos, 5",
                  "Apple, green, our\x82m, 5",
                  {"Apple, green, our\x82m, 5", "Apple, green, our\x82m, 8"}},
        CarryCase{"main_heading",
                  {"Apple, red, 5", "Apple, 3", "Apricot, 4"},
                  "Apple, red, 5",
                  "Aple, red, 5",
                  {"Aple, 3", "Aple, red, 5", "Apricot, 4"}},
        CarryCase{"page_references_only",
                  {"Apple, red, 5", "Apple, red, sweet, 7"},
                  "Apple, red, 5",
                  "Apple, red, 6",
                  {"Apple, red, 6", "Apple, red, sweet, 7"}},
        CarryCase{"subheading_added",
                  {"Apple, red, 5", "Apple, red, sweet, 7"},
                  "Apple, red, 5",
                  "Apple, red, dark, 5",
                  {"Apple, red, dark, 5", "Apple, red, sweet, 7"}},
        // Another main heading keyed alike stands beside the edited one's, its subheadings in
        // their order after the edited one's: the keys do not rise from one to the next.
        CarryCase{"beside_a_main_heading_keyed_alike",
                  {"Apple, red, 5", "Apple, red, sweet, 7", "^Apple^, aa, 3", "^Apple^, ab, 4",
                   "^Apple^, ac, 6"},
                  "Apple, red, 5",
                  "Apple, green, 5",
                  {"Apple, green, 5", "Apple, green, sweet, 7", "^Apple^, aa, 3",
                   "^Apple^, ab, 4", "^Apple^, ac, 6"}},
        CarryCase{"after_a_main_heading_keyed_alike",
                  {"Apple, zebra, 1", "Apple, aa, 2", "^Apple^, red, 5", "^Apple^, red, sweet, 7"},
                  "^Apple^, red, 5",
                  "^Apple^, green, 5",
                  {"Apple, aa, 2", "Apple, zebra, 1", "^Apple^, green, 5",
                   "^Apple^, green, sweet, 7"}},
        // A full stop weighs nothing: "Apple" begins "Apple." as written, and keys alike.
        CarryCase{"after_a_main_heading_it_begins",
                  {"Apple, red, 5", "Apple, zebra, 1", "Apple., red, 7", "Apple., red, sweet, 8"},
                  "Apple., red, 7",
                  "Apple., green, 7",
                  {"Apple, red, 5", "Apple, zebra, 1", "Apple., green, 7",
                   "Apple., green, sweet, 8"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IdenticalHeadingsTest, NothingIsCarriedWithoutAutomaticSort)
{
    CHANGE_IDENTICAL_HEADINGS = 1;
    add_all({"Apple, red, 5", "Apple, red, sweet, 7"});
    std::string text = "Apple, green, 5";
    // In order: heading mode, see mode, see-also mode, each not yet asked, and a skip count of 0.
    int modes[4] = {1, 1, 1, 0};
    // Switched off after the entries are in, so that the search alone runs without it.
    INSTASORT = 0;
    EXPECT_EQ(commit_edited_entry(text, "Apple, red, 5", entry_count, modes[0], modes[1],
                                  modes[2], modes[3]),
              -1);
}

TEST_F(IdenticalHeadingsTest, EntryThatWouldOutgrowItsRecordIsLeftAndReported)
{
    CHANGE_IDENTICAL_HEADINGS = 1;
    // "Apple, red, " takes 12 characters, so the entry is RECSIZE - 2 long. Turning "red" into
    // "greenest" adds 5, which makes RECSIZE + 3 and is refused, as RECSIZE itself is the longest
    // text accepted.
    const std::string long_tail(RECSIZE - 14, 'x');
    add_all({"Apple, red, 5", "Apple, red, " + long_tail, "Apple, red, sweet, 7"});
    const std::vector<std::string> carried = edit("Apple, red, 5", "Apple, greenest, 5");
    EXPECT_EQ(carried, (std::vector<std::string>{"Apple, greenest, sweet, 7"}));
    EXPECT_EQ(memory_batch(1),
              (Texts{"Apple, greenest, 5", "Apple, greenest, sweet, 7",
                     "Apple, red, " + long_tail}));
}

TEST_F(IdenticalHeadingsTest, AskingForEachChangesOnlyTheAcceptedOnes)
{
    add_all({"Apple, red, 5", "Apple, red, sour, 6", "Apple, red, sweet, 7"});
    // Change identical headings only; ask for each; No to the first, Yes to the second.
    dev.key(VK_RETURN).type("e").type("n").type("y");
    // No to "sour" raises the skip count to 1 and the same call goes on to "sweet", which is
    // changed. The next call passes over "sour", finds nothing more and ends the loop without
    // another key.
    const std::vector<std::string> carried = edit("Apple, red, 5", "Apple, green, 5");
    EXPECT_EQ(carried, (std::vector<std::string>{"Apple, green, sweet, 7"}));
    EXPECT_EQ(memory_batch(1),
              (Texts{"Apple, green, 5", "Apple, green, sweet, 7", "Apple, red, sour, 6"}));
    EXPECT_EQ(duplicate_identical_headings, 0);
    EXPECT_EQ(last_change_answer, 1);
}

// A heading in another case stands among those left as they were: none is asked about twice.
TEST_F(IdenticalHeadingsTest, AnEntryLeftAsItWasIsNotAskedAboutAgain)
{
    add_all({"Apple, red, 5", "Apple, red, a, 6", "Apple, Red, b, 7", "Apple, red, c, 8",
             "Apple, red, d, 9"});
    // Change identical headings only; ask for each; No, No, Yes, and a Yes more, which would
    // change an entry asked about again.
    dev.key(VK_RETURN).type("e").type("n").type("n").type("y").type("y");
    // "Red" differs from the exact prefix, so it is passed without a question and not counted. The
    // two Noes make the skip count 2, standing for "a" and "c". Were it taken as two records from
    // the start, it would cover "a" and "Red, b", and the next call would ask about "c" again.
    const std::vector<std::string> carried = edit("Apple, red, 5", "Apple, green, 5");
    EXPECT_EQ(carried, (std::vector<std::string>{"Apple, green, d, 9"}));
    EXPECT_EQ(memory_batch(1), (Texts{"Apple, green, 5", "Apple, green, d, 9", "Apple, red, a, 6",
                                      "Apple, Red, b, 7", "Apple, red, c, 8"}));
}

TEST_F(IdenticalHeadingsTest, EscapeAtChangeStopsAtOnce)
{
    add_all({"Apple, red, 5", "Apple, red, sour, 6", "Apple, red, sweet, 7"});
    dev.key(VK_RETURN).type("e").key(VK_ESCAPE);
    // Escape makes the call return -1, so "sweet" is not asked about. The edited entry keeps its
    // new text because edit stored it before the first question.
    EXPECT_TRUE(edit("Apple, red, 5", "Apple, green, 5").empty());
    EXPECT_EQ(memory_batch(1),
              (Texts{"Apple, green, 5", "Apple, red, sour, 6", "Apple, red, sweet, 7"}));
}

// Where a menu placed at the cursor's column + 10 shows its items' text: after their margin.
constexpr int MENU_TEXT_COLUMN = 3 + 10 + 2;

// Whether a row of the screen shows `text`, and the column of the first such row.
int column_shown(const MemoryDevice& dev, std::string_view text, int& row)
{
    // The caller's `row` is the loop variable itself, so it holds the matching row on return and
    // screen_rows when nothing matched.
    for (row = 0; row < screen_rows; ++row)
        if (const auto column = dev.row_text(row).find(text); column != std::string::npos)
            return static_cast<int>(column);
    return -1;
}

TEST_F(IdenticalHeadingsTest, FirstMenuStandsNearTheCursor)
{
    add_all({"Apple, red, 5", "Apple, red, sweet, 7"});
    set_cursor(3, 10);
    show_cursor();
    // No key is queued, so the first menu is still on the screen to be examined when edit returns.
    edit("Apple, red, 5", "Apple, green, 5");
    int row = 0;
    EXPECT_EQ(column_shown(dev, "Change identical headings only", row), MENU_TEXT_COLUMN);
    // Has to be checked before the calls below, which overwrite `row` with the rows of the other
    // items.
    EXPECT_EQ(row, 12);
    EXPECT_GE(column_shown(dev, "Change and keep original (duplicate)", row), 0);
    EXPECT_GE(column_shown(dev, "Cancel", row), 0);
}

TEST_F(IdenticalHeadingsTest, FirstMenuRisesAboveACursorLowOnTheScreen)
{
    add_all({"Apple, red, 5", "Apple, red, sweet, 7"});
    set_cursor(3, screen_rows - 3);
    show_cursor();
    edit("Apple, red, 5", "Apple, green, 5");
    int row = 0;
    EXPECT_EQ(column_shown(dev, "Change identical headings only", row), MENU_TEXT_COLUMN);
    // Two rows below the cursor, as in the test before, would put the first item on row
    // screen_rows - 1, the last one, with no room for the items after it. It is expected four rows
    // above the cursor instead.
    EXPECT_EQ(row, screen_rows - 7);
}

TEST_F(IdenticalHeadingsTest, CancelStopsAndChangesNothingElse)
{
    add_all({"Apple, red, 5", "Apple, red, sweet, 7"});
    dev.type("a");
    // Cancelling ends the carrying; the edit itself is already stored and edit does not take it
    // back.
    EXPECT_TRUE(edit("Apple, red, 5", "Apple, green, 5").empty());
    EXPECT_EQ(memory_batch(1), (Texts{"Apple, green, 5", "Apple, red, sweet, 7"}));
}

TEST_F(IdenticalHeadingsTest, DuplicatingNamesItselfInTheSecondMenu)
{
    add_all({"Apple, red, 5", "Apple, red, sweet, 7"});
    // Answers the first menu and nothing more, which leaves the second one on the screen. The
    // duplicate setting is already 1 by then.
    dev.type("d");
    edit("Apple, red, 5", "Apple, green, 5");
    int row = 0;
    for (const char* item :
         {"Duplicate all headings identical to this one", "Automatic backup then duplicate all",
          "Ask for each heading", "Do not duplicate additional headings"})
        EXPECT_GE(column_shown(dev, item, row), 0) << item;
    EXPECT_EQ(duplicate_identical_headings, 1);
}

TEST_F(IdenticalHeadingsTest, DuplicatingAllKeepsTheOldTextAtHand)
{
    add_all({"Apple, red, 5", "Apple, red, sweet, 7"});
    dev.type("d").type("d");
    EXPECT_EQ(edit("Apple, red, 5", "Apple, green, 5"),
              (std::vector<std::string>{"Apple, green, sweet, 7"}));
    EXPECT_EQ(duplicate_identical_headings, 1);
    // commit_edited_entry hands back the changed text alone; the text before the change stays in
    // this global for a caller that stores it as a further entry, which edit does not do. The last
    // call finds no match and so leaves it untouched.
    EXPECT_EQ(identical_heading_old_text, "Apple, red, sweet, 7");
}

struct SeeCase {
    const char* name;
    // Queues the answers to the See reference questions, behind those the test gives to the first
    // two menus.
    std::function<void(MemoryDevice&)> keys;
    std::vector<std::string> carried;
};

void PrintTo(const SeeCase& c, std::ostream* out) { *out << c.name; }

class SeeReferenceTest : public IdenticalHeadingsTest,
                         public ::testing::WithParamInterface<SeeCase> {};

TEST_P(SeeReferenceTest, SeeReferencesChangeOnlyAsTheSeeChoiceAllows)
{
    const SeeCase& c = GetParam();
    add_all({"Apple, red, 5", "Apple, red, cherry" + SEE + "Cherry",
             "Apple, red, plum" + SEE + "Plum", "Apple, red, sweet, 7"});
    // Return takes the first menu's default, changing without duplicating, and "c" changes all
    // headings. The See references are still asked about separately.
    dev.key(VK_RETURN).type("c");
    c.keys(dev);
    std::vector<std::string> carried = edit("Apple, red, 5", "Apple, green, 5");
    // Sorted by plain string order so that the order in which entries were found does not matter;
    // the expected lists are written in that order.
    std::sort(carried.begin(), carried.end());
    EXPECT_EQ(carried, c.carried);
}

// "sweet" is no See reference and changes in every case. In "ask_for_each" the No falls to
// "cherry" and the Yes to "plum", the order in which the search meets them.
INSTANTIATE_TEST_SUITE_P(
    Cases, SeeReferenceTest,
    ::testing::Values(
        SeeCase{"none",
                [](MemoryDevice& dev) { dev.key(VK_RETURN); },
                {"Apple, green, sweet, 7"}},
        SeeCase{"all",
                [](MemoryDevice& dev) { dev.type("c"); },
                {"Apple, green, cherry" + SEE + "Cherry", "Apple, green, plum" + SEE + "Plum",
                 "Apple, green, sweet, 7"}},
        SeeCase{"ask_for_each",
                [](MemoryDevice& dev) { dev.type("a").type("n").type("y"); },
                {"Apple, green, plum" + SEE + "Plum", "Apple, green, sweet, 7"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace veldor

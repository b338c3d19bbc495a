/*
 * Presses the entry keys against entries held in the index and compares the finished line, the
 * return code and, where they matter, the screen, clipboard and changed options. The fixture sets
 * the global state that the keys read; a test then holds an entry, passes the number after it
 * together with a key, and reads the line back. Answers to prompts are queued on the device before
 * the call. Held entries and global options carry over between the cases of one table, so some
 * tables set the options again for each case and others depend on their order. The Ctrl-H tests at
 * the end need no held entry.
 */
#include "entry_line/entry_keys.h"

#include "edit_session_fixture.h"

#include "console/edit_state.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/index_definition.h"
#include "indexdata/memory_pool.h"
#include "indexdata/message_codes.h"
#include "indexdata/program_options.h"
#include "indexdata/word_lists.h"
#include "listing/listing_state.h"
#include "listing/screen_entries.h"
#include "platform/clipboard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace veldor {
namespace {

using namespace plat::con;

// Must differ from 4, the row at which entry_key_action refuses to copy or build from a previous
// entry. The rotate prompt is also drawn on this row.
constexpr int LISTED_ROW = 5;

class EntryKeysTest : public testing::EditSessionTest {
protected:
    EntryKeysTest()
    {
        // X and Wayland programs find the desktop through these variables, so clearing them keeps
        // the user's own clipboard out of the results.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        plat::clip::reset_clipboard();
        reset_entry_keys();
        // Has to follow reset_entry_keys, which sets the limit to 0; with 0 no ignored word is
        // tried and "of England" would flip whole.
        intelligent_flip_limit = 9;
        // As on the Add only screen: the new entries are held in the pool, entry n in slot n.
        batch_addressing = false;
        first_new_entry = 1;
        // The blanks around a word are part of the list's form; the word "late" further down is
        // added the same way.
        ignored_words_add(ignored_words, " of ");
        ignored_words_add(ignored_words, " the ");
    }
    ~EntryKeysTest() override
    {
        plat::clip::reset_clipboard();
        reset_entry_keys();
        // These globals outlive the fixture object, so they are put back for whichever test runs
        // next in the process.
        batch_addressing = true;
        first_new_entry = 0;
    }

    // Makes `text` the newest entry; the line is the entry after it.
    void hold(const std::string& text)
    {
        // A failed ASSERT in a helper leaves only the helper, so the calling test would still go
        // on to press its key.
        ASSERT_EQ(add_entry_text(text, entry_count, false), 0) << text;
    }

    // The key's action on `line` with `previous` as the entry before it.
    int act(const std::string& previous, KeyCode key, std::string& line, int row = LISTED_ROW)
    {
        hold(previous);
        // entry_count is read after hold has raised it, so entry - 1 is the entry just added, even
        // when earlier cases left others in the index.
        return entry_key_action(line, entry_count, key, row);
    }

    // No text and empty text both come back as "", which is what the tests without hypertext
    // markings compare with.
    std::string clipboard() const { return plat::clip::paste_text().value_or(""); }
};

// One key press: `options` runs just before it to change global settings, and by default changes
// nothing.
struct KeyCase {
    std::string previous;
    KeyCode key;
    std::string line;
    std::string expected;
    std::function<void()> options = [] {};
};

TEST_F(EntryKeysTest, KeysBuildTheLineFromThePreviousEntry)
{
    // Flips use the first two headings only: "Apple, red, green, 5" loses "green", and a line
    // already typed is replaced. Ctrl-O keeps the typed text instead: "x" first becomes "x, 9",
    // then "A, B, C" is put in front, giving "A, B, Cx, 9". The copying keys append to the line,
    // Ctrl-N all the references and the other two the last one, where a comma inside braces does
    // not split.
    const std::vector<KeyCase> cases = {
        {"Apple, red, 5", KEY_CTRL_Z, "", "red, Apple, 5"},
        {"Apple, red, 5", KEY_CTRL_C, "", "red, 5"},
        {"Apple, red, green, 5", KEY_CTRL_Z, "typed", "red, Apple, 5"},
        {"Apple, red 5", KEY_CTRL_Z, "", "red, Apple 5"},
        {"Apple, red", KEY_CTRL_Z, "", "red, Apple"},
        {"C, B, A, 9", KEY_CTRL_O, "", "A, B, C, 9"},
        {"C, B, A, 9", KEY_CTRL_O, "x", "A, B, Cx, 9"},
        {"Apple, red, 5, 7-9", KEY_CTRL_N, "Pear", "Pear 5, 7-9"},
        {"Apple, red, 5, 7-9", KEY_F11, "Pear", "Pear 7-9"},
        {"Apple, {x, y}, 5, {b}7", KEY_CTRL_SHIFT_P, "Pear", "Pear {b}7"},
        {"Apple, red", KEY_F11, "Pear", "Pear"},
        // Intelligent flips: an ignored word at the start of H2 goes before H1, at its end after.
        {"Bank, of England, 5", KEY_CTRL_Z, "", "England, of Bank, 5"},
        {"Cats, care of, 5", KEY_CTRL_Z, "", "care, Cats of, 5"},
        {"Cats, the care of, 5", KEY_CTRL_Z, "", "the care, Cats of, 5"},
        {"Bank, of England, 5", KEY_CTRL_C, "", "England, 5"},
        {"Bank, of England, 5", KEY_CTRL_Z, "", "of England, Bank, 5", [] { INTELIFLIP = 0; }},
        {"Bank, of England, 5", KEY_CTRL_Z, "", "of England, Bank, 5",
         [] { intelligent_flip_limit = 0; }},
        {"Fruit, ^see also^ Apple, 5", KEY_CTRL_Z, "", "Apple, ^see also^ Fruit, 5"},
        // FLIP_CAP carries the first heading's capital over.
        {"Apple, red, 5", KEY_CTRL_Z, "", "Red, apple, 5", [] { FLIP_CAP = 1; }},
        {"Apple, red, 5", KEY_CTRL_C, "", "Red, 5", [] { FLIP_CAP = 1; }},
        {"apple, Red, 5", KEY_CTRL_Z, "", "Red, apple, 5", [] { FLIP_CAP = 1; }},
        {"apple, red, 5", KEY_CTRL_Z, "", "red, apple, 5", [] { FLIP_CAP = 1; }},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.previous + " / " + std::to_string(c.key) + " / " + c.line);
        c.options();
        std::string line = c.line;
        EXPECT_EQ(act(c.previous, c.key, line), 1);
        EXPECT_EQ(line, c.expected);
        // Undoes what `options` may have changed; otherwise FLIP_CAP = 1 from one case would
        // capitalise the flips after it.
        INTELIFLIP = 1;
        FLIP_CAP = 0;
        intelligent_flip_limit = 9;
    }
}

TEST_F(EntryKeysTest, OnlyTheFirstIgnoredWordsWithinTheLimitAreTried)
{
    // With "of" and "the" from the fixture these eight make ten words, so the limit of 9 is used
    // up before "late" is reached and the heading flips whole.
    for (int n = 0; n < 8; ++n)
        ignored_words_add(ignored_words, " zz" + std::to_string(n) + " ");
    ignored_words_add(ignored_words, " late ");  // the eleventh word
    std::string line;
    EXPECT_EQ(act("Bank, late England, 5", KEY_CTRL_Z, line), 1);
    EXPECT_EQ(line, "late England, Bank, 5");
    intelligent_flip_limit = 11;
    line.clear();
    // Calls the key directly because act would add a second copy of the entry; the one held above
    // is still the previous entry.
    EXPECT_EQ(entry_key_action(line, entry_count, KEY_CTRL_Z, LISTED_ROW), 1);
    EXPECT_EQ(line, "England, late Bank, 5");
}

// Each refusal has to come before entry_key_action assigns the line, so the typed text survives.
// Ctrl-B with one heading is turned down before the rotation asks anything, which is why no
// answers are queued.
TEST_F(EntryKeysTest, RefusalsLeaveTheLineAsItWas)
{
    struct Case {
        std::string previous;
        KeyCode key;
        int row;
        std::string line;
        int result;
    };
    // Ctrl-N fails in append_page_text: 60 + 4 characters of "5, 6" exceed 63, the room left
    // beside the added space. Ctrl-O passes that check with "9" at 63 characters and fails at the
    // final one, when "A, B, C" makes it 70.
    const std::string long_line(60, 'x');
    const Case cases[] = {
        {"Apple, red, 5", KEY_CTRL_Z, 4, "a", MSG_NO_PREVIOUS_ENTRY},
        {"Apple, red, 5", KEY_CTRL_N, 4, "a", MSG_NO_PREVIOUS_ENTRY},
        {"Apple, 5", KEY_CTRL_Z, LISTED_ROW, "a", MSG_NOT_ENOUGH_HEADINGS},
        {"Apple, 5", KEY_CTRL_O, LISTED_ROW, "a", MSG_NOT_ENOUGH_HEADINGS},
        {"Apple, 5", KEY_CTRL_B, LISTED_ROW, "a", MSG_NOT_ENOUGH_HEADINGS},
        {"Apple, !!, 5", KEY_CTRL_Z, LISTED_ROW, "a", MSG_UNFLIPPABLE_ENTRY},
        {"Apple, of !, 5", KEY_CTRL_C, LISTED_ROW, "a", MSG_UNFLIPPABLE_ENTRY},
        {"Apple, red, 5, 6", KEY_CTRL_N, LISTED_ROW, long_line, MSG_ENTRY_EXCEEDS_MAXIMUM_LENGTH},
        {"C, B, A, 9", KEY_CTRL_O, LISTED_ROW, long_line, MSG_ENTRY_EXCEEDS_MAXIMUM_LENGTH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.previous + " / " + std::to_string(c.key));
        std::string line = c.line;
        EXPECT_EQ(act(c.previous, c.key, line, c.row), c.result);
        EXPECT_EQ(line, c.line);
    }
}

TEST_F(EntryKeysTest, WithoutAPreviousEntryOnlyAutomaticPagesWork)
{
    std::string line = "a";
    // Nothing has been held, so entry_count is still 1 and the lookup of entry - 1 must not be
    // reached.
    EXPECT_EQ(entry_key_action(line, entry_count, KEY_CTRL_Z, LISTED_ROW), MSG_NO_PREVIOUS_ENTRY);
    EXPECT_EQ(entry_key_action(line, entry_count, KEY_F11, LISTED_ROW), MSG_NO_PREVIOUS_ENTRY);
    EXPECT_EQ(line, "a");
}

TEST_F(EntryKeysTest, AppendPageTextKeepsWithinTheRecordLength)
{
    std::string line(60, 'x');
    EXPECT_EQ(append_page_text(line, "123"), 1);  // 64 characters: the longest entry
    EXPECT_EQ(line, std::string(60, 'x') + " 123");
    // One character more than above: 61 + 3 is 64, which with the joining space would make 65.
    line.assign(61, 'x');
    EXPECT_EQ(append_page_text(line, "123"), MSG_ENTRY_EXCEEDS_MAXIMUM_LENGTH);
    EXPECT_EQ(line, std::string(61, 'x'));
}

TEST_F(EntryKeysTest, AutomaticPageNumbersGoOnFromTheStoreOrThePreviousEntry)
{
    struct Case {
        std::optional<std::string> previous;
        std::int16_t instamerge;
        std::int64_t stored;
        std::string line;
        std::string expected;
        std::int64_t stored_after;
    };
    // The new number is the larger of the store and the base page, plus 2. The empty index has to
    // come first, since later cases leave their entries behind. "30, 4" gives 32 because the first
    // reference counts, not the last; a store of 40 beats page 30 and gives 42; with INSTAMERGE at
    // 0 the previous entry is ignored.
    const Case cases[] = {
        {std::nullopt, 1, 10, "Apple", "Apple 12", 12},
        {"Apple, 30, 4", 1, 10, "Pear", "Pear 32", 32},
        {"Apple, 2.30", 1, 10, "Pear", "Pear 32", 32},  // volume 2, page 30
        {"Apple, 30", 1, 40, "Pear", "Pear 42", 42},
        {"Apple, 30", 0, 10, "Pear", "Pear 12", 12},
        {"Apple, Pear", 1, 10, "Pear", "Pear 12", 12},
    };
    PAGE_INCREMENT = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.previous.value_or("(empty index)"));
        if (c.previous)
            hold(*c.previous);
        INSTAMERGE = c.instamerge;
        STORE_PAGES = c.stored;
        std::string line = c.line;
        EXPECT_EQ(entry_key_action(line, entry_count, KEY_CTRL_N, LISTED_ROW), 1);
        EXPECT_EQ(line, c.expected);
        EXPECT_EQ(STORE_PAGES, c.stored_after);
        // Without hypertext markings the number goes to the line alone and the clipboard is left
        // untouched.
        EXPECT_EQ(clipboard(), "");
    }
}

TEST_F(EntryKeysTest, HypertextPageNumbersArePaddedAndTheirAnchorCopied)
{
    struct Case {
        std::int16_t width;
        std::int64_t stored;
        std::string page;
        std::string anchor;
    };
    // Page 12 has two digits, so width 4 adds two zeros, while widths 2, 1 and 0 add none, a
    // negative shortfall being clamped to 0. In the line the zeros sit inside the braces before
    // the number; on the clipboard they join it as "0012".
    const Case cases[] = {
        {4, 10, "{#00}12{!}", "<0012>"},
        {2, 10, "{#}12{!}", "<12>"},
        {1, 10, "{#}12{!}", "<12>"},
        {0, 10, "{#}12{!}", "<12>"},
        // At most twenty zeros, whatever the width says.
        {30, 10, "{#" + std::string(20, '0') + "}12{!}", "<" + std::string(20, '0') + "12>"},
    };
    PAGE_INCREMENT = 2;
    ADD_HYPERTEXT_MARKINGS = 1;
    HTEXT_BEFORE = "#";
    HTEXT_AFTER = "!";
    CLIP_HTEXT_BEFORE = "<";
    CLIP_HTEXT_AFTER = ">";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        NUMERICAL_FIELD_WIDTH = c.width;
        // Set again for each case because the key moves the store on to 12.
        STORE_PAGES = c.stored;
        std::string line = "A";
        EXPECT_EQ(entry_key_action(line, entry_count, KEY_CTRL_N, LISTED_ROW), 1);
        EXPECT_EQ(line, "A " + c.page);
        EXPECT_EQ(clipboard(), c.anchor);
    }
}

TEST_F(EntryKeysTest, RotateMovesTheStartLevelToTheStopLevel)
{
    struct Case {
        std::function<void()> keys;
        std::string expected;
    };
    // "13" takes A from level 1 to level 3. Enter twice takes the defaults, 1 and 4, and F4
    // answers like Enter. In "0529x4" the 0 and 5 lie outside 1 to 3, 2 is taken, then 9 and x lie
    // outside 3 to 4, so B moves to level 4. Giving up at either question leaves the line alone
    // and still returns 1.
    const std::vector<Case> cases = {
        {[&] { dev.type("13"); }, "B, C, A, D, 9"},
        {[&] { dev.key(VK_RETURN).key(VK_RETURN); }, "B, C, D, A, 9"},
        {[&] { dev.key(VK_F4).type("2"); }, "B, A, C, D, 9"},
        // Digits outside the levels are not taken.
        {[&] { dev.type("0529x4"); }, "A, C, D, B, 9"},
        {[&] { dev.key(VK_F1); }, "typed"},
        {[&] { dev.type("2").key(VK_F1); }, "typed"},
    };
    hold("A, B, C, D, 9");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        c.keys();
        std::string line = "typed";
        EXPECT_EQ(entry_key_action(line, entry_count, KEY_CTRL_B, LISTED_ROW), 1);
        EXPECT_EQ(line, c.expected);
        // The prompt shares the row with the entry line, so it must be gone both after an answer
        // and after F1.
        EXPECT_EQ(dev.row_text(LISTED_ROW), "");
    }
}

TEST_F(EntryKeysTest, RotatePromptsAtTheStartOfTheEntryRow)
{
    hold("A, B, C, D, 9");
    std::string line;
    // No answer is queued, so the call stops at the first question with the prompt still on the
    // screen. Four headings give the range 1 to 3, as the last one has no later level to move to.
    EXPECT_EQ(run([&] { entry_key_action(line, entry_count, KEY_CTRL_B, LISTED_ROW); }),
              std::nullopt);
    EXPECT_EQ(dev.row_text(LISTED_ROW), "Start level (1-3)?");
    EXPECT_EQ(dev.attr_at(0, LISTED_ROW), colour_error);
    dev.type("2");
    // This call starts over from the first question; the queued 2 is echoed and the wait is now at
    // the second.
    EXPECT_EQ(run([&] { entry_key_action(line, entry_count, KEY_CTRL_B, LISTED_ROW); }),
              std::nullopt);
    EXPECT_EQ(dev.row_text(LISTED_ROW), "Start level (1-3)? 2 : Stop level?");
    EXPECT_EQ(line, "");
}

TEST_F(EntryKeysTest, TrackingWarningAnswers)
{
    struct Case {
        std::function<void()> keys;
        std::string line;
        bool warning_on;
        std::int16_t tracking;
    };
    // Turning tracking on also drops the key press, so the line stays "typed" and the user has to
    // press the key again. The "n" case must stay last: it leaves the warning off and TRACKING at
    // 0, which the check after the loop relies on.
    const std::vector<Case> cases = {
        {[&] { dev.key(VK_ESCAPE); }, "typed", true, 0},
        {[&] { dev.type("c"); }, "red, Apple, 5", true, 0},
        {[&] { dev.key(VK_RETURN); }, "typed", true, 1},  // the third item is highlighted
        {[&] { dev.type("t"); }, "typed", true, 1},
        {[&] { dev.type("n"); }, "red, Apple, 5", false, 0},
    };
    hold("Apple, red, 5");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Both are reset for each case, since an answer may have turned tracking on or the warning
        // off.
        TRACKING = 0;
        tracking_warning_on = true;
        c.keys();
        std::string line = "typed";
        EXPECT_EQ(entry_key_action(line, entry_count, KEY_CTRL_Z, LISTED_ROW), 1);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(tracking_warning_on, c.warning_on);
        EXPECT_EQ(TRACKING, c.tracking);
        EXPECT_FALSE(screen_shows("Track Added Entries"));
    }
    // Told not to warn again: the next flip goes ahead without asking.
    std::string line;
    EXPECT_EQ(entry_key_action(line, entry_count, KEY_CTRL_C, LISTED_ROW), 1);
    EXPECT_EQ(line, "red, 5");
}

TEST_F(EntryKeysTest, TrackingWarningShowsItsBoxAndHelp)
{
    TRACKING = 0;
    hold("Apple, red, 5");
    dev.type("?");
    std::string line;
    EXPECT_EQ(run([&] { entry_key_action(line, entry_count, KEY_CTRL_Z, LISTED_ROW); }),
              std::nullopt);
    EXPECT_EQ(cells(8, 11, 63), "Flips, half flips, duplicating page numbers, rotate and reverse");
    EXPECT_EQ(cells(8, 12, 58), "may give unpredictable results when Track Added Entries is");
    EXPECT_EQ(cells(8, 13, 39), "turned off. Select what you want to do:");
    // The box reaches 33 columns to each side of the middle column, 40, hence its edges at 7 and
    // 73.
    EXPECT_EQ(cells(7, 10, 1), "┌");
    EXPECT_EQ(cells(73, 14, 1), "┘");
    EXPECT_EQ(cells(8, 15, 15), "Continue anyway");
    EXPECT_EQ(cells(8, 16, 40), "Continue, do not show this message again");
    EXPECT_EQ(cells(8, 17, 30), "Turn on tracking added entries");
    // The third item starts highlighted, so its colour differs from the first item's.
    EXPECT_NE(dev.attr_at(9, 17), dev.attr_at(9, 15));
    ASSERT_EQ(help.spawned.size(), 1u);
    EXPECT_NE(folder.read("redirect.htm")
                  .find("veldor_options_menu_1.htm#L_-_Track_added_entries_"),
              std::string::npos);
    EXPECT_EQ(line, "");
}

struct DropCase {
    std::string text;
    int cursor;
    std::string expected;
    int code;
};

TEST_F(EntryKeysTest, CtrlHDropsTheHeadingUnderTheCursor)
{
    // A comma belongs to the field before it: cursor 5 drops "Apple", cursor 6 the blank and
    // "red". A middle field leaves its comma, with the cursor in the gap at 6, returned as -6. A
    // cursor past the end, such as 40, counts as the last field. The byte \x82 is one character
    // and one cursor step.
    const DropCase cases[] = {
        {"Apple, red, 5", 8, "Apple,, 5", -6},
        {"Apple, red, 5", 6, "Apple,, 5", -6},
        {"Apple, red, 5", 10, "Apple,, 5", -6},
        {"Apple, red, 5", 5, " red, 5", KEY_HOME},
        {"Apple, red, 5", 2, " red, 5", KEY_HOME},
        {"Apple, red, 5", 12, "Apple, red", -10},
        {"Apple, red, 5", 13, "Apple, red", -10},
        {"Apple, red, green", 9, "Apple,, green", -6},
        {"Apple, red 5", 9, "Apple, 5", -6},
        {"Apple, {x, y} z, 5", 9, "Apple,, 5", -6},
        {"Apple, {x, y}, 5", 9, "Apple", -5},  // the brace group counts as a page reference
        {"Apple", 3, "", KEY_HOME},
        {"", 0, "", KEY_HOME},
        {"Apple, red", 40, "Apple,", -6},
        {"caf\x82, r\x82sum\x82, 5", 7, "caf\x82,, 5", -5},
        // Cut to the record length, the cursor with it.
        {std::string(70, 'x') + ", y", 72, std::string(64, 'x'), -64},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.text + " at " + std::to_string(c.cursor));
        std::string line = c.text;
        // normalise_entry takes the cursor from this global, not from an argument.
        edit_offset = static_cast<std::int16_t>(c.cursor);
        EXPECT_EQ(normalise_entry(line), c.code);
        EXPECT_EQ(line, c.expected);
    }
}

TEST_F(EntryKeysTest, DropFieldMovesTheCursorToTheGap)
{
    std::u16string text = u"Apple, red, green, 5";
    // Offset 13 is inside "green", whose field starts at 11 with the blank after the comma, so the
    // cursor ends there.
    int cursor = 13;
    drop_field_at_cursor(text, cursor);
    EXPECT_EQ(text, u"Apple, red,, 5");
    EXPECT_EQ(cursor, 11);
    text = u"Apple, r\u00e9d, 5";
    // A cursor before the start acts as 0 and drops the first field.
    cursor = -3;
    drop_field_at_cursor(text, cursor);
    EXPECT_EQ(text, u" r\u00e9d, 5");
    EXPECT_EQ(cursor, 0);
}

}  // namespace
}  // namespace veldor

/*
 * Drives a one-line text prompt with scripted keys and reads back the screen, the returned code,
 * the caller's string and the history lists. A test either creates the prompt, queues keys, runs
 * it and destroys it, or queues the keys first and uses a form that does it all in one call. A run
 * that uses up its keys throws ScriptExhausted, so a script ends with a key that leaves the
 * prompt, unless the test wants the boxes still open.
 */
#include "console/prompt.h"

#include "console/key_reader.h"
#include "console/keyboard_macros.h"
#include "keys_fixture.h"
#include "indexdata/colours.h"
#include "indexdata/keyboard_chars.h"
#include "indexdata/search_mode.h"
#include "platform/key_layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace veldor {
namespace {

using namespace plat::con;

using testing::CTRL;
// Held with an arrow key these move the box; without them Up and Down walk the history.
constexpr std::uint32_t LEFT_ALT_SHIFT = STATE_LEFT_ALT | STATE_SHIFT;
constexpr std::uint16_t prompt_colour = 0x1E;
// prompt_colour with its hex digits swapped, 0x1E to 0xE1: foreground and background change places
// for selected text.
constexpr std::uint16_t box_inverse = 0xE1;

const std::string box_top_left = "\xe2\x94\x8c";
const std::string box_bottom_right = "\xe2\x94\x98";

using Script = std::function<void(MemoryDevice&)>;

class PromptTest : public testing::KeysTest {
protected:
    // The search mode is a global that outlives a prompt, and the Ctrl-C test counts its steps
    // from 0.
    PromptTest() { reset_search_mode(); }
    // Runs also after tests that destroyed the prompt themselves or never created it, so
    // prompt_destroy has to accept both.
    ~PromptTest() override { prompt_destroy(prompt); }

    // The list 2 of `history`, as the caller's set keeps it.
    static StringListSet history_of(const std::vector<std::string>& items)
    {
        // List 1 is filled too, so that a change made to the wrong list shows.
        StringListSet set;
        string_list_set_add(set, "other list", 1);
        for (const auto& item : items)
            string_list_set_add(set, item, 2);
        return set;
    }
    static std::vector<std::string> items_of(const StringListSet& set, int n)
    {
        const StringList* list = string_list_set_get(set, n);
        return list ? list->items : std::vector<std::string>{};
    }

    // Runs the prompt until its keys are used up, leaving it on the screen as the user sees it
    // while typing.
    void run_until_the_script_ends() { EXPECT_THROW(prompt_run(prompt), ScriptExhausted); }

    // The field's text as shown, blanks at its end trimmed.
    std::string field() const
    {
        // The last column of the width is the right border, hence width - 1. For a blank field
        // npos + 1 wraps to 0 and the result is empty.
        std::string text = cells(prompt.column, prompt.row, prompt.width - 1);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }

    Prompt prompt;
};

// Compares the place the prompt settles on with the border really drawn. The width includes the
// right border: column 48 with width 30 puts it on column 77.
TEST_F(PromptTest, PlacementKeepsTheBoxOnTheScreen)
{
    struct Case {
        const char* what;
        int column, row, width;
        bool titled;
        int want_column, want_row, want_width;
    };
    const Case cases[] = {
        {"moves left until it ends short of the edge", 70, 5, 30, false, 48, 5, 30},
        {"fits as it is", 10, 5, 30, false, 10, 5, 30},
        {"row raised to 2", 10, 0, 20, false, 10, 2, 20},
        {"row lowered to rows - 3", 10, 24, 20, false, 10, 22, 20},
        {"the cursor's place", -1, -1, 20, false, 7, 4, 20},
        {"too wide: column 1, width cut", 5, 5, 100, false, 1, 5, 79},
        {"column 0 leaves room for the border", 0, 5, 20, false, 1, 5, 20},
        {"titled: the text under the given row", 10, 5, 20, true, 10, 6, 20},
        {"titled at the top", 10, 0, 20, true, 10, 2, 20},
    };
    for (const auto& c : cases) {
        // Set anew in each round, because the case with -1, -1 takes the cursor's place and
        // earlier prompts may have moved it.
        set_cursor(7, 4);
        std::string text = "abc";
        if (c.titled)
            prompt_create_titled(prompt, text, "Title", c.width, prompt_colour, c.column, c.row,
                                 0x8F);
        else
            prompt_create(prompt, text, c.width, prompt_colour, c.column, c.row);
        EXPECT_EQ(prompt.column, c.want_column) << c.what;
        EXPECT_EQ(prompt.row, c.want_row) << c.what;
        EXPECT_EQ(prompt.width, c.want_width) << c.what;
        // A title row stands between border and text. Titled at row 5, the border is on 4, the
        // title on 5 and the text on 6.
        const int top = prompt.row - (c.titled ? 2 : 1);
        EXPECT_EQ(cells(prompt.column - 1, top, 1), box_top_left) << c.what;
        EXPECT_EQ(cells(prompt.column + prompt.width - 1, prompt.row + 1, 1), box_bottom_right)
            << c.what;
        if (c.titled) {
            EXPECT_EQ(cells(prompt.column, prompt.row - 1, 5), "Title") << c.what;
            EXPECT_EQ(dev.attr_at(prompt.column, prompt.row - 1), 0x8F) << c.what;
        }
        prompt_destroy(prompt);
    }
}

// Each script starts with "abc def" selected and the cursor behind it, at index 7. A character
// typed at once replaces everything; after a cursor key it is inserted, so the x marks where the
// cursor stood.
TEST_F(PromptTest, KeysEditTheText)
{
    struct Case {
        const char* what;
        Script script;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"Enter on the unchanged text", [](MemoryDevice&) {}, "abc def"},
        {"typing replaces the selected text", [](MemoryDevice& d) { d.type("xy"); }, "xy"},
        {"Home", [](MemoryDevice& d) { d.key(VK_HOME).type("x"); }, "xabc def"},
        {"End", [](MemoryDevice& d) { d.key(VK_END).type("x"); }, "abc defx"},
        {"Left", [](MemoryDevice& d) { d.key(VK_LEFT).type("x"); }, "abc dexf"},
        {"Left, Left, Right", [](MemoryDevice& d) {
             // The cursor goes from 7 to 6, 5 and back to 6, so x lands before the f.
             d.key(VK_LEFT).key(VK_LEFT).key(VK_RIGHT).type("x");
         }, "abc dexf"},
        {"Left stops at the start", [](MemoryDevice& d) {
             d.key(VK_HOME).key(VK_LEFT).type("x");
         }, "xabc def"},
        {"Right stops at the end", [](MemoryDevice& d) { d.key(VK_RIGHT).type("x"); },
         "abc defx"},
        {"Ctrl+Left: back to the space, then one more", [](MemoryDevice& d) {
             // From 7 the jump finds the space at index 3 and goes one further, to 2, so x lands
             // before the c.
             d.key(VK_LEFT, CTRL).type("x");
         }, "abxc def"},
        {"Ctrl+Left twice reaches the start", [](MemoryDevice& d) {
             d.key(VK_LEFT, CTRL).key(VK_LEFT, CTRL).type("x");
         }, "xabc def"},
        {"Ctrl+Right: past the next space", [](MemoryDevice& d) {
             // From 0 the jump passes the space at index 3 and stops at 4, the start of the next
             // word.
             d.key(VK_HOME).key(VK_RIGHT, CTRL).type("x");
         }, "abc xdef"},
        {"Tab is Ctrl+Right", [](MemoryDevice& d) {
             d.key(VK_HOME).key(VK_TAB).key(VK_TAB).type("x");
         }, "abc defx"},
        {"Del under the cursor", [](MemoryDevice& d) { d.key(VK_HOME).key(VK_DELETE); },
         "bc def"},
        {"Del at the end", [](MemoryDevice& d) { d.key(VK_DELETE); }, "abc def"},
        {"Backspace does not clear a selected text", [](MemoryDevice& d) {
             // Backspace takes one character at a time even from a selected text: "abc de", then
             // "abc d".
             d.key(VK_BACK).key(VK_BACK);
         }, "abc d"},
        {"Backspace at the start", [](MemoryDevice& d) { d.key(VK_HOME).key(VK_BACK); },
         "abc def"},
        {"ignored keys keep the selection", [](MemoryDevice& d) {
             d.key(VK_PRIOR).ctrl('b').key(VK_UP).type("z");
         }, "z"},
        {"Ctrl-U with nothing picked", [](MemoryDevice& d) { d.ctrl('u').key(VK_F1); },
         "abc def"},
        {"Ctrl-U inserts the picked character", [](MemoryDevice& d) {
             // The grid starts on 128; four rows up is 64, '@'.
             d.key(VK_END).ctrl('u').key(VK_UP).key(VK_UP).key(VK_UP).key(VK_UP).key(VK_RETURN);
         }, "abc def@"},
        {"the field holds width - 1 characters", [](MemoryDevice& d) {
             // Width 11 holds ten characters: seven are there, so three of the six typed fit and
             // the others are dropped.
             d.key(VK_END).type("123456");
         }, "abc def123"},
    };
    for (const auto& c : cases) {
        reset_key_reader();
        std::string text = "abc def";
        prompt_create(prompt, text, 11, prompt_colour, 10, 5);
        c.script(dev);
        // This Enter ends the prompt. An Enter or F1 inside a Ctrl-U script is used up by the
        // character grid and closes only that.
        dev.key(VK_RETURN);
        EXPECT_EQ(prompt_run(prompt), PROMPT_ENTER) << c.what;
        EXPECT_EQ(text, c.expected) << c.what;
        // Has to be read before prompt_destroy, while the box is still on the screen.
        EXPECT_EQ(field(), c.expected) << c.what;
        prompt_destroy(prompt);
    }
}

// The inverse colour covers just the text's own cells, 10 to 12 for "abc"; column 13, where the
// cursor waits, keeps the normal colour.
TEST_F(PromptTest, TheTextStartsSelectedInTheInverseColour)
{
    std::string text = "abc";
    prompt_create(prompt, text, 20, prompt_colour, 10, 5);
    dev.key(VK_RETURN);
    prompt_run(prompt);
    EXPECT_EQ(dev.attr_at(10, 5), box_inverse);
    EXPECT_EQ(dev.attr_at(12, 5), box_inverse);
    EXPECT_EQ(dev.attr_at(13, 5), prompt_colour);
    EXPECT_EQ(dev.cursor().col, 13);

    // The same prompt runs again without being created anew. Home drops the selection, so the
    // cells return to the normal colour.
    dev.key(VK_HOME).key(VK_RETURN);
    prompt_run(prompt);
    EXPECT_EQ(dev.attr_at(10, 5), prompt_colour);
    EXPECT_EQ(dev.attr_at(12, 5), prompt_colour);
}

// The caller's string changes on Enter, not on these ways out, although "new" was typed over
// "old". Ctrl-O has its own code, so a caller can tell it from giving up.
TEST_F(PromptTest, LeavingWithoutEnterKeepsTheText)
{
    struct Case {
        const char* what;
        Script script;
        int expected;
    };
    const std::vector<Case> cases = {
        {"Esc", [](MemoryDevice& d) { d.type("new").key(VK_ESCAPE); }, PROMPT_ABANDONED},
        {"F1", [](MemoryDevice& d) { d.type("new").key(VK_F1); }, PROMPT_ABANDONED},
        {"Ctrl-O", [](MemoryDevice& d) { d.type("new").ctrl('o'); }, PROMPT_CTRL_O},
    };
    for (const auto& c : cases) {
        reset_key_reader();
        std::string text = "old";
        c.script(dev);
        EXPECT_EQ(prompt_line(text, 20, prompt_colour, 10, 5), c.expected) << c.what;
        EXPECT_EQ(text, "old") << c.what;
    }
}

// Width 5 holds four characters. The cut is not just on the screen: a bare Enter writes the
// shortened text back to the caller.
TEST_F(PromptTest, ALongInitialTextIsCutToTheField)
{
    std::string text = "0123456789";
    dev.key(VK_RETURN);
    EXPECT_EQ(prompt_line(text, 5, prompt_colour, 10, 5), PROMPT_ENTER);
    EXPECT_EQ(text, "0123");
}

// The history is a ring: from item 1 of three, Down gives 2, 3 and 1 again, and Up gives 3. A
// taken item behaves like an initial text: it is selected, and cut to nine characters at width 10.
TEST_F(PromptTest, UpAndDownWalkTheHistoryRoundBothEnds)
{
    struct Case {
        const char* what;
        std::vector<std::string> items;
        Script script;
        std::string expected;
    };
    const std::vector<std::string> three = {"one", "two", "three"};
    const std::vector<Case> cases = {
        {"an empty text starts on item 1", three, [](MemoryDevice&) {}, "one"},
        {"Down", three, [](MemoryDevice& d) { d.key(VK_DOWN); }, "two"},
        {"Down three times comes back", three, [](MemoryDevice& d) {
             d.key(VK_DOWN).key(VK_DOWN).key(VK_DOWN);
         }, "one"},
        {"Up before the first", three, [](MemoryDevice& d) { d.key(VK_UP); }, "three"},
        {"a taken item is selected", three, [](MemoryDevice& d) { d.key(VK_DOWN).type("x"); },
         "x"},
        {"a long item is cut to the field", {"one", "a very long item"},
         [](MemoryDevice& d) { d.key(VK_DOWN); }, "a very lo"},
    };
    for (const auto& c : cases) {
        reset_key_reader();
        StringListSet history = history_of(c.items);
        std::string text;
        prompt_create_with_history(prompt, text, "Find", history, 2, 10, prompt_colour, 10, 5,
                                   0x8F);
        c.script(dev);
        dev.key(VK_RETURN);
        EXPECT_EQ(prompt_run(prompt), PROMPT_ENTER) << c.what;
        EXPECT_EQ(text, c.expected) << c.what;
        EXPECT_EQ(field(), c.expected) << c.what;
        prompt_destroy(prompt);
    }
}

TEST_F(PromptTest, TheHistoryIsShownUnderTheBoxWithItsItemHighlighted)
{
    StringListSet history = history_of({"one", "two", "three"});
    std::string text = "typed";
    prompt_create_with_history(prompt, text, "Find", history, 2, 20, prompt_colour, 10, 5, 0x8F);
    // With no Enter the run throws and both boxes stay open to be read. The text is on row 6 under
    // its title, the list's top border on 8, and "two" on 10.
    dev.key(VK_DOWN);
    run_until_the_script_ends();
    // The list box's border is at the text's column, two rows under the text.
    const int top = prompt.row + 2;
    EXPECT_EQ(cells(10, top, 1), box_top_left);
    EXPECT_EQ(cells(11, top + 1, 3), "one");
    EXPECT_EQ(cells(11, top + 2, 3), "two");
    EXPECT_EQ(dev.attr_at(11, top + 2), PROMPT_HISTORY_HIGHLIGHT);
    EXPECT_EQ(dev.attr_at(11, top + 1), prompt_colour);
    EXPECT_EQ(field(), "two");  // "typed" is blanked out
}

// Ctrl+Del changes the caller's own set and brings a neighbour into the field: the following item,
// or the new last one when the end was deleted. A single item stays, so the list does not become
// empty.
TEST_F(PromptTest, CtrlDelDeletesTheCurrentItemButNeverTheLast)
{
    struct Case {
        const char* what;
        std::vector<std::string> items;
        Script script;
        std::string answer;
        std::vector<std::string> left;
    };
    const std::vector<Case> cases = {
        {"the next item takes its place", {"one", "two", "three"},
         [](MemoryDevice& d) { d.key(VK_DOWN).key(VK_DELETE, CTRL); }, "three",
         {"one", "three"}},
        {"the last item deleted: the new last", {"one", "two", "three"},
         [](MemoryDevice& d) { d.key(VK_UP).key(VK_DELETE, CTRL); }, "two", {"one", "two"}},
        {"one item left", {"only"},
         [](MemoryDevice& d) { d.key(VK_DELETE, CTRL); }, "only", {"only"}},
    };
    for (const auto& c : cases) {
        reset_key_reader();
        StringListSet history = history_of(c.items);
        std::string text;
        c.script(dev);
        dev.key(VK_RETURN);
        EXPECT_EQ(prompt_with_history(text, "Find", history, 2, 20, prompt_colour, 10, 5),
                  PROMPT_ENTER)
            << c.what;
        EXPECT_EQ(text, c.answer) << c.what;
        // The answer is still an item of the list, so Enter adds nothing and the list shows the
        // deletion alone.
        EXPECT_EQ(items_of(history, 2), c.left) << c.what;
    }
}

// An answer goes to the end of the chosen list unless it is already there; a missing list is made
// for it.
TEST_F(PromptTest, EnterAddsANewAnswerToTheHistoryOnce)
{
    struct Case {
        const char* what;
        int list;
        std::string typed;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"a new answer", 2, "four", {"one", "two", "four"}},
        {"an answer already there", 2, "two", {"one", "two"}},
        {"a list that does not exist yet", 4, "new", {"new"}},
    };
    for (const auto& c : cases) {
        reset_key_reader();
        StringListSet history = history_of({"one", "two"});
        std::string text;
        // Typing replaces the selected first item; were it not selected, the first case would
        // answer "onefour".
        dev.type(c.typed).key(VK_RETURN);
        EXPECT_EQ(prompt_with_history(text, "Find", history, c.list, 20, prompt_colour, 10, 5),
                  PROMPT_ENTER)
            << c.what;
        EXPECT_EQ(items_of(history, c.list), c.expected) << c.what;
        EXPECT_EQ(items_of(history, 1), std::vector<std::string>{"other list"}) << c.what;
    }
    // A prompt without the caller's history keeps no answers.
    reset_key_reader();
    std::string text;
    dev.type("kept").key(VK_RETURN);
    prompt_create(prompt, text, 20, prompt_colour, 10, 5);
    EXPECT_EQ(prompt_run(prompt), PROMPT_ENTER);
    // The prompt's own set holds one list with a single empty item, and Enter leaves it that way.
    EXPECT_EQ(prompt.own_history.lists.size(), 1u);
    EXPECT_EQ(items_of(prompt.own_history, 1), std::vector<std::string>{""});
}

// Down, Right, Down, Up add up to one row down and one column right, taking the text from column
// 10, row 6 to 11, 7. The plain Down then takes "two" and x replaces it.
void moves_and_a_pick(MemoryDevice& d)
{
    d.key(VK_DOWN, LEFT_ALT_SHIFT).key(VK_RIGHT, LEFT_ALT_SHIFT).key(VK_DOWN, LEFT_ALT_SHIFT)
        .key(VK_UP, LEFT_ALT_SHIFT).key(VK_DOWN).type("x");
}

TEST_F(PromptTest, BoxAndHistoryMoveTogether)
{
    StringListSet history = history_of({"one", "two", "three"});
    std::string text;
    prompt_create_with_history(prompt, text, "Find", history, 2, 20, prompt_colour, 10, 5, 0x8F);
    moves_and_a_pick(dev);
    run_until_the_script_ends();
    EXPECT_EQ(prompt.column, 11);
    EXPECT_EQ(prompt.row, 7);
    EXPECT_EQ(cells(11, 7, 2), "x ");
    EXPECT_EQ(cells(11, 6, 4), "Find");            // the title moved with the box
    EXPECT_EQ(cells(10, 8, 1), "\xe2\x94\x94");  // the box's bottom-left corner
    EXPECT_EQ(cells(11, 9, 1), box_top_left);          // the history's, right under it
    // Items start one cell inside the list's border, with "one" on row 10 and "two" on 11. The
    // highlight stays on the item taken although the field now reads x.
    EXPECT_EQ(cells(12, 11, 3), "two");
    EXPECT_EQ(dev.attr_at(12, 11), PROMPT_HISTORY_HIGHLIGHT);
    EXPECT_EQ(dev.cursor().col, 12);
    EXPECT_EQ(dev.cursor().row, 7);
}

// A moved box has to give back what lay under each place it covered. On a blank screen a wrongly
// restored cell could go unnoticed, so the screen is filled first, and characters and colours are
// both compared.
TEST_F(PromptTest, MovedBoxesCloseCleanly)
{
    fill_screen();
    const auto before = dev.text();
    const auto before_attrs = dev.attrs();
    StringListSet history = history_of({"one", "two", "three"});
    std::string text;
    prompt_create_with_history(prompt, text, "Find", history, 2, 20, prompt_colour, 10, 5, 0x8F);
    moves_and_a_pick(dev);
    dev.key(VK_RETURN);
    EXPECT_EQ(prompt_run(prompt), PROMPT_ENTER);
    EXPECT_EQ(text, "x");
    prompt_destroy(prompt);
    EXPECT_EQ(dev.text(), before);
    EXPECT_EQ(dev.attrs(), before_attrs);
}

// The boxes move as one or not at all. At the bottom edge three moves are asked and one is made,
// 19 to 20: the list has no more room, so the text stops too, though placement allows it as low as
// row 22.
TEST_F(PromptTest, AMoveEitherBoxRefusesMovesNeither)
{
    struct Case {
        const char* what;
        int column, row;  // the text's place
        bool history;
        std::vector<std::uint16_t> moves;
        int want_column, want_row;
    };
    const std::vector<Case> cases = {
        {"box at the left edge", 1, 5, false, {VK_LEFT}, 1, 5},
        {"box at the top edge", 10, 2, true, {VK_UP}, 10, 2},
        {"history box reaches the bottom edge", 10, 19, true, {VK_DOWN, VK_DOWN, VK_DOWN}, 10,
         20},
        {"no room for a history box: the box moves alone", 10, 22, true, {VK_UP}, 10, 21},
    };
    for (const auto& c : cases) {
        reset_key_reader();
        StringListSet history = history_of({"one", "two", "three"});
        std::string text = "abc";
        // The titled form puts the text one row under the row given, so c.row - 1 brings it to
        // c.row as in the plain form.
        if (c.history)
            prompt_create_with_history(prompt, text, "", history, 2, 20, prompt_colour, c.column,
                                       c.row - 1, 0x8F);
        else
            prompt_create(prompt, text, 20, prompt_colour, c.column, c.row);
        for (const auto vk : c.moves)
            dev.key(vk, LEFT_ALT_SHIFT);
        // A plain Down after the moves must still walk from item 1 to "two", even where the list
        // had no room to be shown.
        dev.key(VK_DOWN).key(VK_RETURN);
        prompt_run(prompt);
        EXPECT_EQ(prompt.column, c.want_column) << c.what;
        EXPECT_EQ(prompt.row, c.want_row) << c.what;
        if (c.history) {
            EXPECT_EQ(text, "two") << c.what;
        }
        prompt_destroy(prompt);
    }
}

// Ctrl-C steps the global mode while the prompt keeps running with its text unchanged; the mode
// carries over from one run to the next.
TEST_F(PromptTest, CtrlCStepsTheSearchModeAndShowsIt)
{
    std::string text = "abc";
    prompt_create(prompt, text, 20, prompt_colour, 10, 5);
    // labels[step - 1] belongs to mode step % 4, so the last label is mode 0. Padding to 24 cells
    // lets a short label cover a longer one.
    const char* labels[] = {": Respect case/no wild  ", ": Ignore case/with wild ",
                            ": Respect case/with wild", ": Ignore case/no wild   "};
    for (int step = 1; step <= 4; ++step) {
        dev.key(VK_F2).key(VK_RETURN);  // F2 gives Ctrl-C's code
        EXPECT_EQ(prompt_run(prompt), PROMPT_ENTER);
        EXPECT_EQ(search_mode, step % 4);
        EXPECT_EQ(cells(26, 1, 24), labels[step - 1]) << step;
        EXPECT_EQ(dev.attr_at(26, 1), colour_information);
        EXPECT_EQ(text, "abc");
    }
}

// The forms that open, run and close in one call must restore the screen after Enter and after Esc
// alike.
TEST_F(PromptTest, TheOneCallFormsPutTheScreenBack)
{
    fill_screen();
    const auto before = dev.text();
    std::string text = "abc";
    // End drops the selection; without it d would replace "abc" instead of making "abcd".
    dev.key(VK_END).type("d").key(VK_RETURN);
    EXPECT_EQ(prompt_once(text, "Name", 20, prompt_colour, 10, 5), PROMPT_ENTER);
    EXPECT_EQ(text, "abcd");
    EXPECT_EQ(dev.text(), before);
    StringListSet history = history_of({"one"});
    dev.key(VK_ESCAPE);
    EXPECT_EQ(prompt_with_history(text, "Find", history, 2, 20, prompt_colour, 10, 5),
              PROMPT_ABANDONED);
    EXPECT_EQ(dev.text(), before);
}

}  // namespace
}  // namespace veldor

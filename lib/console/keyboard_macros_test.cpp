/*
 * Feeds scripted key presses to an in-memory console and checks what the key reader hands back,
 * what the macro globals then hold and what the screen shows. A test queues its whole script on
 * dev first; keys() then collects the codes that come out, so keys swallowed by a question or a
 * macro command are simply absent from the expected list. The macro table, the recording and
 * repeat state and the entry modes are globals, so a test sets or resets those it depends on,
 * between its own cases too. The last test drives read_number directly.
 */
#include "console/keyboard_macros.h"

#include "console/key_reader.h"
#include "console/read_number.h"
#include "indexdata/colours.h"
#include "keys_fixture.h"
#include "indexdata/keyboard_chars.h"
#include "indexdata/program_options.h"
#include "platform/key_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

using namespace plat::con;

using testing::ALT;
using testing::CTRL;
using testing::SHIFT;

class KeyboardMacrosTest : public testing::KeysTest {};

TEST_F(KeyboardMacrosTest, RecordThenPlay)
{
    // Old contents in the slot show that a recording replaces them instead of adding to them.
    macro_table[0] = {'o', 'l', 'd', 0};
    // Ctrl+F1 asks which macro key to record on, and the next key answers: Alt+F1 is slot 0. The
    // same Alt+F1 pressed after the recording has stopped plays the slot.
    dev.key(VK_F1, CTRL).key(VK_F1, ALT);  // record on Alt+F1
    dev.type("ab").key(VK_F7).key(VK_LEFT);
    dev.key(VK_F1, CTRL);  // stop
    dev.key(VK_F1, ALT);   // play
    // Played back, F7's key comes without the text it queued when it was typed.
    EXPECT_EQ(keys(), (std::vector<KeyCode>{'a', 'b', 126, '!', '~', KEY_LEFT, 'a', 'b', 126,
                                            KEY_LEFT}));
    EXPECT_EQ(macro_recording, 0);
    // Queued text is not recorded, only the key that queued it.
    EXPECT_EQ(macro_table[0][0], 'a');
    // 126 is followed directly by KEY_LEFT: the '!' and '~' that reached the caller between them
    // left no trace in the slot.
    EXPECT_EQ(macro_table[0][2], 126);
    EXPECT_EQ(macro_table[0][3], KEY_LEFT);
    EXPECT_EQ(macro_table[0][4], 0);
    EXPECT_EQ(dev.row_text(24), "");
}

TEST_F(KeyboardMacrosTest, StartingARecordingEmptiesTheSlotAtOnce)
{
    // Shift+F3 is slot 14: the Shift group starts at 12 and F3 is its third key.
    macro_table[14] = {'x', 'y', 0};
    dev.key(VK_F1, CTRL).key(VK_F3, SHIFT).key(VK_F1, CTRL).type("z");
    EXPECT_EQ(keys(), (std::vector<KeyCode>{'z'}));
    EXPECT_EQ(macro_table[14][0], 0);
}

TEST_F(KeyboardMacrosTest, TheRecordingStatusLineNamesTheKey)
{
    struct Case {
        std::uint16_t vk;
        std::uint32_t mods;
        const char* name;
    };
    // One case for each of the four modifier groups of slots.
    const Case cases[] = {{VK_F3, SHIFT, "<SHIFT>F3"},
                          {VK_F12, ALT, "<ALT>F12"},
                          {VK_F5, ALT | SHIFT, "<ALT><SHIFT>F5"},
                          {VK_F1, CTRL | SHIFT, "<CTRL><SHIFT>F1"}};
    for (const auto& c : cases) {
        // Each case ends with its recording still running. Without the reset, the next Ctrl+F1
        // would stop that one instead of asking for a key.
        reset_keyboard_macros();
        dev.key(VK_F1, CTRL).key(c.vk, c.mods);
        EXPECT_TRUE(keys().empty());
        EXPECT_EQ(dev.row_text(24),
                  std::string("Recording macro ") + c.name + " [press <CTRL>F1 to stop]");
        // "Recording macro " fills columns 0 to 15, so column 16 is the first character of the
        // key's name.
        EXPECT_EQ(dev.attr_at(16, 24), static_cast<std::uint16_t>(colour_information | 8));
    }
}

TEST_F(KeyboardMacrosTest, CancellingTheMacroKeyChangesNothing)
{
    macro_table[3] = {'k', 0};
    fill_screen();
    const auto before = dev.text();
    // The "x" is no macro key: it is swallowed and the question stays open until the cancelling
    // key. Neither comes out of keys().
    for (auto cancel : {VK_F1, VK_ESCAPE}) {
        dev.key(VK_F1, CTRL).type("x").key(cancel);
        EXPECT_TRUE(keys().empty());
        EXPECT_EQ(macro_recording, 0);
    }
    dev.key(VK_F1, CTRL).ctrl('q');
    EXPECT_TRUE(keys().empty());
    EXPECT_EQ(macro_table[3][0], 'k');
    for (int row = 0; row < 24; ++row)
        EXPECT_EQ(dev.row_text(row), before[static_cast<std::size_t>(row)]) << row;
}

TEST_F(KeyboardMacrosTest, ASlotHoldsAtMost99Keys)
{
    // Alt+F2 is slot 1. The recording is never stopped, and all 120 keys still reach the caller;
    // only their storing ends at 99.
    dev.key(VK_F1, CTRL).key(VK_F2, ALT).type(std::string(120, 'q'));
    EXPECT_EQ(keys().size(), 120u);
    int stored = 0;
    // Relies on the closing 0, which takes the last of the slot's 100 places once 99 keys are
    // stored.
    while (macro_table[1][static_cast<std::size_t>(stored)] != 0)
        ++stored;
    EXPECT_EQ(stored, 99);
}

TEST_F(KeyboardMacrosTest, RepeatPlaysTheChosenSlotThatManyTimes)
{
    macro_table[0] = {'h', 0};
    // The number typed counts all plays: 3 gives the first play and two repeats.
    dev.key(VK_F2, CTRL).type("3").key(VK_RETURN).key(VK_F1, ALT);
    EXPECT_EQ(keys(), (std::vector<KeyCode>{'h', 'h', 'h'}));
    EXPECT_EQ(repeat_slot, 0);

    // A count of 0 still plays the slot once.
    dev.key(VK_F2, CTRL).type("0").key(VK_RETURN).key(VK_F1, ALT);
    EXPECT_EQ(keys(), (std::vector<KeyCode>{'h'}));

    // Backspace turns 12 into 1, so a single play comes out.
    dev.key(VK_F2, CTRL).type("12").key(VK_BACK).key(VK_RETURN).key(VK_F1, ALT);
    EXPECT_EQ(keys().size(), 1u);

    // Abandoning the number, or the macro key, plays nothing.
    dev.key(VK_F2, CTRL).type("4").key(VK_F1).type("n");
    // An abandoned repeat comes back as one key code 0, after which typing is read as usual.
    EXPECT_EQ(keys(), (std::vector<KeyCode>{0, 'n'}));
    dev.key(VK_F2, CTRL).type("4").key(VK_RETURN).ctrl('q').type("m");
    EXPECT_EQ(keys(), (std::vector<KeyCode>{0, 'm'}));
    EXPECT_EQ(repeat_count, 0);
}

TEST_F(KeyboardMacrosTest, RepeatDuringARecordingOnlyStopsIt)
{
    // Ctrl+F2 ends the recording, returns 0 and asks nothing, so the "b" after it is an ordinary
    // key and is not stored.
    dev.key(VK_F1, CTRL).key(VK_F1, ALT).type("a").key(VK_F2, CTRL).type("b");
    EXPECT_EQ(keys(), (std::vector<KeyCode>{'a', 0, 'b'}));
    EXPECT_EQ(macro_recording, 0);
    EXPECT_EQ(macro_table[0][0], 'a');
    EXPECT_EQ(macro_table[0][1], 0);
}

TEST_F(KeyboardMacrosTest, GreekNoticeOnlyWhenTurningOn)
{
    struct Case {
        const char* what;
        std::function<void(MemoryDevice&)> choose;
        int greek;
        int warn;
    };
    const std::vector<Case> cases = {
        {"first item", [](MemoryDevice& d) { d.key(VK_RETURN); }, 1, 1},
        {"normal entry", [](MemoryDevice& d) { d.type("n"); }, 0, 1},
        {"Esc", [](MemoryDevice& d) { d.key(VK_ESCAPE); }, 0, 1},
        {"do not show again", [](MemoryDevice& d) { d.key(VK_DOWN).key(VK_DOWN).key(VK_RETURN); },
         1, 0},
    };
    for (const auto& c : cases) {
        // Both globals are set again for each case, as the answers change them: the last one
        // clears the warning switch.
        greek_mode = 0;
        WARN_FOR_GREEK_CHARS = 1;
        dev.ctrl_shift('g');
        c.choose(dev);
        // The key code is the same whatever the answer; only greek_mode tells whether the mode
        // came on.
        EXPECT_EQ(keys(), (std::vector<KeyCode>{KEY_ALT_3})) << c.what;
        EXPECT_EQ(greek_mode, c.greek) << c.what;
        EXPECT_EQ(WARN_FOR_GREEK_CHARS, c.warn) << c.what;
    }
    // Switching off never asks.
    greek_mode = 1;
    WARN_FOR_GREEK_CHARS = 1;
    dev.ctrl_shift('g');
    EXPECT_EQ(keys(), (std::vector<KeyCode>{KEY_ALT_3}));
    EXPECT_EQ(greek_mode, 0);
}

TEST_F(KeyboardMacrosTest, GreekNoticeText)
{
    dev.ctrl_shift('g');
    // No answer is queued, so the reader runs out of script while the notice waits. The exception
    // leaves the box on the screen to be read.
    EXPECT_THROW(get_key(0, 0), ScriptExhausted);
    EXPECT_EQ(cells(8, 10, 65),
              "You have pressed <CTRL><SHIFT>G to turn on Greek character mode. ");
    EXPECT_EQ(cells(8, 15, 29), "Select Greek character entry ");
}

TEST_F(KeyboardMacrosTest, DiacriticNoticeStartsOnTheOppositeState)
{
    diacritic_mode = 1;
    INSERT_FLAG = 0;
    dev.ctrl_shift('n').key(VK_RETURN);
    EXPECT_EQ(keys(), (std::vector<KeyCode>{KEY_ALT_4}));
    EXPECT_EQ(diacritic_mode, 0);  // the second item was highlighted: off

    dev.ctrl_shift('n').key(VK_ESCAPE);
    EXPECT_EQ(keys(), (std::vector<KeyCode>{KEY_ALT_4}));
    EXPECT_EQ(diacritic_mode, 0);  // abandoned: as it was

    // The mode is 0 before this, and the letter n turns it on here, whereas in the Greek notice n
    // picks normal entry.
    dev.ctrl_shift('n').type("n");
    EXPECT_EQ(keys(), (std::vector<KeyCode>{KEY_ALT_4}));
    EXPECT_EQ(diacritic_mode, 1);
    EXPECT_EQ(WARN_FOR_NUMLOCK, 0);
}

TEST_F(KeyboardMacrosTest, ReadNumber)
{
    struct Case {
        std::function<void(MemoryDevice&)> script;
        int minimum, maximum;
        int expected;
        const char* echo;
    };
    // A non-digit is ignored, so "4x2", Backspace and 7 make 47. F1 gives -1 and Enter alone 0.
    // The echo stops at 11 digits, and a value above the maximum is cut to it while the echo keeps
    // what was typed: 500 stays on the screen though 99 is returned.
    const std::vector<Case> cases = {
        {[](MemoryDevice& d) { d.type("42\n"); }, 0, INT_MAX, 42, "42"},
        {[](MemoryDevice& d) { d.type("4x2").key(VK_BACK).type("7\n"); }, 0, INT_MAX, 47, "47"},
        {[](MemoryDevice& d) { d.type("\n"); }, 0, INT_MAX, 0, ""},
        {[](MemoryDevice& d) { d.type("12").key(VK_F1); }, 0, INT_MAX, -1, "12"},
        {[](MemoryDevice& d) { d.type("99999999999999\n"); }, 0, INT_MAX, INT_MAX, "99999999999"},
        {[](MemoryDevice& d) { d.type("500\n"); }, 1, 99, 99, "500"},
    };
    for (const auto& c : cases) {
        // The whole of row 3 is compared with the echo, so nothing of the case before may be left
        // there.
        clear_screen();
        set_cursor(0, 3);
        c.script(dev);
        EXPECT_EQ(read_number(c.minimum, c.maximum), c.expected) << c.echo;
        EXPECT_EQ(dev.row_text(3), c.echo);
    }
}

}  // namespace
}  // namespace veldor

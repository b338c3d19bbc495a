/*
 * Checks message boxes on a simulated console: where they are placed, how long text wraps, how the
 * arrow keys move them, which key closes them and what the screen shows afterwards. Each fixture
 * test queues its keys on the device first, then runs the box and compares its edges, the cells
 * drawn and the keys left to read. The box belongs to the fixture, and tests that loop over cases
 * destroy it at the end of each one. The last test needs no screen and only measures text.
 */
#include "console/message_box.h"

#include "console/key_reader.h"
#include "console/keyboard_macros.h"
#include "keys_fixture.h"
#include "indexdata/keyboard_chars.h"
#include "platform/key_layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace veldor {
namespace {

using namespace plat::con;

constexpr std::uint16_t colour = 0x1F;
constexpr std::uint32_t ALT_SHIFT = STATE_LEFT_ALT | STATE_SHIFT;

class MessageBoxTest : public testing::KeysTest {
protected:
    // Runs after tests that have already destroyed the box themselves, and so relies on a second
    // destroy being harmless.
    ~MessageBoxTest() override { message_box_destroy(box); }

    MessageBox box;
};

TEST_F(MessageBoxTest, IsPlacedAtItsPlaceOrCentred)
{
    struct Case {
        const char* what;
        std::string text;
        int column, row;
        int left, top, right, bottom;
    };
    // The right edge is the left one plus the longest line plus 2: "lines here" has 10 characters,
    // so 5 + 10 + 2 = 17. A placed box ends at top + lines + 1 (3 + 2 + 1 = 6), a centred one a
    // row further down (11 + 1 + 2 = 14).
    const std::vector<Case> cases = {
        {"centred", "Saving", -1, -1, 36, 11, 44, 14},
        {"centred, two lines", "Saving\nthe index", -1, -1, 34, 11, 45, 15},
        {"at a place", "Two\nlines here", 5, 3, 5, 3, 17, 6},
    };
    for (const auto& c : cases) {
        message_box_create(box, c.text, colour, c.column, c.row);
        EXPECT_EQ(box.left, c.left) << c.what;
        EXPECT_EQ(box.top, c.top) << c.what;
        EXPECT_EQ(box.right, c.right) << c.what;
        EXPECT_EQ(box.bottom, c.bottom) << c.what;
        EXPECT_EQ(cells(c.left, c.top, 1), "\xe2\x94\x8c") << c.what;
        // Without a line feed, find gives npos and substr takes the whole text.
        const std::string first = c.text.substr(0, c.text.find('\n'));
        EXPECT_EQ(cells(c.left + 1, c.top + 1, static_cast<int>(first.size())), first) << c.what;
        EXPECT_EQ(dev.attr_at(c.left + 1, c.top + 1), colour) << c.what;
        if (const auto lf = c.text.find('\n'); lf != std::string::npos) {
            const std::string second = c.text.substr(lf + 1);
            EXPECT_EQ(cells(c.left + 1, c.top + 2, static_cast<int>(second.size())), second)
                << c.what;
        }
        message_box_destroy(box);
    }
}

// A line longer than the screen is wrapped between words into a box that holds every line
// whole, the last line not written over by the one after it.
TEST_F(MessageBoxTest, ALineLongerThanTheScreenIsWrappedInsideTheBox)
{
    // These words come to 96 characters, too many for one row but few enough for two.
    const std::string words = "Ostergaard, 57; Orsted, 140; Olafur, 12; Oscar, 77; Otzi, 31; "
                              "Ostrava, 9; Oresund, 23; Odense, 2";
    message_box_create(box, words + "\nPress any key ==>", colour, 2, 3);
    EXPECT_LE(box.right, 79);
    EXPECT_EQ(box.bottom, box.top + 4);  // two lines of words, the prompt, two borders
    std::string shown;
    // Each row is closed with a bar, so the searches below also prove where rows break: "|Press"
    // can match only where the prompt begins a row, and a phrase found without a bar lies whole on
    // one row.
    for (int row = box.top + 1; row < box.bottom; ++row)
        shown += cells(box.left + 1, row, box.right - box.left - 1) + "|";
    EXPECT_EQ(shown.find("Ostergaard, 57;"), 0u) << shown;
    EXPECT_NE(shown.find("Oresund, 23; Odense, 2"), std::string::npos) << shown;
    EXPECT_NE(shown.find("|Press any key ==>"), std::string::npos) << shown;
    EXPECT_EQ(cells(box.left, box.bottom, 1), "\xe2\x94\x94");
}

TEST_F(MessageBoxTest, WaitMovesTheBoxAndUsesUpTheFirstOtherKey)
{
    struct Case {
        const char* what;
        int column, row;
        std::vector<std::uint16_t> moves;
        int left, top;
    };
    // Two Ups and one Left take the last box from 10, 5 to 9, 3; the first two cases push against
    // an edge and must leave the box where it is.
    const std::vector<Case> cases = {
        {"Left at column 0 stays", 0, 5, {VK_LEFT}, 0, 5},
        {"Up at row 0 stays", 10, 0, {VK_UP}, 10, 0},
        {"Right and Down", 10, 5, {VK_RIGHT, VK_DOWN}, 11, 6},
        {"Left and Up", 10, 5, {VK_LEFT, VK_UP, VK_UP}, 9, 3},
    };
    for (const auto& c : cases) {
        reset_key_reader();
        message_box_create(box, "Done", colour, c.column, c.row);
        for (const auto vk : c.moves)
            dev.key(vk, ALT_SHIFT);
        // Queued after the moves: x closes the box and is used up, so y is the next key read.
        dev.type("xy");
        message_box_wait(box);
        EXPECT_EQ(box.left, c.left) << c.what;
        EXPECT_EQ(box.top, c.top) << c.what;
        EXPECT_EQ(box.right, c.left + 6) << c.what;
        EXPECT_EQ(box.bottom, c.top + 2) << c.what;
        EXPECT_EQ(cells(c.left + 1, c.top + 1, 4), "Done") << c.what;
        EXPECT_EQ(get_key(0, 0), 'y') << c.what;
        message_box_destroy(box);
    }
}

// A box that comes up by itself while the user types on moves as any box; Esc, Enter, F1 and the
// space bar close it as read, and any other key closes it and stays for what reads next.
TEST_F(MessageBoxTest, ABoxTypedOverLeavesTheKeyTypedOn)
{
    struct Case {
        const char* what;
        std::function<void(MemoryDevice&)> keys;
        std::vector<KeyCode> after;
    };
    // `after` lists the keys still unread once the box has closed; only in the last case does the
    // closing key, x, stay among them.
    const std::vector<Case> cases = {
        {"Esc", [](MemoryDevice& d) { d.key(VK_ESCAPE).type("y"); }, {'y'}},
        {"Enter", [](MemoryDevice& d) { d.type("\ny"); }, {'y'}},
        {"F1", [](MemoryDevice& d) { d.key(VK_F1).type("y"); }, {'y'}},
        {"the space bar", [](MemoryDevice& d) { d.type(" y"); }, {'y'}},
        {"typing on", [](MemoryDevice& d) { d.type("xy"); }, {'x', 'y'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset_key_reader();
        message_box_create(box, "Done", colour, 10, 5);
        // The move comes first, to show that an arrow with Alt and Shift shifts the box from 10 to
        // 11 without closing it.
        dev.key(VK_RIGHT, ALT_SHIFT);
        c.keys(dev);
        message_box_wait(box, BoxWait::typed_over);
        EXPECT_EQ(box.left, 11);
        EXPECT_EQ(keys(), c.after);
        message_box_destroy(box);
    }
}

TEST_F(MessageBoxTest, MovesReportRefusalsAndCloseCleanly)
{
    fill_screen();
    const auto before = dev.text();
    // With four characters the right edge is 73 + 4 + 2 = 79, so a step to the right is refused
    // and must leave the box unmoved.
    message_box_create(box, "Done", colour, 73, 5);
    EXPECT_EQ(message_box_move(box, 1, 0), -1);
    EXPECT_EQ(box.left, 73);
    EXPECT_EQ(message_box_move(box, -3, 2), 0);
    EXPECT_EQ(box.left, 70);
    EXPECT_EQ(box.top, 7);
    EXPECT_EQ(cells(71, 8, 4), "Done");
    message_box_destroy(box);
    // The screen must match its first state both where the box was created and where it was moved
    // to.
    EXPECT_EQ(dev.text(), before);
    // With the box destroyed there is nothing to move, which is reported like a refusal.
    EXPECT_EQ(message_box_move(box, 1, 0), -1);
}

TEST_F(MessageBoxTest, MouseRowIsCountedFromTheTop)
{
    EXPECT_EQ(message_box_mouse_row(box, pack_position(6, 4)), -1);
    // The box covers columns 5 to 12 and rows 3 to 6. Row 4 therefore gives 4 - 3 = 1 and the top
    // border 0, while column 4 and row 7 lie outside and give -1.
    message_box_create(box, "Two\nlines", colour, 5, 3);
    EXPECT_EQ(message_box_mouse_row(box, pack_position(6, 4)), 1);
    EXPECT_EQ(message_box_mouse_row(box, pack_position(5, 3)), 0);
    EXPECT_EQ(message_box_mouse_row(box, pack_position(4, 4)), -1);
    EXPECT_EQ(message_box_mouse_row(box, pack_position(6, 7)), -1);
}

TEST(LineMeasure, CountsLinesAndTheLongest)
{
    struct Case {
        std::string text;
        int count, longest;
    };
    // A line feed always opens another line, even an empty one: "abc\n" counts as 2 lines, and the
    // empty text as 1.
    const std::vector<Case> cases = {
        {"", 1, 0}, {"abc", 1, 3}, {"ab\nabcd\nc", 3, 4}, {"abc\n", 2, 3}, {"\n\n", 3, 0},
    };
    for (const auto& c : cases) {
        const LineMeasure m = measure_lines(c.text);
        EXPECT_EQ(m.count, c.count) << c.text;
        EXPECT_EQ(m.longest, c.longest) << c.text;
    }
}

}  // namespace
}  // namespace veldor

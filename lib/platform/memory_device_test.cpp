/*
 * Builds short scripts on a MemoryDevice and checks the records, the fake clock and the screen
 * contents that come back. The table-driven tests make a fresh device for each row, so no queue,
 * lock state or clock reading carries over; the buffer and window test instead runs its steps in
 * order on one device. Elapsed time is taken as a difference from a reading made at the start, so
 * the clock's first value does not matter.
 */
#include "platform/memory_device.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace veldor::plat::con {
namespace {

// Peeking first means an empty queue ends the loop instead of throwing ScriptExhausted. A pause
// ends it too, since peek_input sees nothing beyond one, so records behind a pause stay in the
// script.
std::vector<InputRecord> drain(MemoryDevice& dev)
{
    std::vector<InputRecord> records;
    while (dev.peek_input())
        records.push_back(dev.read_input());
    return records;
}

// The trailing zero matches what the mouse builders give on a device whose lock states were left
// alone.
InputRecord mouse(int col, int row, std::uint32_t buttons, std::uint32_t flags)
{
    InputRecord r;
    r.kind = InputRecord::Kind::mouse;
    r.mouse = {col, row, buttons, flags, 0};
    return r;
}

// Each row describes one keystroke. The press and the release must agree in every field except
// `down`, so a row lists the shared fields once.
TEST(MemoryDevice, KeyBuildersMakeADownAndAnUpRecord)
{
    struct Case {
        const char* what;
        std::function<void(MemoryDevice&)> build;
        std::uint16_t vk;
        std::uint16_t scan;
        char16_t unicode;
        std::uint8_t byte;
        std::uint32_t state;
    };
    // A Ctrl chord's character is the low five bits of the character named: 'Q' is 0x51, giving
    // 17; '[' is 0x5B, giving 27; '^' is 0x5E, giving 30. With Caps Lock on, a lower-case 'a'
    // needs Shift, so that row expects both flags.
    const Case cases[] = {
        {"F1", [](MemoryDevice& d) { d.key(VK_F1); }, VK_F1, 59, 0, 0, 0},
        {"Ctrl+Q", [](MemoryDevice& d) { d.ctrl('Q'); }, 'Q', 16, 17, 17, STATE_LEFT_CTRL},
        {"Ctrl+q", [](MemoryDevice& d) { d.ctrl('q'); }, 'Q', 16, 17, 17, STATE_LEFT_CTRL},
        {"Ctrl+[", [](MemoryDevice& d) { d.ctrl('['); }, VK_OEM_4, 26, 27, 27, STATE_LEFT_CTRL},
        {"Ctrl+^", [](MemoryDevice& d) { d.ctrl('^'); }, '6', 7, 30, 30,
         STATE_LEFT_CTRL | STATE_SHIFT},
        {"Alt+E", [](MemoryDevice& d) { d.alt('E'); }, 'E', 18, u'e', 'e', STATE_LEFT_ALT},
        {"Alt+Shift+e", [](MemoryDevice& d) { d.alt_shift('e'); }, 'E', 18, u'E', 'E',
         STATE_LEFT_ALT | STATE_SHIFT},
        {"Ctrl+Alt+X", [](MemoryDevice& d) { d.ctrl_alt('X'); }, 'X', 45, 0, 0,
         STATE_LEFT_CTRL | STATE_LEFT_ALT},
        {"Shift+F3", [](MemoryDevice& d) { d.shift(VK_F3); }, VK_F3, 61, 0, 0, STATE_SHIFT},
        {"Ctrl+Shift+H", [](MemoryDevice& d) { d.ctrl_shift('H'); }, 'H', 35, 8, 8,
         STATE_LEFT_CTRL | STATE_SHIFT},
        {"Ctrl+Up", [](MemoryDevice& d) { d.key(VK_UP, STATE_LEFT_CTRL); }, VK_UP, 72, 0, 0,
         STATE_LEFT_CTRL | STATE_ENHANCED},
        {"typed A", [](MemoryDevice& d) { d.type("A"); }, 'A', 30, u'A', 'A', STATE_SHIFT},
        {"typed ~", [](MemoryDevice& d) { d.type("~"); }, VK_OEM_3, 41, u'~', '~', STATE_SHIFT},
        {"typed newline", [](MemoryDevice& d) { d.type("\n"); }, VK_RETURN, 28, 13, 13, 0},
        {"typed a, Caps Lock", [](MemoryDevice& d) { d.set_locks(true, false, false).type("a"); },
         'A', 30, u'a', 'a', STATE_CAPS_LOCK | STATE_SHIFT},
        {"typed e acute, 850", [](MemoryDevice& d) { d.type("é"); }, VK_PACKET, 0, u'é', 0x82,
         0},
        {"typed e acute, 1252",
         [](MemoryDevice& d) {
             // The code page has to change before the typing, because the byte is fixed when the
             // record is built: the same letter gives 0x82 under 850 and 0xE9 under 1252.
             d.set_output_code_page(1252);
             d.type("é");
         },
         VK_PACKET, 0, u'é', 0xE9, 0},
        {"typed euro, 850", [](MemoryDevice& d) { d.type("€"); }, VK_PACKET, 0, u'€', 0, 0},
        {"keypad 7, Num Lock",
         [](MemoryDevice& d) { d.set_locks(false, true, false).key(VK_NUMPAD7); }, VK_NUMPAD7, 71,
         u'7', '7', STATE_NUM_LOCK},
        {"keypad ., Num Lock",
         [](MemoryDevice& d) { d.set_locks(false, true, true).key(VK_DECIMAL); }, VK_DECIMAL, 83,
         u'.', '.', STATE_NUM_LOCK | STATE_SCROLL_LOCK},
        {"Home", [](MemoryDevice& d) { d.key(VK_HOME); }, VK_HOME, 71, 0, 0, STATE_ENHANCED},
    };
    for (const auto& c : cases) {
        MemoryDevice dev;
        c.build(dev);
        const std::vector<InputRecord> records = drain(dev);
        // An assertion that ends the test, because the lines below index records 0 and 1 and would
        // run off a shorter vector.
        ASSERT_EQ(records.size(), 2u) << c.what;
        InputRecord expected;
        expected.kind = InputRecord::Kind::key;
        expected.key = {true, 1, c.vk, c.scan, c.unicode, c.byte, c.state};
        EXPECT_EQ(records[0], expected) << c.what;
        // The release repeats the character, byte and modifier state of the press.
        expected.key.down = false;
        EXPECT_EQ(records[1], expected) << c.what;
    }
}

TEST(MemoryDevice, TypedTextKeepsItsOrderAndSplitsAstralCharacters)
{
    MemoryDevice dev;
    // The four bytes encode U+1F600, which lies outside the 16-bit range and so arrives as two
    // VK_PACKET pairs, 0xD83D and then 0xDE00.
    dev.type("a!\xF0\x9F\x98\x80");
    std::u16string downs;
    for (const InputRecord& r : drain(dev))
        if (r.key.down)
            downs.push_back(r.key.unicode);
    // The expected literal has four UTF-16 units: one each for the two plain characters and two
    // for the surrogate pair.
    EXPECT_EQ(downs, u"a!\U0001F600");
    // 0xC3 opens a two-byte sequence, and the string ends before its second byte.
    EXPECT_THROW(dev.type("bad \xC3"), std::invalid_argument);
}

TEST(MemoryDevice, UnknownKeysAreRefused)
{
    MemoryDevice dev;
    // VK_PACKET appears in records for characters without a key, but it is no key itself, so it
    // cannot be asked for by code.
    EXPECT_THROW(dev.key(VK_PACKET), std::invalid_argument);
    EXPECT_THROW(dev.ctrl('\xE9'), std::invalid_argument);
    // A refused builder must queue nothing, not even the press.
    EXPECT_FALSE(dev.peek_input());
}

TEST(MemoryDevice, MouseBuildersMakeTheClickSequences)
{
    MemoryDevice dev;
    dev.click(1, 2).right_click(3, 4).double_click(5, 6);
    // A release shows no buttons held, so its button field is 0 whichever button went up. In a
    // double click only the second press carries the flag; the first pair looks like a plain
    // click.
    const std::vector<InputRecord> expected = {
        mouse(1, 2, MOUSE_LEFT, 0),  mouse(1, 2, 0, 0),
        mouse(3, 4, MOUSE_RIGHT, 0), mouse(3, 4, 0, 0),
        mouse(5, 6, MOUSE_LEFT, 0),  mouse(5, 6, 0, 0),
        mouse(5, 6, MOUSE_LEFT, MOUSE_DOUBLE_CLICK), mouse(5, 6, 0, 0),
    };
    EXPECT_EQ(drain(dev), expected);
}

TEST(MemoryDevice, PastedTextArrivesWithItsCtrlV)
{
    MemoryDevice dev;
    // Four records in all: one for each paste and a press and release for the 'x'.
    dev.paste("one\ntwo").type("x").paste("three");
    // The text is held back until its Ctrl+V record has been read.
    EXPECT_EQ(dev.take_paste(), std::nullopt);

    const InputRecord ctrl_v = dev.read_input();
    EXPECT_EQ(ctrl_v.kind, InputRecord::Kind::key);
    EXPECT_TRUE(ctrl_v.key.down);
    EXPECT_EQ(ctrl_v.key.vk, 'V');
    // V is the 22nd letter, so Ctrl+V gives the control character 22, which is 0x16.
    EXPECT_EQ(ctrl_v.key.unicode, 0x16);
    EXPECT_EQ(ctrl_v.key.state, STATE_LEFT_CTRL);
    EXPECT_EQ(dev.take_paste(), "one\ntwo");
    // Taking a paste uses it up; a second call finds nothing.
    EXPECT_EQ(dev.take_paste(), std::nullopt);

    // Press and release both carry the character, hence two equal reads.
    EXPECT_EQ(dev.read_input().key.unicode, u'x');
    EXPECT_EQ(dev.read_input().key.unicode, u'x');
    // With the 'x' read, the next record is the second Ctrl+V, still unread, so its text is not
    // there yet.
    EXPECT_EQ(dev.take_paste(), std::nullopt);
    // The two paste records are identical. Which text belongs to which follows from their order in
    // the queue alone.
    EXPECT_EQ(dev.read_input(), ctrl_v);
    EXPECT_EQ(dev.take_paste(), "three");
    EXPECT_TRUE(dev.script_finished());
}

TEST(MemoryDevice, WaitsRunOnTheFakeClock)
{
    struct Case {
        const char* what;
        std::function<void(MemoryDevice&)> script;
        int timeout;
        bool result;
        std::int64_t advanced;
    };
    // A wait spends pauses against its timeout. With two pauses of 100 and a timeout of 250, the
    // key is reached after 200 and the other 50 are not spent. A pause of 100 with nothing behind
    // it still costs the full 250, and a timeout of 0 only polls.
    const Case cases[] = {
        {"empty script", [](MemoryDevice&) {}, 300, false, 300},
        {"key waiting", [](MemoryDevice& d) { d.key(VK_F1); }, 300, true, 0},
        {"pause longer than the wait", [](MemoryDevice& d) { d.idle(500).key(VK_F1); }, 200,
         false, 200},
        {"pause as long as the wait", [](MemoryDevice& d) { d.idle(500).key(VK_F1); }, 500, true,
         500},
        {"two pauses", [](MemoryDevice& d) { d.idle(100).idle(100).key(VK_F1); }, 250, true, 200},
        {"pause then nothing", [](MemoryDevice& d) { d.idle(100); }, 250, false, 250},
        {"no wait at all", [](MemoryDevice& d) { d.idle(500).key(VK_F1); }, 0, false, 0},
    };
    for (const auto& c : cases) {
        MemoryDevice dev;
        c.script(dev);
        const std::int64_t start = dev.fake_clock().now_ms();
        EXPECT_EQ(dev.wait_input(c.timeout), c.result) << c.what;
        // The clock must move by exactly the time consumed, so a wait that finds a key at once
        // adds nothing.
        EXPECT_EQ(dev.fake_clock().now_ms() - start, c.advanced) << c.what;
    }
}

TEST(MemoryDevice, PauseIsConsumedAcrossWaitsAndHidesWhatFollows)
{
    MemoryDevice dev;
    dev.key(VK_F2).idle(500).key(VK_F1);
    const std::int64_t start = dev.fake_clock().now_ms();

    // F2 comes before the pause, so this returns at once and the clock stays put.
    EXPECT_TRUE(dev.wait_input(1000));
    EXPECT_EQ(dev.peek_input(0)->key.vk, VK_F2);
    // Index 1 is F2's release. Index 2 would be the pause, which hides F1 from peeking.
    EXPECT_EQ(dev.peek_input(1)->key.vk, VK_F2);
    EXPECT_EQ(dev.peek_input(2), std::nullopt);
    // Removes the F2 pair but keeps the pause and the F1 pair, as the waits below show.
    dev.flush_input();

    // Uses 200 of the 500 milliseconds, leaving a pause of 300 at the front.
    EXPECT_FALSE(dev.wait_input(200));
    EXPECT_EQ(dev.peek_input(), std::nullopt);
    EXPECT_EQ(dev.fake_clock().now_ms() - start, 200);
    // Only the remaining 300 of the allowed 400 are needed, so the clock ends at 500 in total.
    EXPECT_TRUE(dev.wait_input(400));
    EXPECT_EQ(dev.fake_clock().now_ms() - start, 500);
    EXPECT_EQ(dev.read_input().key.vk, VK_F1);
}

TEST(MemoryDevice, CountsAndDropsUnreadScriptItems)
{
    MemoryDevice dev;
    dev.key(VK_F1).idle(100).key(VK_F2);
    // Each key counts as two items and the pause as one: 2 + 1 + 2.
    EXPECT_EQ(dev.script_items(), 5u);
    dev.read_input();
    EXPECT_EQ(dev.script_items(), 4u);
    dev.drop_script_items(2);  // F1's release and the pause
    EXPECT_EQ(dev.script_items(), 2u);
    const std::int64_t start = dev.fake_clock().now_ms();
    EXPECT_EQ(dev.read_input().key.vk, VK_F2);
    // A dropped pause is skipped, not waited out, so the clock has not moved.
    EXPECT_EQ(dev.fake_clock().now_ms(), start);
    // Only F2's release is left; a count beyond the end simply empties the script.
    dev.drop_script_items(5);
    EXPECT_TRUE(dev.script_finished());
}

TEST(MemoryDevice, ReadingPastTheScriptThrows)
{
    MemoryDevice dev;
    dev.idle(250).key(VK_ESCAPE);
    const std::int64_t start = dev.fake_clock().now_ms();
    // A read waits out the pause in front of the record itself, so no wait_input call is needed
    // first.
    EXPECT_EQ(dev.read_input().key.vk, VK_ESCAPE);
    EXPECT_EQ(dev.fake_clock().now_ms() - start, 250);
    EXPECT_EQ(dev.read_input().key.vk, VK_ESCAPE);
    // The script is empty by now, but the end is noted only once a read or an endless wait finds
    // nothing.
    EXPECT_FALSE(dev.ended());
    EXPECT_THROW(dev.read_input(), ScriptExhausted);
    EXPECT_TRUE(dev.ended());
    dev.idle(100);
    EXPECT_FALSE(dev.ended());  // more input is on its way
    // A negative timeout means no limit. The wait consumes the pause, finds nothing behind it and
    // throws, since otherwise it could not end.
    EXPECT_THROW(dev.wait_input(-1), ScriptExhausted);
    EXPECT_TRUE(dev.ended());
    dev.key(VK_F1);
    EXPECT_FALSE(dev.ended());
}

// A wait that uses up what is queued, a pause included, asks the refill for more before it
// decides that nothing comes; the refill is not asked while something waits.
TEST(MemoryDevice, AWaitThatUsesTheQueueUpAsksTheRefillForMore)
{
    struct Case {
        const char* what;
        int timeout;
        bool result;
        std::int64_t advanced;
    };
    // When the timeout equals the pause, the refill is still asked at the last moment and its key
    // counts as arriving in time. With 50 against 100, half the pause remains queued, so the
    // refill is not asked.
    const Case cases[] = {
        {"blocking", -1, true, 100},
        {"longer than the pause", 60'000, true, 100},
        {"as long as the pause", 100, true, 100},
        {"shorter than the pause", 50, false, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryDevice dev;
        int asked = 0;
        // Only the first call brings a key; the counter shows how often the device asked.
        dev.set_refill([&] {
            if (++asked == 1)
                dev.key(VK_F1);
        });
        dev.idle(100);
        const std::int64_t start = dev.fake_clock().now_ms();
        EXPECT_EQ(dev.wait_input(c.timeout), c.result);
        EXPECT_EQ(dev.fake_clock().now_ms() - start, c.advanced);
        // One call is enough when the wait succeeds, and none is made when it times out inside the
        // pause.
        EXPECT_EQ(asked, c.result ? 1 : 0);
    }
    MemoryDevice dev;
    int asked = 0;
    dev.set_refill([&] { ++asked; });
    // The first read passes the pause, but F1 is queued behind it, so the queue is not used up and
    // the refill stays unasked.
    dev.idle(100).key(VK_F1);
    EXPECT_EQ(dev.read_input().key.vk, VK_F1);
    EXPECT_EQ(dev.read_input().key.vk, VK_F1);
    EXPECT_EQ(asked, 0);
    // A refill that brings nothing leaves the end as it was.
    EXPECT_FALSE(dev.wait_input(10));
    EXPECT_THROW(dev.read_input(), ScriptExhausted);
    // The timed wait asked once and the failed read asked once more.
    EXPECT_EQ(asked, 2);
}

TEST(MemoryDevice, InstallsItsClockWhileAlive)
{
    // The address is kept because the check is about which clock object is installed, not what
    // time it shows.
    Clock* before = &plat::clock();
    {
        // The inner block ends the device's life before the last check, so the destructor has put
        // the old clock back by then.
        MemoryDevice dev;
        EXPECT_EQ(&plat::clock(), &dev.fake_clock());
        // Nothing is scripted, so the whole timeout passes; code that uses the global clock must
        // see the same time.
        dev.wait_input(1500);
        EXPECT_EQ(plat::clock().now_ms(), dev.fake_clock().now_ms());
    }
    EXPECT_EQ(&plat::clock(), before);
}

TEST(MemoryDevice, WritesAndReadsAreClippedToTheRow)
{
    MemoryDevice dev({10, 3});
    const std::vector<Cell> abcde = {{u'A', 1}, {u'B', 2}, {u'C', 3}, {u'D', 4}, {u'E', 5}};
    // A, B and C land in columns 7 to 9; D and E fall off the right edge.
    dev.write_cells(7, 1, abcde);
    // A and B fall off the left edge, so column 0 gets C.
    dev.write_cells(-2, 0, abcde);
    // Row 3 is one past the last and row -1 is before the first; both writes change nothing.
    dev.write_cells(0, 3, abcde);
    dev.write_cells(0, -1, abcde);
    EXPECT_EQ(dev.text(), (std::vector<std::string>{"CDE", "       ABC", ""}));
    EXPECT_EQ(dev.attr_at(9, 1), 3);
    EXPECT_EQ(dev.attr_at(0, 2), 0x07);

    // Filled with a marker so that cells past the edge can be seen to stay untouched: only columns
    // 8 and 9 exist, so the last two keep '?'.
    std::vector<Cell> read(4, Cell{u'?', 0});
    dev.read_cells(8, 1, read);
    EXPECT_EQ(read, (std::vector<Cell>{{u'B', 2}, {u'C', 3}, {u'?', 0}, {u'?', 0}}));
    // Bulk reads and writes clip, whereas the single-cell and single-row snapshots throw outside
    // the buffer.
    EXPECT_THROW(dev.attr_at(10, 0), std::out_of_range);
    EXPECT_THROW(dev.row_text(3), std::out_of_range);
}

TEST(MemoryDevice, TextTrimsTrailingBlanksOnly)
{
    struct Case {
        std::u16string cells;
        std::string text;
    };
    // Strings holding NUL are built with an explicit length, because the literal would otherwise
    // end there. A leading NUL is kept as a space, and half a surrogate pair reads as U+FFFD.
    const Case cases[] = {
        {u"a  b   ", "a  b"},
        {u"   ", ""},
        {std::u16string(u"x\0\0", 3), "x"},
        {std::u16string(u"\0y", 2), " y"},
        {u"\u2554\u2550 ", "╔═"},
        {u"\xD83D\xDE00!", "\U0001F600!"},
        {u"\xD83D ", "\uFFFD"},
    };
    for (const auto& c : cases) {
        MemoryDevice dev({8, 2});
        std::vector<Cell> cells;
        for (char16_t ch : c.cells)
            cells.push_back({ch, 0x07});
        // Written to row 1 so that text() must also report the untouched row 0 as empty.
        dev.write_cells(0, 1, cells);
        EXPECT_EQ(dev.row_text(1), c.text);
        EXPECT_EQ(dev.text(), (std::vector<std::string>{"", c.text}));
    }
    MemoryDevice dev({8, 2});
    // One cell with its own attribute; the other fifteen must keep the default 7.
    dev.write_cells(0, 0, std::vector<Cell>{{u'q', 0x1E}});
    EXPECT_EQ(dev.attrs(), (std::vector<std::vector<std::uint16_t>>{
                               {0x1E, 7, 7, 7, 7, 7, 7, 7}, {7, 7, 7, 7, 7, 7, 7, 7}}));
}

TEST(MemoryDevice, BufferAndWindowFollowTheConsoleRules)
{
    MemoryDevice dev;
    EXPECT_EQ(dev.buffer_size(), (Size{80, 25}));
    EXPECT_EQ(dev.window(), (Rect{0, 0, 79, 24}));
    EXPECT_EQ(dev.largest_window(), (Size{80, 25}));

    struct Step {
        const char* what;
        std::function<bool(MemoryDevice&)> act;
        bool accepted;
        Size buffer;
        Rect window;
    };
    // Window edges are inclusive, so a right edge of 89 needs 90 columns: a buffer of 89 is
    // refused and one of 90 accepted. Each step starts from the state the one before it left, and
    // a refused step must list the previous buffer and window unchanged.
    const Step steps[] = {
        {"buffer below the window", [](MemoryDevice& d) { return d.set_buffer_size({80, 24}); },
         false, {80, 25}, {0, 0, 79, 24}},
        {"buffer grows", [](MemoryDevice& d) { return d.set_buffer_size({100, 50}); }, true,
         {100, 50}, {0, 0, 79, 24}},
        {"window above the largest",
         [](MemoryDevice& d) { return d.set_window({0, 0, 99, 49}); }, false, {100, 50},
         {0, 0, 79, 24}},
        {"window moves", [](MemoryDevice& d) { return d.set_window({10, 10, 89, 34}); }, true,
         {100, 50}, {10, 10, 89, 34}},
        {"buffer cuts the moved window",
         [](MemoryDevice& d) { return d.set_buffer_size({89, 35}); }, false, {100, 50},
         {10, 10, 89, 34}},
        {"buffer shrinks to the window",
         [](MemoryDevice& d) { return d.set_buffer_size({90, 35}); }, true, {90, 35},
         {10, 10, 89, 34}},
        {"window leaves the buffer",
         [](MemoryDevice& d) { return d.set_window({11, 10, 90, 34}); }, false, {90, 35},
         {10, 10, 89, 34}},
        {"window at a negative position",
         [](MemoryDevice& d) { return d.set_window({-1, 0, 50, 10}); }, false, {90, 35},
         {10, 10, 89, 34}},
        {"empty window", [](MemoryDevice& d) { return d.set_window({5, 5, 4, 10}); }, false,
         {90, 35}, {10, 10, 89, 34}},
        {"larger window allowed",
         [](MemoryDevice& d) {
             // The limit has to be raised first, since a window of 90 by 35 exceeds the initial 80
             // by 25.
             d.set_largest_window({120, 40});
             return d.set_window({0, 0, 89, 34});
         },
         true, {90, 35}, {0, 0, 89, 34}},
        {"window shrinks", [](MemoryDevice& d) { return d.set_window({0, 0, 39, 9}); }, true,
         {90, 35}, {0, 0, 39, 9}},
        {"buffer shrinks below its old size",
         [](MemoryDevice& d) { return d.set_buffer_size({40, 10}); }, true, {40, 10},
         {0, 0, 39, 9}},
    };
    // A marked cell in the corner that no step cuts off, and below it the cursor in the corner
    // that the last step removes.
    dev.write_cells(0, 0, std::vector<Cell>{{u'k', 0x70}});
    dev.set_cursor_position(79, 24);
    for (const auto& s : steps) {
        EXPECT_EQ(s.act(dev), s.accepted) << s.what;
        EXPECT_EQ(dev.buffer_size(), s.buffer) << s.what;
        EXPECT_EQ(dev.window(), s.window) << s.what;
    }
    // Cells and cursor survive the changes, the cursor pulled inside the smaller buffer.
    EXPECT_EQ(dev.cell_at(0, 0), (Cell{u'k', 0x70}));
    // The last cell of the shrunken buffer was never written, so it still equals a default cell.
    EXPECT_EQ(dev.cell_at(39, 9), Cell{});
    EXPECT_EQ(dev.cursor().col, 39);
    EXPECT_EQ(dev.cursor().row, 9);
}

TEST(MemoryDevice, KeepsCursorCodePageTitleModeAndBeeps)
{
    MemoryDevice dev;
    EXPECT_EQ(dev.cursor(), CursorState{});
    dev.set_cursor_position(12, 3);
    dev.set_cursor_position(80, 3);  // outside: refused
    // Sizes above 100 are brought down to 100.
    dev.set_cursor_shape(150, false);
    EXPECT_EQ(dev.cursor(), (CursorState{12, 3, 100, false}));

    EXPECT_EQ(dev.output_code_page(), 850);
    EXPECT_TRUE(dev.set_output_code_page(437));
    // A refused code page leaves the previous one in force.
    EXPECT_FALSE(dev.set_output_code_page(65001));
    EXPECT_EQ(dev.output_code_page(), 437);

    dev.set_title(u"Index \u2013 \xD83D\xDE00");
    // The title is held as UTF-16, so the surrogate pair must be joined into one character on the
    // way out.
    EXPECT_EQ(dev.title(), "Index – \U0001F600");
    dev.set_input_mode(INPUT_WINDOW | INPUT_MOUSE);
    EXPECT_EQ(dev.input_mode(), INPUT_WINDOW | INPUT_MOUSE);
    dev.beep();
    dev.beep();
    EXPECT_EQ(dev.beeps(), 2);
    EXPECT_TRUE(dev.lock_states_known());
    dev.set_lock_states_known(false);
    EXPECT_FALSE(dev.lock_states_known());

    // Built by hand to show that resize() makes the same record and that record() queues one as
    // given.
    InputRecord resize;
    resize.kind = InputRecord::Kind::resize;
    resize.resize = {100, 30};
    dev.resize(100, 30).record(resize);
    EXPECT_EQ(drain(dev), (std::vector<InputRecord>{resize, resize}));
}

}  // namespace
}  // namespace veldor::plat::con

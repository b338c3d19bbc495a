/*
 * Checks the console script parser and the device that feeds a program from a script. The parser
 * tests hand text straight to parse_script and compare keys, lines, error messages and record
 * counts. The device tests write a script into a temporary folder, build a ScriptDevice on it, and
 * read its input as a program would, watching the clock, the dump, the overdraw file and the
 * position file. A device writes its last screen and position when it is destroyed, so tests that
 * look at either afterwards close the device in an inner block. The clock and the environment
 * belong to the whole process: times are compared as differences, and variables are set and unset
 * around their use.
 */
#include "platform/console_script.h"

#include "platform/console_open.h"
#include "platform/key_layout.h"

#include "key_states.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace veldor::plat::con {
namespace {

using testing::TempFolder;

using testing::ALT;
using testing::CTRL;
using testing::SHIFT;

TEST(ParseScript, KeyNames)
{
    struct Case {
        std::string token;
        ScriptKey key;
    };
    // A lone character keeps its case as Shift, so "A" carries SHIFT and "a" does not, while after
    // a prefix a letter just names its key: "Ctrl+Q" and "ctrl+q" are equal. "+" and "*" must work
    // as keys although they also separate prefixes and counts: in "Ctrl++" the second plus is the
    // key, and a bare "*" is Shift+8, not a repeat count.
    const Case cases[] = {
        {"F1", {VK_F1, 0, 1}},
        {"f24", {VK_F24, 0, 1}},
        {"Ctrl+Q", {'Q', CTRL, 1}},
        {"ctrl+q", {'Q', CTRL, 1}},
        {"Alt+E", {'E', ALT, 1}},
        {"Shift+F3", {VK_F3, SHIFT, 1}},
        {"Ctrl+Shift+Left", {VK_LEFT, CTRL | SHIFT, 1}},
        {"Ctrl+Alt+Del", {VK_DELETE, CTRL | ALT, 1}},
        {"Down*5", {VK_DOWN, 0, 5}},
        {"Enter", {VK_RETURN, 0, 1}},
        {"esc", {VK_ESCAPE, 0, 1}},
        {"PgDn", {VK_NEXT, 0, 1}},
        {"Num5", {VK_NUMPAD5, 0, 1}},
        {"NumMul", {VK_MULTIPLY, 0, 1}},
        {"a", {'A', 0, 1}},
        {"A", {'A', SHIFT, 1}},
        {"~", {VK_OEM_3, SHIFT, 1}},
        {"*", {'8', SHIFT, 1}},
        {"+", {VK_OEM_PLUS, SHIFT, 1}},
        {"Ctrl++", {VK_OEM_PLUS, CTRL | SHIFT, 1}},
        {"Ctrl+^", {'6', CTRL | SHIFT, 1}},
        {"Ctrl+,", {VK_OEM_COMMA, CTRL, 1}},
        {"Alt+Shift+b", {'B', ALT | SHIFT, 1}},
    };
    for (const Case& c : cases) {
        const Script s = parse_script(c.token);
        // Fatal checks, because the lines below index the first element.
        ASSERT_EQ(s.lines.size(), 1u) << c.token;
        ASSERT_EQ(s.lines[0].keys.size(), 1u) << c.token;
        EXPECT_EQ(s.lines[0].keys[0], c.key) << c.token;
    }
}

TEST(ParseScript, LinesOfEveryKind)
{
    // The doubled blank and the \r\n in the key line must neither add a key nor end up in the name
    // "Enter". After "type" one blank separates and the rest is text, so the second blank and the
    // trailing one are kept.
    const Script s = parse_script(
        "# a comment\n"
        "size 100 30\n"
        "\n"
        "F1 Ctrl+Q  Enter\r\n"
        "type  two  blanks \n"
        "click 10 5\n"
        "double-click 0 0\n"
        "right-click 3 4\n"
        "paste \"a\\\"b\\\\c\\nd\"\n"
        "resize 120 40\n"
        "wait 1500\n"
        "locks caps num\n"
        "snapshot after the menu\n"
        "snapshot\n"
        "hangup\n");
    ASSERT_EQ(s.size, (Size{100, 30}));
    using K = ScriptLine::Kind;
    // Of the 15 lines in the file, the comment, the blank line and the size line make no entry;
    // the size is kept apart in Script::size. That leaves 12.
    ASSERT_EQ(s.lines.size(), 12u);
    EXPECT_EQ(s.lines[0].kind, K::keys);
    // Numbers count every line of the file, so the key line is 4 although it is the first entry;
    // error messages depend on this.
    EXPECT_EQ(s.lines[0].number, 4);
    EXPECT_EQ(s.lines[0].keys.size(), 3u);
    EXPECT_EQ(s.lines[1].kind, K::text);
    EXPECT_EQ(s.lines[1].text, " two  blanks ");
    EXPECT_EQ(s.lines[2].kind, K::click);
    EXPECT_EQ(std::pair(s.lines[2].x, s.lines[2].y), std::pair(10, 5));
    EXPECT_EQ(s.lines[3].kind, K::double_click);
    EXPECT_EQ(s.lines[4].kind, K::right_click);
    EXPECT_EQ(s.lines[5].kind, K::paste);
    // In the script itself the text reads a\"b\\c\nd, with three escapes; they become a quote, one
    // backslash and a line feed.
    EXPECT_EQ(s.lines[5].text, "a\"b\\c\nd");
    EXPECT_EQ(s.lines[6].kind, K::resize);
    EXPECT_EQ(std::pair(s.lines[6].x, s.lines[6].y), std::pair(120, 40));
    EXPECT_EQ(s.lines[7].kind, K::wait);
    EXPECT_EQ(s.lines[7].x, 1500);
    EXPECT_EQ(s.lines[8].kind, K::locks);
    EXPECT_TRUE(s.lines[8].caps && s.lines[8].num && !s.lines[8].scroll);
    EXPECT_EQ(s.lines[9].kind, K::snapshot);
    EXPECT_EQ(s.lines[9].text, "after the menu");
    EXPECT_EQ(s.lines[10].text, "");
    EXPECT_EQ(s.lines[11].kind, K::hangup);
}

TEST(ParseScript, RefusesWhatItCannotRead)
{
    struct Case {
        std::string script;
        std::string message;
    };
    const Case cases[] = {
        {"F1\nCtrl+Foo\n", "script line 2: unknown key \"Ctrl+Foo\""},
        {"Meta+a", "script line 1: unknown key \"Meta+a\""},
        {"F25", "script line 1: unknown key \"F25\""},
        {"Down*0", "script line 1: the count in \"Down*0\" must be a number from 1 to 5000"},
        {"Enter Ctrl+Down*x", "script line 1: the count in \"Ctrl+Down*x\" must be a number "
                              "from 1 to 5000"},
        {"Down*5001", "script line 1: the count in \"Down*5001\" must be a number from 1 to 5000"},
        {"Down*10000", "script line 1: the count in \"Down*10000\" must be a number from 1 to "
                       "5000"},
        {"Foo*3", "script line 1: unknown key \"Foo*3\""},
        {"Down*5000 Up", "script line 1: the line brings 10002 input records, more than 10000"},
        {"type " + std::string(5001, 'x'),
         "script line 1: the line brings 10002 input records, more than 10000"},
        {"type " + std::string(4999, 'x') + "\xf0\x9f\x98\x80",  // a pair of packets
         "script line 1: the line brings 10002 input records, more than 10000"},
        {"F1\ntype \xff", "script line 2: not UTF-8 text"},
        {"type caf\xc3", "script line 1: not UTF-8 text"},
        {"type \xed\xa0\x80", "script line 1: not UTF-8 text"},  // a lone surrogate
        {"paste \"\xc0\xaf\"", "script line 1: not UTF-8 text"},   // an overlong '/'
        {"snapshot \xfe", "script line 1: not UTF-8 text"},
        {"hangup now", "script line 1: \"hangup\" takes nothing after it"},
        {"click 1", "script line 1: \"click\" takes two numbers from 0 to 999"},
        {"click 0 1000", "script line 1: \"click\" takes two numbers from 0 to 999"},
        {"resize 0 30", "script line 1: \"resize\" takes two numbers from 1 to 1000"},
        {"resize 1001 30", "script line 1: \"resize\" takes two numbers from 1 to 1000"},
        {"size 32767 32767", "script line 1: \"size\" takes two numbers from 1 to 1000"},
        {"size 80 1001", "script line 1: \"size\" takes two numbers from 1 to 1000"},
        {"wait soon", "script line 1: \"wait\" takes milliseconds"},
        {"paste hi", "script line 1: \"paste\" needs one quoted text"},
        {"paste \"a\\q\"", "script line 1: \"paste\" needs one quoted text"},
        {"F1\nsize 80 25", "script line 2: \"size\" must come first"},
        {"\xff comment\nF1\nsize 80 25", "script line 1: not UTF-8 text"},
        {"locks cpas", "script line 1: unknown lock \"cpas\""},
        {"type", "script line 1: \"type\" needs text"},
    };
    for (const Case& c : cases) {
        try {
            parse_script(c.script);
            // Reached when the parser returned without throwing. An exception of another type is
            // not caught below and fails the test too.
            ADD_FAILURE() << "accepted: " << c.script;
        } catch (const ScriptError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// The bounds themselves are allowed, and a comment may hold any bytes.
TEST(ParseScript, TakesWhatIsWithinTheBounds)
{
    // Largest values that pass: 999 is the last cell of a 1000-wide console. "Down*4999 Up" is
    // 5000 keys, so 10000 records. The accented letter is two bytes in UTF-8 but one UTF-16 unit,
    // so 4999 + 1 keys also give exactly 10000; counting bytes would refuse the line.
    const Script s = parse_script("# caf\xe9 in Latin-1\n"
                                  "size 1000 1000\n"
                                  "click 999 999\n"
                                  "resize 1000 1000\n"
                                  "Down*4999 Up\n"
                                  "type " + std::string(4999, 'x') + "\xc3\xa9\n");
    EXPECT_EQ(s.size, (Size{1000, 1000}));
    ASSERT_EQ(s.lines.size(), 4u);
    // A repeat stays one ScriptKey with a count and is not expanded by the parser, so Down and Up
    // are two entries here.
    EXPECT_EQ(s.lines[2].keys[0].count, 4999);
    EXPECT_EQ(script_line_items(s.lines[2]), max_line_items);
    EXPECT_EQ(script_line_items(s.lines[3]), max_line_items);
}

// The bound is checked on the count the parser makes, so it must be what the device queues.
TEST(ParseScript, CountsWhatEachLineQueues)
{
    const std::string lines[] = {
        "F1 Ctrl+Q Down*7",
        "type a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\tB\x01",  // key, packets, a pair
        "click 3 4",
        "right-click 3 4",
        "double-click 3 4",
        "paste \"two\\nlines\"",
        "resize 90 28",
        "wait 20",
        "wait 0",
        "locks caps",
        "snapshot here",
    };
    for (const std::string& text : lines) {
        const Script s = parse_script(text);
        ASSERT_EQ(s.lines.size(), 1u) << text;
        // A new device for each line, so that script_items() holds this line's items alone.
        MemoryDevice device;
        // Must come before the line is queued: script_line_items gives the upper bound, which a
        // resize line reaches only if the device already asks for resize records.
        device.set_input_mode(INPUT_WINDOW);  // as the programs' modes: resizes bring a record
        queue_script_line(device, s.lines[0]);
        EXPECT_EQ(script_line_items(s.lines[0]), device.script_items()) << text;
    }
}

// Gives each test its own fixture object, and so its own folder for the script, the dump and the
// position file. Several devices within one test share these files, which is how the chain tests
// pass the position on.
class ScriptDeviceTest : public ::testing::Test {
protected:
    // With owner false the device acts as a later program of a chain and starts from the position
    // file instead of the first line. The values follow the order of the members in
    // ScriptDevice::Options; the empty last one means no overdraw file.
    ScriptDevice::Options options(bool owner = true)
    {
        return {folder / "keys.txt", folder / "dump.txt", owner, "prog", ""};
    }
    // Call this before building a device, since the constructor reads the file.
    void script(const std::string& text) { folder.write("keys.txt", text); }

    TempFolder folder;
};

// Returns the next n key presses, dropping releases, mouse and resize records on the way. It stops
// right at the nth press, so that key's release is still queued; callers that need what comes
// after it take the release with one more read_input(). If the script runs out first, the
// exception goes through to the caller.
std::vector<std::uint16_t> key_downs(Device& d, int n)
{
    std::vector<std::uint16_t> out;
    while (static_cast<int>(out.size()) < n) {
        const InputRecord r = d.read_input();
        if (r.kind == InputRecord::Kind::key && r.key.down)
            out.push_back(r.key.vk);
    }
    return out;
}

TEST_F(ScriptDeviceTest, DeliversTheScriptInOrder)
{
    script("size 90 28\n"
           "F1 Ctrl+Q\n"
           "type hi\n"
           "click 4 2\n"
           "paste \"caf\xc3\xa9\"\n"
           "resize 100 30\n");
    ScriptDevice dev(options());
    // Set before the reads below, because the script's resize line brings a record only to a
    // program whose mode asks for it.
    dev.set_input_mode(INPUT_WINDOW);
    EXPECT_EQ(dev.buffer_size(), (Size{90, 28}));
    EXPECT_EQ(key_downs(dev, 4), (std::vector<std::uint16_t>{VK_F1, 'Q', 'H', 'I'}));
    InputRecord r = dev.read_input();  // the release of I
    r = dev.read_input();
    ASSERT_EQ(r.kind, InputRecord::Kind::mouse);
    EXPECT_EQ(std::pair(r.mouse.col, r.mouse.row), std::pair(4, 2));
    dev.read_input();
    r = dev.read_input();
    EXPECT_EQ(r.key.vk, 'V');
    // The key record tells only that a paste was made; the text is fetched separately and comes
    // back as UTF-8.
    EXPECT_EQ(dev.take_paste(), "caf\xc3\xa9");
    r = dev.read_input();
    ASSERT_EQ(r.kind, InputRecord::Kind::resize);
    EXPECT_EQ(r.resize, (Size{100, 30}));
    EXPECT_THROW(dev.read_input(), ScriptExhausted);
}

// Text drawn over text of the same screen goes to the overdraw file once the program waits for
// a key, named by the program and the script line it had read.
TEST_F(ScriptDeviceTest, TellsOfTextDrawnOverTextInTheOverdrawFile)
{
    script("F1\n\nF2\n");
    ScriptDevice::Options o = options();
    o.overdraws = folder / "overdraws.txt";
    ScriptDevice dev(o);
    // The 12 characters fill columns 0 to 11, so the text drawn next at column 11 covers just the
    // final "s".
    dev.write_bytes(0, 3, "A - Size Yes", 0x07);
    dev.write_bytes(11, 3, "B - Font", 0x07);
    EXPECT_EQ(key_downs(dev, 1), std::vector<std::uint16_t>{VK_F1});
    dev.write_bytes(0, 3, "Menu", 0x07);  // a menu opened over the screen shown
    EXPECT_EQ(key_downs(dev, 1), std::vector<std::uint16_t>{VK_F2});
    // One line is expected: "Menu" also covers text, but of a screen already shown when F1 was
    // read. The place reads "start" because no script line had been read when the overlap was
    // drawn.
    EXPECT_EQ(folder.read("overdraws.txt"),
              "prog, start: row 3 col 11: \"s\" covered in \"A - Size YeB - Font\"\n");
}

TEST_F(ScriptDeviceTest, PausesRunOnTheFakeClockAndTheEndIsBounded)
{
    script("F1\nwait 500\nF2\n");
    ScriptDevice dev(options());
    Clock& clock = plat::clock();
    EXPECT_EQ(key_downs(dev, 1), std::vector<std::uint16_t>{VK_F1});
    // Takes F1's release, so that the pause is next in the queue when the time is noted.
    dev.read_input();
    const std::int64_t start = clock.now_ms();
    // The wait allows 1000 ms but ends after 500, when the pause is over and F2 is there.
    EXPECT_TRUE(dev.wait_input(1000));  // the pause and the key after it arrive in one wait
    EXPECT_EQ(clock.now_ms() - start, 500);
    EXPECT_EQ(key_downs(dev, 1), std::vector<std::uint16_t>{VK_F2});
    dev.read_input();
    // Timed waits after the last line pass on the clock, up to a bound.
    int waits = 0;
    // The loop has no exit of its own; the exception ends it.
    EXPECT_THROW(
        for (;;) {
            EXPECT_FALSE(dev.wait_input(1000));
            ++waits;
        },
        ScriptExhausted);
    // 60000 / 1000 = 60 waits return false, and the 61st throws before it is counted.
    EXPECT_EQ(waits, ScriptDevice::idle_after_end_ms / 1000);
    // A wait without a limit could never end once the script is used up, so it throws at once.
    EXPECT_THROW(dev.wait_input(-1), ScriptExhausted);
}

// Once the keys before it are taken, pauses included, the hangup line ends the input as a
// terminal's hang-up does; what follows it is for the next program.
TEST_F(ScriptDeviceTest, AHangUpEndsTheInputLikeATerminals)
{
    const struct {
        const char* script;
        // Zero-based index of the line after the hangup: with F1 as 0 and hangup as 1, F2 is 2;
        // the pause in the second script moves it to 3.
        std::size_t next_line;
    } cases[] = {
        {"F1\nhangup\nF2\n", 2},
        {"F1\nwait 100\nhangup\nF2\n", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        script(c.script);
        ScriptDevice dev(options());
        EXPECT_EQ(key_downs(dev, 1), std::vector<std::uint16_t>{VK_F1});
        dev.read_input();
        // Taking F1 and its release does not reach the hangup line; the next request for input
        // does, after letting any pause before it pass.
        EXPECT_FALSE(dev.ended());
        EXPECT_THROW(dev.read_input(), TerminalGone);
        EXPECT_TRUE(dev.ended());
        EXPECT_EQ(dev.peek_input(), std::nullopt);
        // A wait of 0 ms is just a look, so it reports nothing instead of throwing; a wait with a
        // duration throws.
        EXPECT_FALSE(dev.wait_input(0));
        EXPECT_THROW(dev.wait_input(10), TerminalGone);
        // The hangup line counts as read. Otherwise the next program of the chain would start on
        // it and hang up as well.
        EXPECT_EQ(dev.position(), (std::pair<std::size_t, std::size_t>{c.next_line, 0}));
    }
}

TEST_F(ScriptDeviceTest, SnapshotsAndTheLastScreenGoToTheDump)
{
    script("type a\nsnapshot first\nF1\nsnapshot\n");
    {
        ScriptDevice dev(options());
        dev.write_bytes(0, 0, "before", 0x07);
        EXPECT_EQ(key_downs(dev, 1), std::vector<std::uint16_t>{'A'});
        dev.read_input();
        // Drawn after the key was taken but before more input is asked for, so the first snapshot
        // must show this text and not "before".
        dev.write_bytes(0, 0, "after a", 0x07);
        EXPECT_EQ(folder.read("dump.txt"), "");  // not yet: the program is still at work
        EXPECT_EQ(key_downs(dev, 1), std::vector<std::uint16_t>{VK_F1});
        dev.read_input();
        dev.write_bytes(0, 1, "after F1", 0x07);
        // This one read takes the second snapshot and then finds the script at its end.
        EXPECT_THROW(dev.read_input(), ScriptExhausted);
    }
    const std::string dump = folder.read("dump.txt");
    // Each screen has 25 rows, written without trailing blanks and ended by a line feed: one row
    // of text leaves 24 empty rows, two leave 23. The exit screen comes from the device's
    // destructor at the end of the block.
    std::string expected = "=== prog snapshot first ===\nafter a\n" + std::string(24, '\n') +
                           "=== prog snapshot ===\nafter a\nafter F1\n" +
                           std::string(23, '\n') + "=== prog exit ===\nafter a\nafter F1\n" +
                           std::string(23, '\n');
    EXPECT_EQ(dump, expected);
}

// A pause, then a snapshot, then the keys that answer what follows, work before every kind of
// read a program makes: the pause passes, the screen is taken as the program shows it when it
// asks for more, and the key arrives, with the clock moved by the pause alone.
TEST_F(ScriptDeviceTest, APauseASnapshotAndAKeyAnswerEveryKindOfRead)
{
    struct Case {
        const char* what;
        std::function<InputRecord(ScriptDevice&)> read;
        const char* shown;  // row 0 at the snapshot
    };
    const Case cases[] = {
        {"blocking read", [](ScriptDevice& d) { return d.read_input(); }, "asking"},
        {"blocking wait",
         [](ScriptDevice& d) {
             EXPECT_TRUE(d.wait_input(-1));
             return d.read_input();
         },
         "asking"},
        // As a prompt that looks for a key and then waits for it a long time.
        {"polled",
         [](ScriptDevice& d) {
             // Looking does not let the pause pass, so the key behind it stays hidden; the long
             // wait then returns after the 100 ms of the pause.
             EXPECT_EQ(d.peek_input(), std::nullopt);
             EXPECT_TRUE(d.wait_input(60'000));
             return d.read_input();
         },
         "asking"},
        // As the output's check between entries: the key waits behind the pause, so the
        // check finds none, and the prompt after the output reads it.
        {"interrupt check",
         [](ScriptDevice& d) {
             EXPECT_EQ(d.peek_input(), std::nullopt);
             // The snapshot is not taken by the look above but by the read below, so it must show
             // this text and not "asking".
             d.write_bytes(0, 0, "output done", 0x07);
             return d.read_input();
         },
         "output done"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script("F1\nwait 100\nsnapshot shown\nEnter\n");
        // Dumps are appended to, and all cases share one folder; without emptying the file the
        // starts_with check would see the first case's screen again.
        folder.write("dump.txt", "");
        {
            ScriptDevice dev(options());
            EXPECT_EQ(key_downs(dev, 1), std::vector<std::uint16_t>{VK_F1});
            dev.read_input();
            dev.write_bytes(0, 0, "asking", 0x07);
            const std::int64_t start = plat::clock().now_ms();
            InputRecord r;
            EXPECT_NO_THROW(r = c.read(dev));
            EXPECT_EQ(plat::clock().now_ms() - start, 100);
            EXPECT_EQ(r.kind, InputRecord::Kind::key);
            EXPECT_EQ(r.key.vk, VK_RETURN);
            EXPECT_TRUE(r.key.down);
            // Drawn after the snapshot, so it may appear only in the exit screen, which
            // starts_with leaves out of the comparison.
            dev.write_bytes(0, 0, "answered", 0x07);
        }
        const std::string dump = folder.read("dump.txt");
        EXPECT_TRUE(dump.starts_with("=== prog snapshot shown ===\n" + std::string(c.shown) +
                                     "\n"))
            << dump;
    }
}

// A snapshot after the last pause is still taken when the program asks for more.
TEST_F(ScriptDeviceTest, ASnapshotAfterTheLastPauseIsTakenBeforeTheEnd)
{
    script("wait 100\nsnapshot last\n");
    {
        ScriptDevice dev(options());
        dev.write_bytes(0, 0, "asking", 0x07);
        // A single read lets the pause pass, takes the snapshot and only then reports the end.
        EXPECT_THROW(dev.read_input(), ScriptExhausted);
    }
    EXPECT_TRUE(folder.read("dump.txt").starts_with("=== prog snapshot last ===\nasking\n"))
        << folder.read("dump.txt");
}

// A resize in the middle of a run comes as a terminal's does, once what came before it has
// been taken: the largest window follows (never below 80 x 25), the buffer keeps its size, and
// a program whose input mode asks for resizes gets the record.
TEST_F(ScriptDeviceTest, AResizeInTheMiddleOfARunComesAsATerminalsDoes)
{
    struct Case {
        const char* what;
        std::uint32_t mode;
        Size to;
        Size largest;
        bool record;
    };
    // In the second case the record carries the 60 x 20 the script asked for, while the largest
    // window is raised to 80 x 25. In the third the window grows although no record is sent, so a
    // program that did not ask can still find the new size by looking.
    const Case cases[] = {
        {"larger", INPUT_WINDOW | INPUT_MOUSE, {100, 30}, {100, 30}, true},
        {"below the classic size", INPUT_WINDOW, {60, 20}, {80, 25}, true},
        {"resizes not asked for", INPUT_MOUSE, {100, 30}, {100, 30}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script("F1\nwait 100\nresize " + std::to_string(c.to.cols) + " " +
               std::to_string(c.to.rows) + "\nEnter\n");
        ScriptDevice dev(options());
        dev.set_input_mode(c.mode);
        EXPECT_EQ(key_downs(dev, 1), std::vector<std::uint16_t>{VK_F1});
        dev.read_input();
        // F1 is fully taken, yet the resize still waits behind the pause, so the size is the
        // default one.
        EXPECT_EQ(dev.largest_window(), (Size{80, 25}));  // the pause comes first
        const std::int64_t start = plat::clock().now_ms();
        if (c.record) {
            const InputRecord r = dev.read_input();
            ASSERT_EQ(r.kind, InputRecord::Kind::resize);
            EXPECT_EQ(r.resize, c.to);
        }
        // Without a resize record this read is what lets the pause pass, so the clock has moved by
        // 100 ms in all three cases.
        EXPECT_EQ(key_downs(dev, 1), std::vector<std::uint16_t>{VK_RETURN});
        EXPECT_EQ(plat::clock().now_ms() - start, 100);
        EXPECT_EQ(dev.largest_window(), c.largest);
        EXPECT_EQ(dev.buffer_size(), (Size{80, 25}));
    }
}

TEST_F(ScriptDeviceTest, AChainGoesOnWhereTheLastProgramStopped)
{
    script("locks num\nF1\ntype abc\nF2\nF3\n");
    {
        ScriptDevice first(options(true));
        EXPECT_EQ(key_downs(first, 2), (std::vector<std::uint16_t>{VK_F1, 'A'}));
        first.read_input();  // a's release
        first.read_input();  // b's press: the next program starts at b's release
        EXPECT_EQ(first.position(), (std::pair<std::size_t, std::size_t>{2, 3}));
    }
    EXPECT_EQ(folder.read("keys.txt.pos"), "2 3\n");
    {
        ScriptDevice second(options(false));
        InputRecord r = second.read_input();
        EXPECT_EQ(r.key.vk, 'B');
        EXPECT_FALSE(r.key.down);
        // The locks line lies before the position where this program starts, so its effect must be
        // restored when the device goes there.
        EXPECT_EQ(r.key.state & STATE_NUM_LOCK, STATE_NUM_LOCK);  // the locks line still holds
        EXPECT_EQ(key_downs(second, 2), (std::vector<std::uint16_t>{'C', VK_F2}));
    }
    {
        // The program that starts a chain starts at the beginning, whatever was left behind.
        ScriptDevice again(options(true));
        // The second program left its own position in the file; an owner ignores it.
        EXPECT_EQ(key_downs(again, 1), std::vector<std::uint16_t>{VK_F1});
    }
}

TEST_F(ScriptDeviceTest, ChildrenTakeTheirShareInTheMiddle)
{
    script("F1\nF2\nF3\nF4\n");
    // Starts from an unset variable, so that the checks below can tell both that before_child sets
    // it and that after_child puts the old state back.
    unsetenv("VELDOR_CONSOLE_NESTED");
    ScriptDevice parent(options());
    EXPECT_EQ(key_downs(parent, 1), std::vector<std::uint16_t>{VK_F1});
    // Saves the parent's position for the child to start from. The child's destructor then saves
    // its own, so the child must be gone before after_child picks the position up.
    parent.before_child();
    EXPECT_STREQ(std::getenv("VELDOR_CONSOLE_NESTED"), "1");
    {
        ScriptDevice child(options(false));
        EXPECT_FALSE(child.read_input().key.down);  // F1's release was not taken
        EXPECT_EQ(key_downs(child, 2), (std::vector<std::uint16_t>{VK_F2, VK_F3}));
    }
    parent.after_child();
    EXPECT_EQ(std::getenv("VELDOR_CONSOLE_NESTED"), nullptr);
    EXPECT_FALSE(parent.read_input().key.down);  // F3's release
    // F2 and F3 went to the child, and the parent must not deliver them again even if it had
    // queued them itself.
    EXPECT_EQ(key_downs(parent, 1), std::vector<std::uint16_t>{VK_F4});
}

TEST_F(ScriptDeviceTest, ConsoleMainEndsCleanlyWhenTheScriptRunsOut)
{
    script("F1\n");
    // The console is chosen through the environment here, as for a real program. With
    // VELDOR_CONSOLE_NESTED unset, each run below owns its chain and begins at F1.
    setenv("VELDOR_CONSOLE", ("script:" + folder / "keys.txt").c_str(), 1);
    setenv("VELDOR_SCREEN_DUMP", (folder / "dump.txt").c_str(), 1);
    unsetenv("VELDOR_CONSOLE_NESTED");
    struct Case {
        std::function<int()> body;
        int result;
    };
    const Case cases[] = {
        {[] { return 7; }, 7},
        {[] {
             device().write_bytes(0, 0, "reading", 0x07);
             for (;;)
                 device().read_input();
             return 0;
         },
         1},  // a failure, whatever the program gives for a terminal that went away
    };
    for (const Case& c : cases) {
        // The 3 is the result meant for a terminal that went away; the case that runs out of
        // script must give 1 instead.
        EXPECT_EQ(console_main(c.body, 3), c.result);
        EXPECT_EQ(installed_device(), nullptr);
    }
    // Searched for and not compared whole, since the first run appended its own exit screen to the
    // same file.
    EXPECT_NE(folder.read("dump.txt").find("exit ===\nreading\n"), std::string::npos);

    // Other exceptions pass on, with the console put away first.
    EXPECT_THROW(console_main([]() -> int { throw std::logic_error("bug"); }), std::logic_error);
    EXPECT_EQ(installed_device(), nullptr);

    setenv("VELDOR_CONSOLE", ("script:" + folder / "missing.txt").c_str(), 1);
    // The body would return 0, so the 1 shows that the console failed to open.
    EXPECT_EQ(console_main([] { return 0; }), 1);
    // The variables outlive the test, and a later one in the same process would otherwise open
    // this folder's script.
    unsetenv("VELDOR_CONSOLE");
    unsetenv("VELDOR_SCREEN_DUMP");
}

// Each console that cannot be opened says why, naming the setting or the file.
TEST_F(ScriptDeviceTest, OpeningAConsoleSaysWhatIsWrong)
{
    script("F1\ntype \xff\n");
    const std::string missing = folder / "missing.txt";
    struct Case {
        std::string console;
        std::string message;
    };
    // The "script:" prefix is case-sensitive, unlike the key names inside a script, so "Script:"
    // is refused before any file is looked at. In the last case the parser's own message comes
    // through unchanged.
    const Case cases[] = {
        {"script:", "VELDOR_CONSOLE=script: is missing the script file's name"},
        {"tty", "VELDOR_CONSOLE=\"tty\" is not script:<file> (unset it to use the terminal)"},
        {"Script:" + missing, "VELDOR_CONSOLE=\"Script:" + missing +
                                  "\" is not script:<file> (unset it to use the terminal)"},
        {"script:" + missing, "cannot read the console script \"" + missing + "\""},
        {"script:" + folder / "keys.txt", "script line 2: not UTF-8 text"},
    };
    unsetenv("VELDOR_CONSOLE_NESTED");
    for (const Case& c : cases) {
        setenv("VELDOR_CONSOLE", c.console.c_str(), 1);
        try {
            open_console();
            ADD_FAILURE() << "opened: " << c.console;
        } catch (const std::runtime_error& e) {
            // ScriptError derives from std::runtime_error, so one handler covers bad settings,
            // unreadable files and bad script lines.
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    unsetenv("VELDOR_CONSOLE");
}

}  // namespace
}  // namespace veldor::plat::con

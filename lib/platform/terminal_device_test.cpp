/*
 * Plays the terminal at the master end of a pseudo-terminal while a TerminalDevice works on the
 * slave end. What the device sends is collected by drain(), then compared as raw bytes or fed to
 * Screen, which keeps the picture those bytes would leave; keys and answers go the other way
 * through type(). A test that looks at changes first flushes and drains the opening frame, so that
 * what follows holds the changes alone. Where the device waits for an answer, a second thread
 * plays the terminal. Further tests check the colour table, the settings read from the environment
 * and the refusal to start without a terminal.
 */
#include "platform/terminal_device.h"

#include "platform/code_pages.h"
#include "platform/key_layout.h"
#include "platform/process.h"
#include "pty_output.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace veldor::plat::con {
namespace {

using namespace std::chrono_literals;

// A terminal as far as these tests need one: it follows cursor moves and SGR, puts glyphs
// where the cursor is (no wrapping, as with autowrap off) and counts what it was sent.
struct Screen {
    int cols;
    int rows;
    // Row by row, so a cell is found at row * cols + col; pens uses the same index.
    std::vector<char32_t> glyphs;
    std::vector<std::string> pens;
    int col = 0;
    int row = 0;
    // The parameters of the last SGR sequence, word for word. A new sequence replaces them and
    // nothing is merged, so the tests can compare a cell's pen with the exact string they expect.
    std::string pen;
    // Counts glyphs sent, including ones that land on an old glyph or outside the screen. feed()
    // never resets it; a test that counts per step sets it to 0 itself.
    int written = 0;
    int beeps = 0;
    std::vector<std::string> titles;

    Screen(int c, int r) : cols(c), rows(r), glyphs(c * r, U' '), pens(c * r) {}

    // Takes one sequence or character off the front of s per round until nothing is left. It needs
    // whole sequences, which drain() provides by waiting for silence. It returns void because the
    // ASSERT macros return from the function they stand in.
    void feed(std::string_view s)
    {
        while (!s.empty()) {
            if (s.substr(0, 2) == "\x1b[") {
                std::size_t i = 2;
                // A CSI sequence ends at its first byte from 0x40 to 0x7E. Private markers such as
                // ? stay in params, so "\x1b[?25l" is passed over with final 'l' and changes
                // nothing here.
                while (i < s.size() && !(s[i] >= 0x40 && s[i] <= 0x7E))
                    ++i;
                const std::string params(s.substr(2, i - 2));
                const char final = s[i];
                if (final == 'H') {
                    // Positions arrive with the row first and count from 1: "\x1b[5;11H" gives row
                    // 4 and col 10. Both numbers must be there, as std::stoi throws on an empty
                    // field.
                    const auto semi = params.find(';');
                    row = std::stoi(params.substr(0, semi)) - 1;
                    col = std::stoi(params.substr(semi + 1)) - 1;
                } else if (final == 'm') {
                    pen = params;
                }
                s.remove_prefix(i + 1);
            } else if (s.substr(0, 2) == "\x1b]") {
                // An OSC string is taken to end at BEL, the ending the device's titles have.
                // Number 2 sets the title; others, such as 52 for the clipboard, are skipped.
                const std::size_t end = s.find('\x07');
                const std::string_view osc = s.substr(2, end - 2);
                if (osc.starts_with("2;"))
                    titles.emplace_back(osc.substr(2));
                s.remove_prefix(end + 1);
            } else if (s.substr(0, 2) == "\x1b=" || s.substr(0, 2) == "\x1b>") {
                s.remove_prefix(2);  // keypad modes
            } else if (s[0] == '\x07') {
                ++beeps;
                s.remove_prefix(1);
            } else {
                // This call is also what shortens s in this branch, so the loop moves on through
                // it.
                const std::optional<char32_t> ch = cp::take_utf8(s);
                ASSERT_TRUE(ch) << "invalid UTF-8 sent";
                ASSERT_GE(*ch, 0x20u) << "a control character was sent";
                if (col < cols && row < rows) {
                    glyphs[row * cols + col] = *ch;
                    pens[row * cols + col] = pen;
                }
                ++written;
                // The cursor stops in the last column: with 80 columns it stays at 79, and a
                // further glyph would replace the one there instead of starting a new row.
                if (col < cols - 1)
                    ++col;
            }
        }
    }

    char32_t at(int c, int r) const { return glyphs[r * cols + c]; }
    std::string pen_at(int c, int r) const { return pens[r * cols + c]; }
};

// Opens a pseudo-terminal of 80 by 25 for each test. The device under test gets the slave; the
// test reads and writes the master.
class PtyTest : public ::testing::Test {
protected:
    PtyTest()
    {
        winsize ws{};
        ws.ws_col = 80;
        ws.ws_row = 25;
        if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0)
            throw std::runtime_error("openpty failed");
        // Without this a read from the master would block as soon as the device has nothing more
        // to say.
        fcntl(master, F_SETFL, O_NONBLOCK);
        // Clears what a test run started inside tmux would inherit; it is not put back.
        unsetenv("TMUX");
    }
    ~PtyTest() override
    {
        // HangUpEndsTheProgram closes the master itself and sets it to -1, so that the descriptor
        // is not closed twice.
        if (master >= 0)
            close(master);
        close(slave);
    }

    // Settles what the device would otherwise find out by asking: with keys and synchronized set,
    // a test need not answer a probe. ProbeChoosesTheBestTier resets both. The short ESC delay of
    // 30 ms keeps the wait for a lone ESC brief.
    TerminalOptions options(KeyTier keys = KeyTier::legacy, bool owner = true)
    {
        TerminalOptions o;
        o.fd = slave;
        o.owner = owner;
        o.signals = false;
        o.keys = keys;
        o.synchronized = false;
        o.esc_delay_ms = 30;
        return o;
    }

    // Everything the device sent, once nothing more arrives for a little while.
    std::string drain()
    {
        // The loop ends after 50 ms without output, so a call lasts at least that long.
        // LongOutputIsSentWithoutWaitingForInput counts on this to let time pass.
        std::string out;
        while (testing::read_pty_output(master, out, 50)) {
        }
        return out;
    }

    // Bytes written to the master reach the device as if typed. A failed write returns from here
    // alone, and the test goes on with the failure recorded.
    void type(std::string_view bytes)
    {
        ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    termios slave_modes() const
    {
        termios t{};
        tcgetattr(slave, &t);
        return t;
    }

    // Makes one cell of each UTF-16 unit, so half a surrogate pair gets a cell of its own. The
    // cells are only handed to the device; a test that needs them on the wire at a known moment
    // calls flush().
    static void put(Device& d, int col, int row, std::u16string_view text, std::uint16_t attr)
    {
        std::vector<Cell> cells;
        for (char16_t c : text)
            cells.push_back({c, attr});
        d.write_cells(col, row, cells);
    }

    int master = -1;
    int slave = -1;
};

bool contains(const std::string& hay, std::string_view needle)
{
    return hay.find(needle) != std::string::npos;
}

TEST_F(PtyTest, TakesTheTerminalOverAndGivesItBack)
{
    struct Case {
        KeyTier tier;
        std::string on;
        std::string off;
    };
    const Case cases[] = {
        {KeyTier::win32, "\x1b[?9001h", "\x1b[?9001l"},
        {KeyTier::kitty, "\x1b[>29u", "\x1b[<u"},
        {KeyTier::modify, "\x1b[>4;2m", "\x1b[>4;0m"},
        {KeyTier::legacy, "", ""},
    };
    const termios before = slave_modes();
    // The slave has to start in line mode, or the comparison at the end could not tell restored
    // modes from modes that were never changed.
    ASSERT_TRUE(before.c_lflag & ICANON);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(key_tier_name(c.tier)));
        // Declared outside the block so that it outlives the device: the block's end runs the
        // destructor, and the drain after it catches what the device sends on leaving.
        std::string started;
        {
            TerminalDevice dev(options(c.tier));
            started = drain();
            const termios raw = slave_modes();
            // With these off, keys come byte by byte and unechoed, and Ctrl+C arrives as a byte
            // instead of a signal. Clearing IXON frees Ctrl+S and Ctrl+Q, and clearing ICRNL keeps
            // Enter apart from Ctrl+J.
            EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO | ISIG | IEXTEN));
            EXPECT_FALSE(raw.c_iflag & (IXON | ICRNL));
            EXPECT_EQ(dev.lock_states_known(), c.tier == KeyTier::win32);
        }
        const std::string ended = drain();
        // The failure message leaves out the leading ESC, so that it prints as text instead of
        // acting on the terminal that shows it.
        for (std::string_view s : {"\x1b[?1049h", "\x1b[?7l", "\x1b[?2004h", "\x1b="})
            EXPECT_TRUE(contains(started, s)) << s.substr(1);
        for (std::string_view s : {"\x1b[?1049l", "\x1b[?7h", "\x1b[?2004l", "\x1b[?25h", "\x1b>"})
            EXPECT_TRUE(contains(ended, s)) << s.substr(1);
        // Every string contains the empty one, so for the legacy tier these checks would say
        // nothing.
        if (!c.on.empty()) {
            EXPECT_TRUE(contains(started, c.on));
            EXPECT_TRUE(contains(ended, c.off));
        }
        const termios after = slave_modes();
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_EQ(after.c_iflag, before.c_iflag);
        EXPECT_EQ(after.c_oflag, before.c_oflag);
    }
}

TEST_F(PtyTest, NestedProgramLeavesScreenAndModesAlone)
{
    {
        TerminalDevice parent(options(KeyTier::kitty));
        drain();
        const termios raw = slave_modes();
        {
            // Shares the slave with the living parent, as a program started from another would.
            // With owner false it must neither switch screens nor touch the line modes.
            TerminalDevice child(options(KeyTier::kitty, false));
            const std::string started = drain();
            EXPECT_FALSE(contains(started, "\x1b[?1049h"));
            EXPECT_FALSE(contains(started, "\x1b[>29u"));  // sets the flags, pushes nothing
            EXPECT_TRUE(contains(started, "\x1b[=29;1u"));
            put(child, 0, 0, u"child", 0x07);
        }
        const std::string ended = drain();
        EXPECT_TRUE(contains(ended, "child"));  // what it drew is sent at its exit
        EXPECT_FALSE(contains(ended, "\x1b[?1049l"));
        // A pop here would take off the entry the parent pushed and leave the parent without its
        // key flags.
        EXPECT_FALSE(contains(ended, "\x1b[<u"));
        EXPECT_EQ(slave_modes().c_lflag, raw.c_lflag);
    }
    // The parent's own exit, after the outer block, is what leaves the alternate screen.
    EXPECT_TRUE(contains(drain(), "\x1b[?1049l"));
}

// The low four bits of an attribute are the text colour, the high four the background. Console
// colours have blue in bit 0 and red in bit 2, ANSI the other way round, and bit 3 means bright.
// So 0x1F is bright white, 97, on blue, which is console 1 but ANSI 4, hence 44; 0x9C is bright
// red, 91, on bright blue, 104.
TEST(SgrColours, SwapsBlueAndRedOrUsesTheConsolePalette)
{
    struct Case {
        std::uint16_t attr;
        std::string ansi;
        std::string truecolor;
    };
    // In true colour a dark channel is 128 and a bright one 255, with two exceptions: colour 7 is
    // 192 throughout, and colour 8 is a grey of 128, as in 0x28.
    const Case cases[] = {
        {0x07, "37;40", "38;2;192;192;192;48;2;0;0;0"},
        {0x1F, "97;44", "38;2;255;255;255;48;2;0;0;128"},
        {0x4E, "93;41", "38;2;255;255;0;48;2;128;0;0"},
        {0x30, "30;46", "38;2;0;0;0;48;2;0;128;128"},
        {0x9C, "91;104", "38;2;255;0;0;48;2;0;0;255"},
        {0x65, "35;43", "38;2;128;0;128;48;2;128;128;0"},
        {0x28, "90;42", "38;2;128;128;128;48;2;0;128;0"},
        {0xF1, "34;107", "38;2;0;0;128;48;2;255;255;255"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sgr_colours(c.attr, ColourMode::ansi16), c.ansi) << std::hex << c.attr;
        EXPECT_EQ(sgr_colours(c.attr, ColourMode::truecolor), c.truecolor) << std::hex << c.attr;
    }
}

TEST_F(PtyTest, DrawsCellsInTheirColours)
{
    for (ColourMode mode : {ColourMode::ansi16, ColourMode::truecolor}) {
        TerminalOptions o = options();
        o.colours = mode;
        TerminalDevice dev(o);
        // Gets the full first frame out of the way. The same Screen then takes the later changes
        // on top of it, as a real terminal would.
        dev.flush();
        Screen screen(80, 25);
        screen.feed(drain());
        EXPECT_EQ(screen.written, 80 * 25);  // the first frame draws every cell
        put(dev, 2, 1, u"Ab", 0x1F);
        put(dev, 10, 4, u"c", 0x4E);
        dev.flush();
        screen.feed(drain());
        EXPECT_EQ(screen.at(2, 1), U'A');
        EXPECT_EQ(screen.at(3, 1), U'b');
        EXPECT_EQ(screen.at(10, 4), U'c');
        // The pen starts with 0, a reset, in the same sequence as the colours, so no attribute of
        // the cell drawn before can carry over.
        EXPECT_EQ(screen.pen_at(2, 1), "0;" + sgr_colours(0x1F, mode));
        EXPECT_EQ(screen.pen_at(10, 4), "0;" + sgr_colours(0x4E, mode));
        EXPECT_EQ(screen.pen_at(0, 0), "0;" + sgr_colours(0x07, mode));
    }
}

TEST_F(PtyTest, RewritesOnlyChangedCells)
{
    TerminalDevice dev(options());
    put(dev, 0, 0, u"hello", 0x07);
    dev.flush();
    Screen screen(80, 25);
    screen.feed(drain());

    struct Step {
        int col;
        int row;
        std::u16string text;
        std::uint16_t attr;
        int written;  // glyphs the terminal is sent
    };
    // The steps build on one another, so their order matters: the third writes the same "a" as the
    // second and differs only in its background.
    const Step steps[] = {
        {0, 0, u"hello", 0x07, 0},  // the same again: nothing
        {1, 0, u"a", 0x07, 1},
        {1, 0, u"a", 0x17, 1},  // a new colour alone
        {79, 24, u"z", 0x07, 1},
        {5, 5, u"x y", 0x07, 2},  // the blank between was blank already
    };
    for (const Step& s : steps) {
        screen.written = 0;
        put(dev, s.col, s.row, s.text, s.attr);
        dev.flush();
        screen.feed(drain());
        EXPECT_EQ(screen.written, s.written) << s.col << "," << s.row;
        for (std::size_t i = 0; i < s.text.size(); ++i)
            EXPECT_EQ(screen.at(s.col + static_cast<int>(i), s.row), s.text[i]);
    }
    // The neighbours of the rewritten cell still stand, so the row now reads "hallo".
    EXPECT_EQ(screen.at(0, 0), U'h');
    EXPECT_EQ(screen.at(2, 0), U'l');
}

TEST_F(PtyTest, ShowsEachCellInOneColumn)
{
    TerminalDevice dev(options());
    drain();
    // The ideograph would take two columns and the combining accent none; 0x01 and 0x9B are
    // control characters, and 0xD83D is half a surrogate pair. Each becomes U+FFFD, which fills
    // one column, while 0 becomes a blank. The line glyph at the end lands in column 8 only if
    // nothing before it shifted the row.
    const std::u16string cells = {u'\u263A', u'\u4E00', u'\u0301', 0x01, 0x9B, 0, u'\u00E9',
                                  0xD83D, u'\u2500'};
    put(dev, 0, 0, cells, 0x07);
    dev.flush();
    Screen screen(80, 25);
    screen.feed(drain());
    const std::u32string expected = {U'\u263A', 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, U' ', U'\u00E9',
                                     0xFFFD,    U'\u2500'};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(screen.at(static_cast<int>(i), 0), expected[i]) << i;
}

TEST_F(PtyTest, BufferIsClippedOrPaddedToTheTerminal)
{
    TerminalDevice dev(options());
    EXPECT_EQ(dev.buffer_size(), (Size{80, 25}));
    ASSERT_TRUE(dev.set_buffer_size({100, 30}));
    put(dev, 79, 24, u"AB", 0x07);  // B lies beyond the terminal's last column
    put(dev, 0, 29, u"hidden", 0x07);
    dev.flush();
    Screen screen(80, 25);
    screen.feed(drain());
    EXPECT_EQ(screen.at(79, 24), U'A');
    // Though the buffer has 100 by 30 cells, 2000 glyphs are sent, one for each cell of the
    // terminal; "B" in column 80 and the text in row 29 stay out.
    EXPECT_EQ(screen.written, 80 * 25);

    // A smaller buffer leaves the rest of the terminal blank.
    ASSERT_TRUE(dev.set_window({0, 0, 59, 19}));
    ASSERT_TRUE(dev.set_buffer_size({60, 20}));
    put(dev, 0, 0, u"x", 0x1F);
    dev.flush();
    screen.feed(drain());
    EXPECT_EQ(screen.at(0, 0), U'x');
    // The "A" drawn here earlier has to be wiped, and the filler takes the default colours, not
    // those of the "x" just written.
    EXPECT_EQ(screen.at(79, 24), U' ');
    EXPECT_EQ(screen.pen_at(79, 24), "0;" + sgr_colours(0x07, ColourMode::ansi16));
}

TEST_F(PtyTest, CursorShapeAndVisibility)
{
    TerminalDevice dev(options());
    drain();
    struct Step {
        int size;
        bool visible;
        std::string expect;
    };
    // The size is the filled percentage of the cell: 100 and 67 give a block (1), 50 an underline
    // (3). The first flush also draws the whole frame, so the sequences are searched for instead
    // of compared whole.
    const Step steps[] = {
        {100, true, "\x1b[1 q"},
        {67, true, ""},  // still a block: nothing new
        {50, true, "\x1b[3 q"},
        {25, false, "\x1b[?25l"},
        {25, true, "\x1b[?25h"},
    };
    dev.set_cursor_position(7, 3);
    for (const Step& s : steps) {
        dev.set_cursor_shape(s.size, s.visible);
        dev.flush();
        const std::string out = drain();
        if (s.expect.empty())
            EXPECT_EQ(out, "") << s.size;
        else
            EXPECT_TRUE(contains(out, s.expect)) << s.size;
    }
    dev.set_cursor_position(10, 4);
    dev.flush();
    // Column 10, row 4 counts from 0 and goes out from 1, row first. Full equality shows that a
    // mere move sends nothing else.
    EXPECT_EQ(drain(), "\x1b[5;11H");
}

TEST_F(PtyTest, DrawingHidesTheCursorAndSynchronizes)
{
    TerminalOptions o = options();
    o.synchronized = true;
    TerminalDevice dev(o);
    dev.flush();
    drain();
    put(dev, 3, 3, u"q", 0x07);
    dev.flush();
    const std::string out = drain();
    // The synchronized update encloses the hiding and showing of the cursor, so the terminal shows
    // neither the moves between cells nor the cursor going away.
    EXPECT_TRUE(out.starts_with("\x1b[?2026h\x1b[?25l")) << out.substr(1);
    EXPECT_TRUE(out.ends_with("\x1b[?25h\x1b[?2026l")) << out.substr(1);
}

TEST_F(PtyTest, TitleBeepAndClipboardGoOutInOrder)
{
    TerminalDevice dev(options());
    dev.flush();
    drain();
    // No flush() follows: the waiting cell has to go out ahead of the beep by itself.
    put(dev, 0, 0, u"x", 0x07);
    dev.beep();
    dev.set_title(u"Index \u00e9\u0007 one");
    dev.send_clipboard("h\xc3\xa9");
    const std::string out = drain();
    // The title holds an x as well, but find() gives the first one. Had the glyph not gone out
    // before the bell, the position found would lie behind it and the comparison would fail.
    const auto glyph = out.find('x');
    const auto bell = out.find('\x07');
    ASSERT_NE(glyph, std::string::npos);
    ASSERT_NE(bell, std::string::npos);
    EXPECT_LT(glyph, bell);
    // The BEL inside the title is dropped, since it would end the OSC string early and spill "
    // one" onto the screen.
    EXPECT_TRUE(contains(out, "\x1b]2;Index \xc3\xa9 one\x07"));
    // The clipboard text travels as base64 of its UTF-8 bytes: 68 C3 A9 becomes aMOp.
    EXPECT_TRUE(contains(out, "\x1b]52;c;aMOp\x07"));
}

TEST_F(PtyTest, LongOutputIsSentWithoutWaitingForInput)
{
    TerminalDevice dev(options());
    dev.flush();
    drain();
    // The drain has used up the 50 ms since the first flush. This one has nothing to draw but
    // starts the time again; otherwise the next cell could go out at once.
    dev.flush();
    put(dev, 0, 0, u"a", 0x07);
    EXPECT_EQ(drain(), "");  // within 50 ms of the last send nothing goes out
    put(dev, 1, 0, u"b", 0x07);  // draining took those 50 ms
    Screen screen(80, 25);
    screen.feed(drain());
    EXPECT_EQ(screen.written, 2);
}

TEST_F(PtyTest, DecodesKeysMousePastesAndTheEscDelay)
{
    TerminalDevice dev(options(KeyTier::modify));
    dev.set_input_mode(INPUT_MOUSE | INPUT_WINDOW);
    dev.set_output_code_page(1252);
    dev.flush();
    EXPECT_TRUE(contains(drain(), "\x1b[?1000h\x1b[?1006h"));

    // All sent in one go, so the decoder must split it. Modifiers arrive as 1 plus a sum of Shift
    // 1 and Ctrl 4: 5 is Ctrl, 6 is Ctrl+Shift. 72 is 'H'. The mouse press at 3;2 counts from 1
    // and becomes column 2, row 1. Between 200~ and 201~ lies a paste, and the last two bytes are
    // a typed é.
    type("\x1b[1;5A\x1b[72;6u\x1b[<0;3;2M\x1b[200~caf\xc3\xa9\x1b[201~\xc3\xa9");
    InputRecord r = dev.read_input();
    EXPECT_EQ(r.key.vk, VK_UP);
    EXPECT_EQ(r.key.state, STATE_LEFT_CTRL | STATE_ENHANCED);
    r = dev.read_input();
    EXPECT_EQ(r.key.vk, 'H');
    EXPECT_EQ(r.key.state, STATE_LEFT_CTRL | STATE_SHIFT);
    r = dev.read_input();
    ASSERT_EQ(r.kind, InputRecord::Kind::mouse);
    EXPECT_EQ(r.mouse.col, 2);
    EXPECT_EQ(r.mouse.row, 1);
    EXPECT_EQ(r.mouse.buttons, MOUSE_LEFT);
    EXPECT_EQ(dev.take_paste(), std::nullopt);  // not before its Ctrl+V is read
    r = dev.read_input();
    EXPECT_EQ(r.key.vk, 'V');
    // A paste shows up in the queue as Ctrl+V, whose character is 'V' & 0x1F, that is 0x56 & 0x1F
    // = 22. Its text waits in take_paste() until that key has been read.
    EXPECT_EQ(r.key.unicode, 22);
    EXPECT_EQ(r.key.state, STATE_LEFT_CTRL);
    EXPECT_EQ(dev.take_paste(), "caf\xc3\xa9");
    r = dev.read_input();
    EXPECT_EQ(r.key.vk, VK_PACKET);
    // Code page 1252, set above, has é as the single byte 0xE9, although it was typed as two bytes
    // of UTF-8.
    EXPECT_EQ(r.key.byte, 0xE9);

    // A lone ESC becomes the key after the delay; input waits report time-outs.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(dev.wait_input(40));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 40ms);
    type("\x1b");
    ASSERT_TRUE(dev.wait_input(2000));
    // Peeking leaves the record in the queue, so the read after it gets the same key.
    EXPECT_EQ(dev.peek_input()->key.vk, VK_ESCAPE);
    EXPECT_EQ(dev.read_input().key.vk, VK_ESCAPE);
    EXPECT_EQ(dev.peek_input(), std::nullopt);

    // Mouse reports are dropped once the program stops asking for them.
    dev.set_input_mode(0);
    dev.flush();
    EXPECT_TRUE(contains(drain(), "\x1b[?1006l\x1b[?1000l"));
    type("\x1b[<0;3;2Mq");
    EXPECT_EQ(dev.read_input().key.vk, 'Q');
    type("x");
    // Waits until the x has arrived; flushing earlier could find an empty queue and prove nothing.
    ASSERT_TRUE(dev.wait_input(2000));
    dev.flush_input();
    EXPECT_EQ(dev.peek_input(), std::nullopt);
}

TEST_F(PtyTest, HangUpEndsTheProgram)
{
    TerminalDevice dev(options());
    dev.flush();
    drain();
    close(master);
    master = -1;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(dev.read_input(), TerminalGone);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    // The hang-up is not used up by the first exception: a later wait throws again.
    EXPECT_THROW(dev.wait_input(10), TerminalGone);
    dev.flush();  // nothing more is sent to a terminal that has gone
}

// SIGHUP and SIGTERM end nothing at once, however many come (a shell that exits sends its jobs
// SIGHUP after the kernel has): a look at the input finds nothing, and the next wait for input
// throws, so that the program leaves its own way; it may still draw meanwhile.
TEST_F(PtyTest, AHangUpSignalIsRaisedAtTheNextWaitForInput)
{
    for (const int sig : {SIGHUP, SIGTERM}) {
        SCOPED_TRACE(sig);
        TerminalOptions o = options();
        o.owner = false;
        o.signals = true;
        TerminalDevice dev(o);
        dev.flush();
        drain();
        // A signal sent to one's own process arrives before kill() returns if no other thread can
        // take it, so the calls below already see it. Were it not handled, it would end the test
        // program.
        ASSERT_EQ(kill(getpid(), sig), 0);
        EXPECT_EQ(dev.peek_input(), std::nullopt);
        // A wait of 0 is a mere look and returns false; the wait of 10 ms further down is a real
        // one and throws.
        EXPECT_FALSE(dev.wait_input(0));
        EXPECT_TRUE(dev.ended());
        // Signals that come after the first must not find the default action back in place, as
        // that would end the program in the middle of its saving.
        ASSERT_EQ(kill(getpid(), SIGHUP), 0);
        ASSERT_EQ(kill(getpid(), sig), 0);
        put(dev, 0, 0, u"saving", 0x07);
        dev.flush();
        EXPECT_TRUE(contains(drain(), "saving"));
        EXPECT_THROW(dev.wait_input(10), TerminalGone);
        EXPECT_THROW(dev.read_input(), TerminalGone);
    }
}

TEST_F(PtyTest, ResizeQueuesARecordAndRedraws)
{
    TerminalOptions o = options();
    o.owner = false;  // only SIGWINCH is handled, which the test can raise safely
    o.signals = true;
    TerminalDevice dev(o);
    dev.set_input_mode(INPUT_WINDOW);
    put(dev, 0, 0, u"kept", 0x07);
    dev.flush();
    drain();

    winsize ws{};
    ws.ws_col = 100;
    ws.ws_row = 30;
    ASSERT_EQ(ioctl(master, TIOCSWINSZ, &ws), 0);
    // The kernel sends SIGWINCH only to the foreground group of a session that has this terminal
    // as its own, which the test does not, so the signal is raised by hand.
    kill(getpid(), SIGWINCH);
    ASSERT_TRUE(dev.wait_input(2000));
    const InputRecord r = dev.read_input();
    ASSERT_EQ(r.kind, InputRecord::Kind::resize);
    EXPECT_EQ(r.resize, (Size{100, 30}));
    EXPECT_EQ(dev.terminal_size(), (Size{100, 30}));
    EXPECT_EQ(dev.buffer_size(), (Size{80, 25}));  // the program's buffer keeps its size
    EXPECT_EQ(dev.largest_window(), (Size{100, 30}));
    Screen screen(100, 30);
    // No flush() was called since the resize: the redraw went out during the calls above.
    screen.feed(drain());
    EXPECT_EQ(screen.written, 100 * 30);  // everything again, padded to the new size
    EXPECT_EQ(screen.at(0, 0), U'k');
}

TEST_F(PtyTest, ProbeChoosesTheBestTier)
{
    struct Case {
        const char* what;
        std::string answer;  // sent when the probe's DA question arrives; empty: silence
        KeyTier tier;
        bool synchronized;
        const char* term = "xterm-256color";
    };
    // In a mode report, "2026;1" means on, "2026;2" off but known, and "2026;0" unknown, so 1 and
    // 2 both count as support. The reply ending in c answers the closing question. xterm and tmux
    // are known by the names they give; a terminal that sends only the closing reply, or none,
    // gets legacy.
    const Case cases[] = {
        {"win32-input-mode", "\x1b[?9001;2$y\x1b[?2026;2$y\x1b[?62c", KeyTier::win32, true},
        {"kitty", "\x1b[?0u\x1b[?2026;1$y\x1b[?62c", KeyTier::kitty, true},
        {"xterm", "\x1b[?9001;0$y\x1b[?2026;0$y\x1bP>|XTerm(379)\x1b\\\x1b[?64c",
         KeyTier::modify, false},
        {"modifyOtherKeys answer", "\x1b[>4;0m\x1b[?1;2c", KeyTier::modify, false},
        {"tmux", "\x1bP>|tmux 3.3a\x1b\\\x1b[?1;2c", KeyTier::modify, false},
        {"plain VT", "\x1b[?1;2c", KeyTier::legacy, false},
        {"no answer", "", KeyTier::legacy, false},
        {"Linux console, never asked", "", KeyTier::legacy, false, "linux"},
    };
    const char* term_before = std::getenv("TERM");
    // Copied because setenv() below may invalidate the pointer; term_before is used afterwards
    // only to tell whether TERM was set at all.
    const std::string saved_term = term_before ? term_before : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setenv("TERM", c.term, 1);
        std::atomic<bool> started{false};
        std::string heard;
        // The constructor below blocks until the probe is over, so the answer has to come from
        // another thread. The started flag ends the loop where the question never comes, as with
        // TERM=linux; polling in steps of 20 ms lets the thread notice it.
        std::thread terminal([&] {
            while (!contains(heard, "\x1b[c") && !started) {
                pollfd p{master, POLLIN, 0};
                if (poll(&p, 1, 20) > 0) {
                    char buffer[4096];
                    const ssize_t got = read(master, buffer, sizeof buffer);
                    if (got > 0)
                        heard.append(buffer, static_cast<std::size_t>(got));
                }
            }
            // Someone typing while the program starts: the key is kept.
            if (!c.answer.empty())
                type("k" + c.answer);
        });
        TerminalOptions o = options();
        o.keys.reset();
        o.synchronized.reset();
        o.probe_timeout_ms = 300;
        const auto start = std::chrono::steady_clock::now();
        TerminalDevice dev(o);
        const auto took = std::chrono::steady_clock::now() - start;
        started = true;
        // heard has no lock; it may be read here only once the thread has ended.
        terminal.join();
        EXPECT_EQ(dev.key_tier(), c.tier);
        EXPECT_EQ(dev.synchronized_output(), c.synchronized);
        // Silence costs the probe's 300 ms, which leaves ample room below this limit.
        EXPECT_LT(took, 1s);
        EXPECT_EQ(contains(heard, "\x1b[?u"), std::string_view(c.term) != "linux");
        if (!c.answer.empty()) {
            ASSERT_TRUE(dev.peek_input());
            EXPECT_EQ(dev.read_input().key.vk, 'K');
        }
        drain();
    }
    if (term_before)
        setenv("TERM", saved_term.c_str(), 1);
    else
        unsetenv("TERM");
}

// A terminal that answers for its font (xterm) can be given another; one that answers only
// the closing question keeps its own, and a key typed meanwhile is kept.
TEST_F(PtyTest, ATerminalThatAnswersForItsFontTakesAnother)
{
    struct Case {
        const char* what;
        std::string answer;
        std::optional<std::string> font;
    };
    const Case cases[] = {
        {"xterm", "\x1b]50;-misc-fixed-medium-r-normal--13-120-75-75-c-70-iso10646-1\x07\x1b[?64c",
         "-misc-fixed-medium-r-normal--13-120-75-75-c-70-iso10646-1"},
        {"a terminal that keeps its font", "\x1b[?1;2c", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TerminalOptions o = options();
        o.probe_timeout_ms = 300;
        TerminalDevice dev(o);
        drain();
        std::string heard;
        std::thread terminal([&] {
            // Gives up after 100 polls of 20 ms, about 2 s, so that the join cannot hang if the
            // question never comes.
            for (int i = 0; i < 100 && !contains(heard, "\x1b[c"); ++i) {
                pollfd p{master, POLLIN, 0};
                if (poll(&p, 1, 20) > 0) {
                    char buffer[4096];
                    const ssize_t got = read(master, buffer, sizeof buffer);
                    if (got > 0)
                        heard.append(buffer, static_cast<std::size_t>(got));
                }
            }
            type("k" + c.answer);
        });
        EXPECT_EQ(dev.font(), c.font);
        terminal.join();
        EXPECT_TRUE(contains(heard, "\x1b]50;?\x07")) << heard;
        ASSERT_TRUE(dev.peek_input());
        EXPECT_EQ(dev.read_input().key.vk, 'K');
        // Sent in both cases, so a terminal that did not answer for its font is still given the
        // new one.
        dev.set_font("xft:Consolas:size=12");
        EXPECT_TRUE(contains(drain(), "\x1b]50;xft:Consolas:size=12\x07"));
    }
}

TEST_F(PtyTest, ChildrenRunNestedAndTheParentTakesTheTerminalBack)
{
    // An array and not a pointer to a literal, because mkdtemp() writes the final name over the
    // X's.
    char folder[] = "/tmp/veldor-term-XXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    const std::string report = std::string(folder) + "/env";
    unsetenv("VELDOR_CONSOLE_NESTED");
    {
        TerminalOptions o = options(KeyTier::kitty);
        o.synchronized = true;
        TerminalDevice dev(o);
        put(dev, 0, 0, u"parent", 0x07);
        dev.set_title(u"VELDOR");
        dev.flush();
        drain();
        // Left unflushed on purpose of the check below: it has to reach the terminal before the
        // child runs.
        put(dev, 0, 1, u"drawn before", 0x07);
        // The script has quotes around it and escaped ones inside; the report can only come out as
        // expected if that layer is taken off before sh sees it. The child writes to a file, which
        // keeps its words out of the terminal's output.
        const int status = proc::spawn_wait(
            "sh", {"sh", "-c", "\"printf '%s %s %s' \\\"$VELDOR_CONSOLE_NESTED\\\" "
                               "\\\"$VELDOR_KEYS\\\" \\\"$VELDOR_SYNC_OUTPUT\\\" > " +
                                   report + "\""});
        EXPECT_EQ(status, 0);
        const std::string out = drain();
        // The output waiting when the child started went first, then everything was drawn
        // again with the modes set anew.
        Screen screen(80, 25);
        screen.feed(out);
        EXPECT_EQ(screen.at(0, 1), U'd');
        // At least a full frame, since the cells that were waiting when the child started are
        // counted too.
        EXPECT_GE(screen.written, 80 * 25);
        EXPECT_TRUE(contains(out, "\x1b[?2004h"));
        EXPECT_TRUE(contains(out, "\x1b[=29;1u"));
        // The first title was drained before the child started, so the one seen here was sent
        // again afterwards.
        EXPECT_EQ(screen.titles, std::vector<std::string>{"VELDOR"});
    }
    std::ifstream in(report);
    const std::string seen{std::istreambuf_iterator<char>(in), {}};
    // Nested, the key tier and synchronized output: the same variables from_environment() reads,
    // which spare a child the probe and make it no owner.
    EXPECT_EQ(seen, "1 kitty 1");
    // The variable is meant for the child alone; left in the parent, it would make a later device
    // there start as nested.
    EXPECT_EQ(std::getenv("VELDOR_CONSOLE_NESTED"), nullptr);
    std::remove(report.c_str());
    rmdir(folder);
}

TEST(TerminalOptions, ComeFromTheEnvironment)
{
    struct Case {
        std::vector<std::pair<const char*, const char*>> vars;
        bool owner;
        std::optional<KeyTier> keys;
        std::optional<bool> sync;
        int esc_delay;
        ColourMode colours;
    };
    // An empty VELDOR_KEYS counts as unset. A delay that is negative or has trailing letters, as
    // "-5" and "12x", falls back to 50. For VELDOR_SYNC_OUTPUT, "0" is a firm no, while unset
    // leaves the choice open. COLORTERM turns on true colour for "truecolor" and "24bit", not for
    // "yes".
    const Case cases[] = {
        {{}, true, std::nullopt, std::nullopt, 50, ColourMode::ansi16},
        {{{"VELDOR_CONSOLE_NESTED", "1"}, {"VELDOR_KEYS", "kitty"}, {"VELDOR_SYNC_OUTPUT", "1"}},
         false, KeyTier::kitty, true, 50, ColourMode::ansi16},
        {{{"VELDOR_KEYS", ""}, {"VELDOR_ESCDELAY", "120"}, {"COLORTERM", "truecolor"}}, true,
         std::nullopt, std::nullopt, 120, ColourMode::truecolor},
        {{{"VELDOR_ESCDELAY", "-5"}, {"COLORTERM", "24bit"}, {"VELDOR_SYNC_OUTPUT", "0"}}, true,
         std::nullopt, false, 50, ColourMode::truecolor},
        {{{"VELDOR_ESCDELAY", "12x"}, {"COLORTERM", "yes"}}, true, std::nullopt, std::nullopt, 50,
         ColourMode::ansi16},
    };
    const char* names[] = {"VELDOR_CONSOLE_NESTED", "VELDOR_KEYS", "VELDOR_SYNC_OUTPUT",
                           "VELDOR_ESCDELAY", "COLORTERM"};
    for (const Case& c : cases) {
        for (const char* n : names)
            unsetenv(n);
        for (const auto& [name, value] : c.vars)
            setenv(name, value, 1);
        const TerminalOptions o = TerminalOptions::from_environment();
        EXPECT_EQ(o.owner, c.owner);
        EXPECT_EQ(o.keys, c.keys);
        EXPECT_EQ(o.synchronized, c.sync);
        EXPECT_EQ(o.esc_delay_ms, c.esc_delay);
        EXPECT_EQ(o.colours, c.colours);
    }
    for (const char* n : names)
        unsetenv(n);
}

// A protocol that is asked for and unknown is an error, not the probe's choice in silence.
TEST(TerminalOptions, RefuseAnUnknownKeyProtocol)
{
    // Names must match exactly: a capital, a trailing space or a list of two valid names is
    // refused.
    for (const char* value : {"nonsense", "Kitty", "win32 ", "modify,legacy"}) {
        setenv("VELDOR_KEYS", value, 1);
        try {
            TerminalOptions::from_environment();
            ADD_FAILURE() << "accepted: " << value;
        } catch (const BadConsoleSetting& e) {
            EXPECT_EQ(std::string(e.what()), "VELDOR_KEYS=\"" + std::string(value) +
                                                 "\" is none of win32, kitty, modify and legacy");
        }
    }
    unsetenv("VELDOR_KEYS");
}

TEST(TerminalDevice, RefusesToStartWithoutATerminal)
{
    // It opens and can be read and written, but it is no terminal, so the refusal comes from that
    // alone and not from a bad descriptor.
    const int null = open("/dev/null", O_RDWR);
    TerminalOptions o;
    o.fd = null;
    o.signals = false;
    try {
        TerminalDevice dev(o);
        FAIL() << "started on /dev/null";
    } catch (const NoTerminal& e) {
        EXPECT_STREQ(e.what(), "VELDOR needs a terminal");
    }
    close(null);
}

}  // namespace
}  // namespace veldor::plat::con

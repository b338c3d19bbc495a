/*
 * Feeds byte strings to a KeyDecoder and compares the records, pastes and reports it hands back
 * with tables of expected values. A fake clock is installed around the fixture tests, so waits
 * pass only when a test advances it. Tests without timing go through decode(), which runs the same
 * bytes whole and split into single bytes and expects equal results; check() builds on it for
 * tables of keys. Tests about delays, double clicks and stalls drive a decoder themselves: feed
 * bytes, move the clock, let it expire where waiting bytes matter, then take what came out.
 */
#include "platform/key_decoder.h"

#include "platform/clock.h"

#include "key_states.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor::plat::con {
namespace {

using testing::ALT;
using testing::CTRL;
using testing::SHIFT;
// Expected on the arrow and editing-block keys, keypad Enter and keypad divide. It is what tells
// the gray arrows from the keypad's: CSI D carries it, while kitty's keypad Left gives the same
// key and scan code without it.
constexpr std::uint32_t ENH = STATE_ENHANCED;

// What a key record must say; the code-page byte is checked where it matters.
struct Key {
    std::uint16_t vk;
    std::uint16_t scan;
    char16_t ch;
    // Compared for equality, so an extra lock or modifier bit fails a case just as a missing one
    // does.
    std::uint32_t state;
    // Defaults to a press, so that only the kitty and win32 release cases have to spell it out.
    bool down = true;
};

// One row of a key table. An empty key list is a real expectation: the bytes must be swallowed
// without giving any record.
struct Case {
    const char* what;
    // A std::string and not a C string, because Ctrl+Space is a NUL byte, which would end a C
    // string at once.
    std::string bytes;
    std::vector<Key> keys;
};

// Renders decoded input for failure messages. Keys come out in full and pastes with their text,
// while mouse records and reports are named by kind.
std::string describe(const std::vector<DecodedInput>& got)
{
    std::string out;
    for (const DecodedInput& d : got) {
        if (d.kind == DecodedInput::Kind::record && d.record.kind == InputRecord::Kind::key) {
            const KeyEvent& k = d.record.key;
            // The character is printed as a number, since it may be a control code or one half of
            // a surrogate pair.
            out += "key(vk=" + std::to_string(k.vk) + " scan=" + std::to_string(k.scan) +
                   " ch=" + std::to_string(static_cast<int>(k.unicode)) +
                   " state=" + std::to_string(k.state) + (k.down ? " down" : " up") + ") ";
        } else if (d.kind == DecodedInput::Kind::record) {
            out += "mouse ";
        } else if (d.kind == DecodedInput::Kind::paste) {
            out += "paste(" + d.paste + ") ";
        } else {
            out += "report ";
        }
    }
    return out;
}

// How a decoder is set up for a case.
struct DecoderSetup {
    // These defaults repeat the decoder's own initial values, so an empty setup tests it as
    // constructed.
    KeyTier tier = KeyTier::legacy;
    bool linux_console = false;
    int code_page = 850;
};

// Owns the clock that the decoders read. The constructor body runs once the clock member exists,
// and the destructor body runs before it is destroyed, so the global pointer does not outlive its
// target. The test framework builds a new fixture per test, so no time carries over from one test
// to the next.
class KeyDecoderTest : public ::testing::Test {
protected:
    KeyDecoderTest() { set_clock(&clock); }
    ~KeyDecoderTest() override { set_clock(nullptr); }

    // Decodes `bytes` fed in one read and fed one byte at a time, the clock standing still:
    // how reads split the bytes must not change what they give. Returns what both gave.
    std::vector<DecodedInput> decode(const std::string& bytes, const DecoderSetup& setup = {})
    {
        // Indexed by the bool of the loop below: element 0 holds the result of one read, element 1
        // that of single bytes.
        std::vector<DecodedInput> got[2];
        for (bool bytewise : {false, true}) {
            // A new decoder for each pass: held mouse buttons, the last click or unfinished bytes
            // of the first pass would otherwise change the second.
            KeyDecoder d;
            d.set_tier(setup.tier);
            d.set_linux_console(setup.linux_console);
            d.set_code_page(setup.code_page);
            if (bytewise)
                for (char b : bytes)
                    d.feed(std::string(1, b));
            else
                d.feed(bytes);
            // Taken without expire(), so bytes that still wait for the rest of a sequence give
            // nothing here. Cases that depend on a timeout need a test that moves the clock.
            got[bytewise] = d.take();
        }
        // Compares whole inputs, including fields that the calling test may not look at. It is a
        // non-fatal check because a fatal one needs a function returning void.
        EXPECT_TRUE(got[true] == got[false])
            << "in one read: " << describe(got[false]) << "\nbyte by byte: " << describe(got[true]);
        return got[false];
    }

    // Checks a table of key cases.
    void check(const std::vector<Case>& cases, KeyTier tier)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // The console flag stays off in these tables, so CSI 25~ and its neighbours are read
            // with rxvt's numbering.
            const std::vector<DecodedInput> got = decode(c.bytes, {.tier = tier});
            SCOPED_TRACE("got " + describe(got));
            // Fatal, because the loop indexes the expected keys by the position in the result. A
            // failure leaves check(), so the later rows of that table are not run.
            ASSERT_EQ(got.size(), c.keys.size());
            for (std::size_t i = 0; i < got.size(); ++i) {
                ASSERT_EQ(got[i].kind, DecodedInput::Kind::record);
                ASSERT_EQ(got[i].record.kind, InputRecord::Kind::key);
                const KeyEvent& k = got[i].record.key;
                EXPECT_EQ(k.vk, c.keys[i].vk);
                EXPECT_EQ(k.scan, c.keys[i].scan);
                EXPECT_EQ(k.unicode, c.keys[i].ch);
                EXPECT_EQ(k.state, c.keys[i].state);
                EXPECT_EQ(k.down, c.keys[i].down);
            }
        }
    }

    // Not wound back between the rows of a table, so rows rely on differences in time and on a new
    // decoder, not on absolute times.
    FakeClock clock;
};

// A control byte stands for Ctrl with the character 64 above it: 0x11 is 17, and 17 + 64 = 81 is
// Q. CR, Tab and DEL are exceptions and give the Enter, Tab and Backspace keys, while 0x08 and LF
// remain Ctrl+H and Ctrl+J. A character above U+FFFF takes two packet records, one per surrogate:
// U+1F600 gives 0xD83D and then 0xDE00.
TEST_F(KeyDecoderTest, LegacySequences)
{
    // Leading zeros make a sequence too long to keep but leave it readable.
    const std::string long_zeros(KeyDecoder::sequence_limit, '0');
    // The limit counts the introducer and the final byte: 2 + 506 zeros + 4 makes 512 and is still
    // decoded, while 507 zeros make 513 and are dropped. The trailing x in the dropped cases
    // proves that the drop stops at the final byte. Literals such as ESC followed by e are split
    // in two because a hex escape would take the e as another digit. After a single number '$'
    // ends an rxvt key, so the y behind it is a key of its own.
    check(
        {
            {"letter", "a", {{'A', 30, u'a', 0}}},
            {"capital", "A", {{'A', 30, u'A', SHIFT}}},
            {"shifted symbol", "~", {{VK_OEM_3, 41, u'~', SHIFT}}},
            {"several at once", "ab\x1b[A",
             {{'A', 30, u'a', 0}, {'B', 48, u'b', 0}, {VK_UP, 72, 0, ENH}}},
            {"Enter", "\r", {{VK_RETURN, 28, 13, 0}}},
            {"Tab", "\t", {{VK_TAB, 15, 9, 0}}},
            {"Backspace as DEL", "\x7f", {{VK_BACK, 14, 8, 0}}},
            {"Ctrl+H", "\x08", {{'H', 35, 8, CTRL}}},
            {"Ctrl+J", "\n", {{'J', 36, 10, CTRL}}},
            {"Ctrl+Q", "\x11", {{'Q', 16, 17, CTRL}}},
            {"Ctrl+V", "\x16", {{'V', 47, 22, CTRL}}},
            {"Ctrl+Space", std::string(1, '\0'), {{VK_SPACE, 57, u' ', CTRL}}},
            {"Ctrl+backslash", "\x1c", {{VK_OEM_5, 43, 28, CTRL}}},
            {"Ctrl+]", "\x1d", {{VK_OEM_6, 27, 29, CTRL}}},
            {"Ctrl+^", "\x1e", {{'6', 7, 30, CTRL | SHIFT}}},
            {"Ctrl+_", "\x1f", {{VK_OEM_MINUS, 12, 31, CTRL | SHIFT}}},
            {"Alt+e", "\x1b" "e", {{'E', 18, u'e', ALT}}},
            {"Alt+Shift+E", "\x1b" "E", {{'E', 18, u'E', ALT | SHIFT}}},
            {"Ctrl+Alt+E", "\x1b\x05", {{'E', 18, 0, ALT | CTRL}}},
            {"Alt+Backspace", "\x1b\x7f", {{VK_BACK, 14, 8, ALT}}},
            {"Alt+1", "\x1b" "1", {{'1', 2, u'1', ALT}}},
            {"Up", "\x1b[A", {{VK_UP, 72, 0, ENH}}},
            {"Up, application mode", "\x1bOA", {{VK_UP, 72, 0, ENH}}},
            {"Ctrl+Up", "\x1b[1;5A", {{VK_UP, 72, 0, ENH | CTRL}}},
            {"Alt+Shift+Left", "\x1b[1;4D", {{VK_LEFT, 75, 0, ENH | ALT | SHIFT}}},
            {"Home", "\x1b[H", {{VK_HOME, 71, 0, ENH}}},
            {"End", "\x1b[F", {{VK_END, 79, 0, ENH}}},
            {"Home, vt220", "\x1b[1~", {{VK_HOME, 71, 0, ENH}}},
            {"End, rxvt", "\x1b[8~", {{VK_END, 79, 0, ENH}}},
            {"Insert", "\x1b[2~", {{VK_INSERT, 82, 0, ENH}}},
            {"Shift+Delete", "\x1b[3;2~", {{VK_DELETE, 83, 0, ENH | SHIFT}}},
            {"Page Up", "\x1b[5~", {{VK_PRIOR, 73, 0, ENH}}},
            {"Ctrl+Page Down", "\x1b[6;5~", {{VK_NEXT, 81, 0, ENH | CTRL}}},
            {"keypad 5", "\x1b[E", {{VK_CLEAR, 76, 0, 0}}},
            {"F1", "\x1bOP", {{VK_F1, 59, 0, 0}}},
            {"F1, rxvt", "\x1b[11~", {{VK_F1, 59, 0, 0}}},
            {"F1, Linux console", "\x1b[[A", {{VK_F1, 59, 0, 0}}},
            {"F5, Linux console", "\x1b[[E", {{VK_F5, 63, 0, 0}}},
            {"Ctrl+F1", "\x1b[1;5P", {{VK_F1, 59, 0, CTRL}}},
            {"Ctrl+F1, old xterm", "\x1bO5P", {{VK_F1, 59, 0, CTRL}}},
            {"Shift+F3", "\x1b[1;2R", {{VK_F3, 61, 0, SHIFT}}},
            {"Ctrl+F5", "\x1b[15;5~", {{VK_F5, 63, 0, CTRL}}},
            {"F10", "\x1b[21~", {{VK_F10, 68, 0, 0}}},
            {"Alt+Shift+F12", "\x1b[24;4~", {{VK_F12, 88, 0, ALT | SHIFT}}},
            {"Shift+F3, rxvt", "\x1b[25~", {{VK_F3, 61, 0, SHIFT}}},
            {"Shift+F10, rxvt", "\x1b[34~", {{VK_F10, 68, 0, SHIFT}}},
            {"Shift+Insert, rxvt", "\x1b[2$", {{VK_INSERT, 82, 0, ENH | SHIFT}}},
            {"Shift+Insert, rxvt, then y", "\x1b[2$y",
             {{VK_INSERT, 82, 0, ENH | SHIFT}, {'Y', 21, u'y', 0}}},
            {"Shift+F12, rxvt, then a letter", "\x1b[24$a",
             {{VK_F12, 88, 0, SHIFT}, {'A', 30, u'a', 0}}},
            {"Shift+Delete, rxvt, then Up", "\x1b[3$\x1b[A",
             {{VK_DELETE, 83, 0, ENH | SHIFT}, {VK_UP, 72, 0, ENH}}},
            {"'$' after more than a number is no rxvt key", "\x1b[2;1$y", {}},
            {"Ctrl+F1, rxvt", "\x1b[11^", {{VK_F1, 59, 0, CTRL}}},
            {"Ctrl+Shift+F1, rxvt", "\x1b[11@", {{VK_F1, 59, 0, CTRL | SHIFT}}},
            {"Shift+Up, rxvt", "\x1b[a", {{VK_UP, 72, 0, ENH | SHIFT}}},
            {"Ctrl+Left, rxvt", "\x1bOd", {{VK_LEFT, 75, 0, ENH | CTRL}}},
            {"Shift+Tab", "\x1b[Z", {{VK_TAB, 15, 9, SHIFT}}},
            {"keypad Enter", "\x1bOM", {{VK_RETURN, 28, 13, ENH}}},
            {"keypad 0, application mode", "\x1bOp", {{VK_NUMPAD0, 82, u'0', 0}}},
            {"keypad *, application mode", "\x1bOj", {{VK_MULTIPLY, 55, u'*', 0}}},
            {"character off the layout", "\xc3\xa9", {{VK_PACKET, 0, u'\u00e9', 0}}},
            {"Alt with a character off the layout", "\x1b\xc3\xa9",
             {{VK_PACKET, 0, u'\u00e9', ALT}}},
            {"astral character", "\xf0\x9f\x98\x80",
             {{VK_PACKET, 0, 0xD83D, 0}, {VK_PACKET, 0, 0xDE00, 0}}},
            {"unknown CSI number", "\x1b[99~", {}},
            {"unknown CSI final", "\x1b[1;5X", {}},
            {"broken sequence keeps what broke it", "\x1b[1\r", {{VK_RETURN, 28, 13, 0}}},
            {"stray bytes", "\x80\xff", {}},
            {"stray paste end", "\x1b[201~", {}},
            {"sequence too long to keep", "\x1b[" + long_zeros + "1;5Ax", {{'X', 45, u'x', 0}}},
            {"rxvt form too long to keep", "\x1b[" + long_zeros + "2$x", {{'X', 45, u'x', 0}}},
            {"SS3 too long to keep", "\x1bO" + long_zeros + "5Px", {{'X', 45, u'x', 0}}},
            {"answer too long to keep", "\x1bP>|" + long_zeros + "\x1b\\x",
             {{'X', 45, u'x', 0}}},
            {"sequence at the length limit",
             "\x1b[" + std::string(KeyDecoder::sequence_limit - 6, '0') + "1;5A",
             {{VK_UP, 72, 0, ENH | CTRL}}},
            {"sequence a byte over the limit",
             "\x1b[" + std::string(KeyDecoder::sequence_limit - 5, '0') + "1;5Ax",
             {{'X', 45, u'x', 0}}},
            {"win32 record not asked for", "\x1b[112;59;0;1;0;1_", {}},
        },
        KeyTier::legacy);
}

TEST_F(KeyDecoderTest, LinuxConsoleNumbersShiftedFunctionKeysItsOwnWay)
{
    // Hides the file-level Case within this test. It holds the key expected under either numbering
    // of the same bytes.
    struct Case {
        std::string bytes;
        std::uint16_t rxvt;
        std::uint16_t linux_console;
    };
    // The shifted numbers lie two keys apart: 25 is F3 for rxvt and F1 for the Linux console, 34
    // is F10 and F8. The row with 17 is the control, an unshifted number that must read the same
    // under both settings.
    const Case cases[] = {
        {"\x1b[25~", VK_F3, VK_F1}, {"\x1b[29~", VK_F6, VK_F4},
        {"\x1b[34~", VK_F10, VK_F8}, {"\x1b[17~", VK_F6, VK_F6},
    };
    for (const Case& c : cases) {
        for (bool linux_console : {false, true}) {
            const auto got = decode(c.bytes, {.linux_console = linux_console});
            ASSERT_EQ(got.size(), 1u) << c.bytes;
            EXPECT_EQ(got[0].record.key.vk, linux_console ? c.linux_console : c.rxvt) << c.bytes;
        }
    }
}

// The modifier parameter is one more than the sum of Shift 1, Alt 2 and Ctrl 4, so 6 is Ctrl+Shift
// and 7 is Ctrl+Alt.
TEST_F(KeyDecoderTest, ModifyOtherKeysSequences)
{
    // The character follows console habits and not the code sent: Ctrl+Shift+H arrives as 72 and
    // gives 72 - 64 = 8, Ctrl+Enter gives 10, Ctrl+Backspace gives 127, and Ctrl+comma or
    // Ctrl+Alt+e gives 0. The xterm and tmux forms of the same key must agree.
    check(
        {
            {"Ctrl+a, xterm", "\x1b[27;5;97~", {{'A', 30, 1, CTRL}}},
            {"Ctrl+Shift+H, xterm", "\x1b[27;6;72~", {{'H', 35, 8, CTRL | SHIFT}}},
            {"Ctrl+Alt+e, xterm", "\x1b[27;7;101~", {{'E', 18, 0, CTRL | ALT}}},
            {"Alt+e, xterm", "\x1b[27;3;101~", {{'E', 18, u'e', ALT}}},
            {"Shift+Space, xterm", "\x1b[27;2;32~", {{VK_SPACE, 57, u' ', SHIFT}}},
            {"Ctrl+comma, xterm", "\x1b[27;5;44~", {{VK_OEM_COMMA, 51, 0, CTRL}}},
            {"Ctrl+Enter, xterm", "\x1b[27;5;13~", {{VK_RETURN, 28, 10, CTRL}}},
            {"Ctrl+Shift+H, tmux", "\x1b[72;6u", {{'H', 35, 8, CTRL | SHIFT}}},
            {"Ctrl+Enter, tmux", "\x1b[13;5u", {{VK_RETURN, 28, 10, CTRL}}},
            {"Ctrl+Backspace, tmux", "\x1b[127;5u", {{VK_BACK, 14, 127, CTRL}}},
            {"Shift+Tab, tmux", "\x1b[9;2u", {{VK_TAB, 15, 9, SHIFT}}},
            {"Ctrl+Shift+Left, tmux", "\x1b[1;6D", {{VK_LEFT, 75, 0, ENH | CTRL | SHIFT}}},
            {"Ctrl+Shift+F5, tmux", "\x1b[15;6~", {{VK_F5, 63, 0, CTRL | SHIFT}}},
            {"control code names no key", "\x1b[27;5;1~", {}},
        },
        KeyTier::modify);
}

// Modifiers are again one more than a sum, now with Super 8, Caps Lock 64 and Num Lock 128, so 65
// is Caps Lock alone and 129 Num Lock alone. A second value after a colon is the event, where 3 is
// a release.
TEST_F(KeyDecoderTest, KittySequences)
{
    constexpr std::uint32_t CAPS = STATE_CAPS_LOCK;
    constexpr std::uint32_t NUM = STATE_NUM_LOCK;
    // The final byte matters as much as the number: 13 with u is Enter, 13 with ~ is F3. For a
    // Cyrillic letter the base key 99 supplies key C and scan code 46, while the text, if sent,
    // supplies the character; without a base key the letter becomes a packet record with scan code
    // 0. Caps Lock turns a into A without setting the Shift bit. The Menu and Super keys are
    // recognised as sequences but give no record.
    check(
        {
            {"Esc", "\x1b[27u", {{VK_ESCAPE, 1, 27, 0}}},
            {"Enter", "\x1b[13u", {{VK_RETURN, 28, 13, 0}}},
            {"a", "\x1b[97u", {{'A', 30, u'a', 0}}},
            {"Shift+a", "\x1b[97;2u", {{'A', 30, u'A', SHIFT}}},
            {"Shift+a, alternate key", "\x1b[97:65;2u", {{'A', 30, u'A', SHIFT}}},
            {"Ctrl+a", "\x1b[97;5u", {{'A', 30, 1, CTRL}}},
            {"Alt+a", "\x1b[97;3u", {{'A', 30, u'a', ALT}}},
            {"Ctrl+Shift+q", "\x1b[113;6u", {{'Q', 16, 17, CTRL | SHIFT}}},
            {"a with Caps Lock", "\x1b[97;65u", {{'A', 30, u'A', CAPS}}},
            {"a with Num Lock", "\x1b[97;129u", {{'A', 30, u'a', NUM}}},
            {"a released", "\x1b[97;1:3u", {{'A', 30, u'a', 0, false}}},
            {"a with its text", "\x1b[97;2;65u", {{'A', 30, u'A', SHIFT}}},
            {"Cyrillic es with Ctrl, base key c", "\x1b[1089::99;5u", {{'C', 46, 3, CTRL}}},
            {"Cyrillic es, base key c, with text", "\x1b[1089::99;1;1089u",
             {{'C', 46, u'\u0441', 0}}},
            {"Cyrillic es, no base key", "\x1b[1089u", {{VK_PACKET, 0, u'\u0441', 0}}},
            {"F3", "\x1b[13~", {{VK_F3, 61, 0, 0}}},
            {"Ctrl+F1", "\x1b[1;5P", {{VK_F1, 59, 0, CTRL}}},
            {"F13", "\x1b[57376u", {{VK_F13, 100, 0, 0}}},
            {"keypad 0", "\x1b[57399u", {{VK_NUMPAD0, 82, u'0', 0}}},
            {"keypad Left", "\x1b[57417u", {{VK_LEFT, 75, 0, 0}}},
            {"keypad Enter", "\x1b[57414u", {{VK_RETURN, 28, 13, ENH}}},
            {"keypad /", "\x1b[57410u", {{VK_DIVIDE, 53, u'/', ENH}}},
            {"left Shift", "\x1b[57441;2u", {{VK_SHIFT, 42, 0, SHIFT}}},
            {"right Ctrl", "\x1b[57448;5u", {{VK_CONTROL, 29, 0, ENH | CTRL}}},
            {"Caps Lock", "\x1b[57358u", {{VK_CAPITAL, 58, 0, 0}}},
            {"Menu key", "\x1b[57363u", {}},
            {"Super", "\x1b[57444;9u", {}},
        },
        KeyTier::kitty);
}

// The fields are key code, scan code, character, down flag, control state and repeat count. The
// right Ctrl row has state 268 = 256 + 8 + 4: enhanced, left Ctrl and right Ctrl, passed on as
// they came.
TEST_F(KeyDecoderTest, Win32Records)
{
    constexpr std::uint32_t NUM = STATE_NUM_LOCK;
    // Records with key code 0 carry single characters: 27, 91 and 65 join into ESC [ A and come
    // out as one Up key. Their releases must add nothing, or each character would count twice. The
    // last row checks order: F1 has to stay between the x before it and the y after it although
    // records and plain bytes are held in separate buffers.
    check(
        {
            {"F1 down", "\x1b[112;59;0;1;0;1_", {{VK_F1, 59, 0, 0}}},
            {"F1 up", "\x1b[112;59;0;0;0;1_", {{VK_F1, 59, 0, 0, false}}},
            {"a with Num Lock", "\x1b[65;30;97;1;32;1_", {{'A', 30, u'a', NUM}}},
            {"right Ctrl", "\x1b[17;29;0;1;268;1_",
             {{VK_CONTROL, 29, 0, STATE_RIGHT_CTRL | STATE_LEFT_CTRL | ENH}}},
            {"Ctrl+Q", "\x1b[81;16;17;1;8;1_", {{'Q', 16, 17, CTRL}}},
            {"Esc", "\x1b[27;1;27;1;0;1_", {{VK_ESCAPE, 1, 27, 0}}},
            {"terminal's own characters make a sequence",
             "\x1b[0;0;27;1;0;1_\x1b[0;0;27;0;0;1_\x1b[0;0;91;1;0;1_\x1b[0;0;91;0;0;1_"
             "\x1b[0;0;65;1;0;1_\x1b[0;0;65;0;0;1_",
             {{VK_UP, 72, 0, ENH}}},
            {"record between legacy bytes", "x\x1b[112;59;0;1;0;1_y",
             {{'X', 45, u'x', 0}, {VK_F1, 59, 0, 0}, {'Y', 21, u'y', 0}}},
        },
        KeyTier::win32);
}

// The byte is derived from the character and the code page, whichever form the key came in. It is
// 0 when the page has no such character.
TEST_F(KeyDecoderTest, ByteFollowsTheCodePage)
{
    struct ByteCase {
        int code_page;
        std::string bytes;
        std::uint8_t byte;
    };
    // The character é is U+00E9, 233 in decimal, so the UTF-8, kitty and win32 rows all name the
    // same character: 0x82 in page 850 and 0xE9 in page 1252.
    const ByteCase cases[] = {
        {850, "\xc3\xa9", 0x82},
        {1252, "\xc3\xa9", 0xE9},
        {437, "\xe2\x82\xac", 0},  // the euro sign has no byte in 437
        {1252, "\xe2\x82\xac", 0x80},
        {850, "\x1b[233;1;233u", 0x82},
        {1252, "\x1b[65;30;233;1;0;1_", 0xE9},
    };
    for (const ByteCase& c : cases) {
        // The other forms read the same in every tier.
        const auto got = decode(c.bytes, {.tier = KeyTier::win32, .code_page = c.code_page});
        ASSERT_EQ(got.size(), 1u) << c.bytes;
        EXPECT_EQ(got[0].record.key.byte, c.byte) << c.code_page << " " << c.bytes;
    }
}

// Covers what the passing of time decides. Each step feeds, moves the clock, expires and takes, so
// a row pins down the step in which a key appears and not just that it appears.
TEST_F(KeyDecoderTest, EscWaitsItsDelay)
{
    struct Step {
        std::string bytes;   // fed first (none: only the clock moves)
        int advance_ms;      // then the clock moves and expire() runs
        std::vector<Key> keys;
    };
    struct TimedCase {
        const char* what;
        int delay;
        std::vector<Step> steps;
    };
    // Two introducer bytes and 512 digits make 514 bytes, past the limit with no final byte yet,
    // so the decoder is left in the middle of dropping.
    const std::string too_long = "\x1b[" + std::string(KeyDecoder::sequence_limit, '0');
    // The wait is over when it equals the limit: nothing at 49 ms, Esc at 50. The ESC delay
    // applies to a bare ESC, ESC [ or ESC O; once a parameter has come the longer wait of 500 ms
    // applies, here as 50 + 450. A second ESC settles the first at once and then waits itself. For
    // an overlong sequence a further byte restarts the wait, and after a full stall the next bytes
    // are keys again: 1 and A, not the end of the old sequence.
    const TimedCase cases[] = {
        {"lone ESC", 50, {{"\x1b", 49, {}}, {"", 1, {{VK_ESCAPE, 1, 27, 0}}}}},
        {"longer delay", 200, {{"\x1b", 199, {}}, {"", 1, {{VK_ESCAPE, 1, 27, 0}}}}},
        {"a key within the delay is Alt", 50, {{"\x1b", 30, {}}, {"q", 0, {{'Q', 16, u'q', ALT}}}}},
        {"a key after the delay is its own", 50,
         {{"\x1b", 60, {{VK_ESCAPE, 1, 27, 0}}}, {"q", 0, {{'Q', 16, u'q', 0}}}}},
        {"a late byte without expiry", 50,
         {{"\x1b", 0, {}}, {"", 0, {}}}},
        {"ESC [ alone is Alt+[", 50, {{"\x1b[", 50, {{VK_OEM_4, 26, u'[', ALT}}}}},
        {"ESC O alone is Alt+Shift+O", 50, {{"\x1bO", 50, {{'O', 24, u'O', ALT | SHIFT}}}}},
        {"two ESCs are two Esc keys", 50,
         {{"\x1b\x1b", 0, {{VK_ESCAPE, 1, 27, 0}}}, {"", 50, {{VK_ESCAPE, 1, 27, 0}}}}},
        {"a broken-off sequence is dropped", 50,
         {{"\x1b[1;5", 50, {}}, {"", 450, {}}, {"A", 0, {{'A', 30, u'A', SHIFT}}}}},
        {"a sequence split over a short pause", 50,
         {{"\x1b[1;", 100, {}}, {"5A", 0, {{VK_UP, 72, 0, ENH | CTRL}}}}},
        {"a split UTF-8 character waits", 50,
         {{"\xc3", 100, {}}, {"\xa9", 0, {{VK_PACKET, 0, u'\u00e9', 0}}}}},
        {"a sequence too long to keep is dropped until it ends", 50,
         {{too_long, 499, {}}, {"1A", 0, {}}, {"b", 0, {{'B', 48, u'b', 0}}}}},
        {"a sequence too long to keep is dropped until it stalls", 50,
         {{too_long, 0, {}}, {"1", KeyDecoder::partial_sequence_ms, {}},
          {"1A", 0, {{'1', 2, u'1', 0}, {'A', 30, u'A', SHIFT}}}}},
    };
    for (const TimedCase& c : cases) {
        KeyDecoder d(c.delay);
        int n = 0;
        for (const Step& s : c.steps) {
            // A step without bytes still calls feed(), and this must not restart the wait: the
            // lone ESC row needs its 49 ms and 1 ms to add up to 50.
            d.feed(s.bytes);
            clock.advance_ms(s.advance_ms);
            d.expire();
            const auto got = d.take();
            SCOPED_TRACE(std::string(c.what) + " step " + std::to_string(n++) + ": got " +
                         describe(got));
            // Fatal, because the loop below reads the expected keys by index.
            ASSERT_EQ(got.size(), s.keys.size());
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].record.key.vk, s.keys[i].vk);
                EXPECT_EQ(got[i].record.key.unicode, s.keys[i].ch);
                EXPECT_EQ(got[i].record.key.state, s.keys[i].state);
            }
        }
    }
}

// Follows the wait as it changes kind. The value returned is the time left since the last byte,
// not the full length of the wait.
TEST_F(KeyDecoderTest, TimeoutIsReported)
{
    KeyDecoder d(50);
    EXPECT_EQ(d.ms_until_timeout(), -1);
    d.feed("\x1b");
    EXPECT_EQ(d.ms_until_timeout(), 50);
    clock.advance_ms(20);
    EXPECT_EQ(d.ms_until_timeout(), 30);
    // The parameter turns a possible Esc key into a sequence under way, so the longer limit
    // applies, counted afresh from these bytes; the 20 ms already spent no longer count.
    d.feed("[1");
    EXPECT_EQ(d.ms_until_timeout(), KeyDecoder::partial_sequence_ms);
    d.feed("~");
    // The Home key is decoded but not yet taken. Finished input does not count as waiting, so
    // there is no timeout to report.
    EXPECT_EQ(d.ms_until_timeout(), -1);
    // An open paste waits by its own limit, even though the text that has come so far is not an
    // unfinished sequence.
    d.feed("\x1b[200~ab");
    EXPECT_EQ(d.ms_until_timeout(), KeyDecoder::paste_stall_ms);
}

// What a mouse record must say. Cells count from 0, whereas the reports in the table count from 1.
struct Mouse {
    int col;
    int row;
    // The buttons held after the event, not the one that changed; for the wheel, the signed step
    // in the high 16 bits.
    std::uint32_t buttons;
    std::uint32_t flags;
    std::uint32_t state;
};

// The button number is a sum: 0 to 2 name the button, 4 adds Shift, 8 Alt, 16 Ctrl, 32 motion and
// 64 the wheel. So 17 is the middle button with Ctrl, and 12 the left button with Shift and Alt.
TEST_F(KeyDecoderTest, MouseReports)
{
    struct MouseCase {
        const char* what;
        std::string bytes;
        std::vector<Mouse> events;
    };
    const std::uint32_t up = static_cast<std::uint32_t>(KeyDecoder::wheel_step) << 16;
    // A step of -120 as a 16-bit value: 0x10000 - 120 = 0xFF88, shifted to 0xFF880000. The cast
    // comes before the shift because the result does not fit a signed int.
    const std::uint32_t down = static_cast<std::uint32_t>(0x10000 - KeyDecoder::wheel_step) << 16;
    // Releasing the left of two held buttons must leave the right one, which the decoder remembers
    // between reports. X10 reports add 32 to each value: a space is button 0, '!' is 33 and so
    // column 1, cell 0, and '#' is 3, a release that names no button. Sideways wheels, extra
    // buttons and a column of 0 give no record.
    const MouseCase cases[] = {
        {"left click", "\x1b[<0;11;6M\x1b[<0;11;6m",
         {{10, 5, MOUSE_LEFT, 0, 0}, {10, 5, 0, 0, 0}}},
        {"right press", "\x1b[<2;1;1M", {{0, 0, MOUSE_RIGHT, 0, 0}}},
        {"middle press with Ctrl", "\x1b[<17;3;4M", {{2, 3, MOUSE_MIDDLE, 0, CTRL}}},
        {"Shift+Alt left press", "\x1b[<12;3;4M", {{2, 3, MOUSE_LEFT, 0, SHIFT | ALT}}},
        {"drag", "\x1b[<0;3;4M\x1b[<32;4;4M",
         {{2, 3, MOUSE_LEFT, 0, 0}, {3, 3, MOUSE_LEFT, MOUSE_MOVED, 0}}},
        {"two buttons", "\x1b[<0;3;4M\x1b[<2;3;4M\x1b[<0;3;4m",
         {{2, 3, MOUSE_LEFT, 0, 0},
          {2, 3, MOUSE_LEFT | MOUSE_RIGHT, 0, 0},
          {2, 3, MOUSE_RIGHT, 0, 0}}},
        {"wheel up", "\x1b[<64;5;5M", {{4, 4, up, MOUSE_WHEELED, 0}}},
        {"wheel down", "\x1b[<65;5;5M", {{4, 4, down, MOUSE_WHEELED, 0}}},
        {"sideways wheel", "\x1b[<66;5;5M", {}},
        {"extra button", "\x1b[<128;5;5M", {}},
        {"X10 press and release", "\x1b[M !!\x1b[M#!!", {{0, 0, MOUSE_LEFT, 0, 0}, {0, 0, 0, 0, 0}}},
        {"cell zero is no cell", "\x1b[<0;0;5M", {}},
    };
    for (const MouseCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto got = decode(c.bytes);
        ASSERT_EQ(got.size(), c.events.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i].record.kind, InputRecord::Kind::mouse);
            const MouseEvent& m = got[i].record.mouse;
            EXPECT_EQ(m.col, c.events[i].col);
            EXPECT_EQ(m.row, c.events[i].row);
            EXPECT_EQ(m.buttons, c.events[i].buttons);
            EXPECT_EQ(m.flags, c.events[i].flags);
            EXPECT_EQ(m.state, c.events[i].state);
        }
    }
}

// The reports carry no click count, so the flag rests on the time and cell of the previous left
// press.
TEST_F(KeyDecoderTest, DoubleClicksComeFromTiming)
{
    struct Press {
        // Time that passes before this press, counted from the press before it.
        int wait_ms;
        std::string where;  // "x;y"
        bool doubled;
    };
    struct ClickCase {
        const char* what;
        std::vector<Press> presses;
    };
    // The limit is inclusive: 500 ms still doubles, 501 does not. A double click uses up the press
    // it was paired with, so a third quick press is a plain one and not a second double.
    const ClickCase cases[] = {
        {"quick second press", {{0, "5;5", false}, {300, "5;5", true}}},
        {"at the limit", {{0, "5;5", false}, {KeyDecoder::double_click_ms, "5;5", true}}},
        {"too slow", {{0, "5;5", false}, {KeyDecoder::double_click_ms + 1, "5;5", false}}},
        {"another cell", {{0, "5;5", false}, {100, "6;5", false}}},
        {"a third press starts over", {{0, "5;5", false}, {100, "5;5", true}, {100, "5;5", false}}},
    };
    for (const ClickCase& c : cases) {
        // The clock runs on between rows and the cell is often the same, so an old decoder could
        // pair a press with the last one of the row before.
        KeyDecoder d;
        for (const Press& p : c.presses) {
            clock.advance_ms(p.wait_ms);
            // Press and release go in together, giving two records. The flag is checked on the
            // first, the press.
            d.feed("\x1b[<0;" + p.where + "M\x1b[<0;" + p.where + "m");
            const auto got = d.take();
            ASSERT_EQ(got.size(), 2u) << c.what;
            EXPECT_EQ(got[0].record.mouse.flags, p.doubled ? MOUSE_DOUBLE_CLICK : 0u) << c.what;
        }
    }
}

// A paste must come out as one input with its bytes untouched, whatever they look like and however
// they arrive.
TEST_F(KeyDecoderTest, PastesArriveWhole)
{
    struct Piece {
        std::string bytes;
        int advance_ms;
    };
    struct PasteCase {
        const char* what;
        KeyTier tier;
        std::vector<Piece> pieces;
        std::string paste;
        // Keys expected after the paste, which show that the decoder went back to reading keys at
        // the end marker.
        std::vector<std::uint16_t> then_keys;
    };
    // In the split case ESC [ 2 may be text or the start of the end marker, so it is held back
    // until 01~ settles it and does not leak into the paste. The stalled case has no end marker
    // and is handed over after 2000 ms. In the win32 case the character fields spell ESC [ 200~,
    // then 104 and 105 for hi, then ESC [ 201~, so the markers must be found after the records are
    // put back together.
    const PasteCase cases[] = {
        {"plain", KeyTier::legacy, {{"\x1b[200~hello\r\nworld\x1b[201~", 0}}, "hello\r\nworld", {}},
        {"sequences inside are text", KeyTier::legacy,
         {{"\x1b[200~\x1b[A\x03\x1b[201~", 0}}, "\x1b[A\x03", {}},
        {"win32-shaped text inside is text", KeyTier::modify,
         {{"\x1b[200~\x1b[1;2_\x1b[201~", 0}}, "\x1b[1;2_", {}},
        {"end marker split", KeyTier::legacy,
         {{"\x1b[200~ab\x1b[2", 0}, {"01~x", 0}}, "ab", {'X'}},
        {"stalled paste", KeyTier::legacy, {{"\x1b[200~abc", KeyDecoder::paste_stall_ms}}, "abc", {}},
        {"win32 terminal sends it as records", KeyTier::win32,
         {{"\x1b[0;0;27;1;0;1_\x1b[0;0;91;1;0;1_\x1b[0;0;50;1;0;1_\x1b[0;0;48;1;0;1_"
           "\x1b[0;0;48;1;0;1_\x1b[0;0;126;1;0;1_\x1b[0;0;104;1;0;1_\x1b[0;0;105;1;0;1_"
           "\x1b[0;0;27;1;0;1_\x1b[0;0;91;1;0;1_\x1b[0;0;50;1;0;1_\x1b[0;0;48;1;0;1_"
           "\x1b[0;0;49;1;0;1_\x1b[0;0;126;1;0;1_",
           0}},
         "hi",
         {}},
    };
    for (const PasteCase& c : cases) {
        KeyDecoder d;
        d.set_tier(c.tier);
        std::vector<DecodedInput> got;
        for (const Piece& p : c.pieces) {
            d.feed(p.bytes);
            clock.advance_ms(p.advance_ms);
            // Runs after each piece, even when no time has passed, so it also checks that expiry
            // leaves a paste alone before its time.
            d.expire();
            for (auto& x : d.take())
                got.push_back(std::move(x));
        }
        SCOPED_TRACE(std::string(c.what) + ": got " + describe(got));
        ASSERT_EQ(got.size(), 1 + c.then_keys.size());
        EXPECT_EQ(got[0].kind, DecodedInput::Kind::paste);
        EXPECT_EQ(got[0].paste, c.paste);
        for (std::size_t i = 0; i < c.then_keys.size(); ++i)
            EXPECT_EQ(got[1 + i].record.key.vk, c.then_keys[i]);
    }
}

// Answers must come out as reports and not as keys, also when they arrive one byte at a time.
TEST_F(KeyDecoderTest, TerminalAnswers)
{
    using K = TerminalReport::Kind;
    struct ReportCase {
        std::string bytes;
        TerminalReport report;
    };
    // Device attributes keep none of their parameters, so both answers give the same report. A
    // mode state fills number and value, kitty flags fill the value alone. Version and font texts
    // may end in BEL or in ESC \, and neither terminator belongs to the text.
    const ReportCase cases[] = {
        {"\x1b[?1;2c", {K::device_attributes, 0, 0, {}}},
        {"\x1b[?62;22;52c", {K::device_attributes, 0, 0, {}}},
        {"\x1b[?2026;2$y", {K::mode_state, 2026, 2, {}}},
        {"\x1b[?9001;0$y", {K::mode_state, 9001, 0, {}}},
        {"\x1b[?29u", {K::kitty_flags, 0, 29, {}}},
        {"\x1b[>4;2m", {K::modify_keys, 4, 2, {}}},
        {"\x1bP>|tmux 3.3a\x1b\\", {K::version, 0, 0, "tmux 3.3a"}},
        {"\x1bP>|XTerm(379)\x07", {K::version, 0, 0, "XTerm(379)"}},
        {"\x1b]50;xft:DejaVu Sans Mono:size=14\x07", {K::font, 0, 0, "xft:DejaVu Sans Mono:size=14"}},
        {"\x1b]50;fixed\x1b\\", {K::font, 0, 0, "fixed"}},
    };
    for (const ReportCase& c : cases) {
        const auto got = decode(c.bytes);
        ASSERT_EQ(got.size(), 1u) << c.bytes;
        EXPECT_EQ(got[0].kind, DecodedInput::Kind::report);
        EXPECT_EQ(got[0].report, c.report) << c.bytes;
    }
}

// ESC ] is Alt+] unless a font answer follows.
TEST_F(KeyDecoderTest, AltRightBracketIsNoFontAnswer)
{
    // The letter already rules out a font answer, so the key must come without any wait; decode()
    // does not move the clock or expire anything.
    const auto got = decode("\x1b]a");
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0].kind, DecodedInput::Kind::record);
    EXPECT_EQ(got[0].record.key.unicode, u']');
    // Tests the bit and not the whole state, so the check is about Alt alone.
    EXPECT_NE(got[0].record.key.state & STATE_LEFT_ALT, 0u);
}

// Names and tiers must map both ways, since a spelling changed on one side alone would make a tier
// impossible to ask for by its own name. An unknown or empty name gives no tier instead of a
// default. No clock is involved, so the fixture is not used.
TEST(KeyTierNames, RoundTrip)
{
    for (KeyTier t : {KeyTier::win32, KeyTier::kitty, KeyTier::modify, KeyTier::legacy})
        EXPECT_EQ(parse_key_tier(key_tier_name(t)), t);
    EXPECT_EQ(parse_key_tier("xterm"), std::nullopt);
    EXPECT_EQ(parse_key_tier(""), std::nullopt);
}

}  // namespace
}  // namespace veldor::plat::con

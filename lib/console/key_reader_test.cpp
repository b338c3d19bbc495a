#include "console/key_reader.h"

#include "console/keyboard_macros.h"
#include "console/screen.h"
#include "indexdata/keyboard_chars.h"
#include "indexdata/program_options.h"
#include "keys_fixture.h"
#include "platform/key_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace veldor {
namespace {

using namespace plat::con;

using testing::ALT;
using testing::CTRL;
using testing::SHIFT;

class KeyReaderTest : public testing::KeysTest {};

using Script = std::function<void(MemoryDevice&)>;
using Codes = std::vector<KeyCode>;

struct Case {
    const char* what;
    Script script;
    Codes expected;
};

void check(KeyReaderTest& test, MemoryDevice& dev, const std::vector<Case>& cases,
           std::function<Codes()> read)
{
    for (const auto& c : cases) {
        reset_key_reader();
        c.script(dev);
        EXPECT_EQ(read(), c.expected) << c.what;
    }
    (void)test;
}

TEST_F(KeyReaderTest, FunctionKeysUnderEachModifier)
{
    macro_table[12] = {'s', 'h', 0};  // Shift+F1
    macro_table[2] = {'a', 'b', 'c', 0};  // Alt+F3
    macro_table[38] = {'x', 0};  // Ctrl+Shift+F3
    macro_table[25] = {'y', 0};  // Alt+Shift+F2
    const std::vector<Case> cases = {
        {"F1", [](MemoryDevice& d) { d.key(VK_F1); }, {KEY_ABANDON}},
        {"F2..F6", [](MemoryDevice& d) {
             d.key(VK_F2).key(VK_F3).key(VK_F4).key(VK_F5).key(VK_F6);
         }, {3, 26, 2, 6, 20}},
        {"F7 queues the blocker", [](MemoryDevice& d) { d.key(VK_F7); }, {126, '!', '~'}},
        {"F8..F12", [](MemoryDevice& d) {
             d.key(VK_F8).key(VK_F9).key(VK_F10).key(VK_F11).key(VK_F12);
         }, {126, 14, 95, KEY_F11, KEY_F12}},
        {"Ctrl+F3, Ctrl+F4", [](MemoryDevice& d) { d.key(VK_F3, CTRL).key(VK_F4, CTRL); },
         {KEY_HELP, 2}},
        {"Shift+F1 plays slot 12", [](MemoryDevice& d) { d.key(VK_F1, SHIFT); }, {'s', 'h'}},
        {"Alt+F3 plays slot 2", [](MemoryDevice& d) { d.key(VK_F3, ALT); }, {'a', 'b', 'c'}},
        {"Ctrl+Shift+F3 plays slot 38", [](MemoryDevice& d) { d.key(VK_F3, CTRL | SHIFT); },
         {'x'}},
        {"Alt+Shift+F2 plays slot 25", [](MemoryDevice& d) { d.key(VK_F2, ALT | SHIFT); },
         {'y'}},
        {"empty slot gives 0", [](MemoryDevice& d) { d.key(VK_F4, ALT); }, {0}},
        {"Alt+Ctrl+F1, F3, F6, F10", [](MemoryDevice& d) {
             d.key(VK_F1, ALT | CTRL).key(VK_F3, ALT | CTRL).key(VK_F6, ALT | CTRL).key(
                 VK_F10, ALT | CTRL);
         }, {KEY_HELP, KEY_ALT_CTRL_F3, KEY_ALT_CTRL_F6, KEY_HELP}},
        {"Alt+Ctrl+F3 with Shift keeps its code, F2 its Alt+Shift slot",
         [](MemoryDevice& d) { d.key(VK_F3, ALT | CTRL | SHIFT).key(VK_F2, ALT | CTRL | SHIFT); },
         {KEY_ALT_CTRL_F3, 'y'}},
        {"Alt+Ctrl+F4 is Alt+F4", [](MemoryDevice& d) { d.key(VK_F3, ALT | CTRL).key(VK_F4, ALT | CTRL); },
         {KEY_ALT_CTRL_F3, 0}},
    };
    check(*this, dev, cases, [this] { return keys(); });
}

TEST_F(KeyReaderTest, FunctionKeySwap)
{
    FUNCTION_KEY_SWAP = 1;
    dev.key(VK_F9).key(VK_F11).ctrl('n').key(VK_F9, CTRL);
    EXPECT_EQ(keys(), (Codes{KEY_F11, 14, KEY_F11, KEY_F11}));
}

TEST_F(KeyReaderTest, CursorAndEditingKeys)
{
    const std::vector<Case> cases = {
        {"arrows", [](MemoryDevice& d) { d.key(VK_UP).key(VK_DOWN).key(VK_LEFT).key(VK_RIGHT); },
         {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT}},
        {"Shift arrows", [](MemoryDevice& d) {
             d.key(VK_UP, SHIFT).key(VK_DOWN, SHIFT).key(VK_LEFT, SHIFT).key(VK_RIGHT, SHIFT);
         }, {KEY_SHIFT_UP, KEY_SHIFT_DOWN, KEY_LEFT, KEY_RIGHT}},
        {"Ctrl arrows", [](MemoryDevice& d) {
             d.key(VK_UP, CTRL).key(VK_DOWN, CTRL).key(VK_LEFT, CTRL).key(VK_RIGHT, CTRL);
         }, {26, KEY_PAGE_DOWN, KEY_WORD_LEFT, KEY_WORD_RIGHT}},
        {"Alt arrows", [](MemoryDevice& d) {
             d.key(VK_UP, ALT).key(VK_DOWN, ALT).key(VK_LEFT, ALT).key(VK_RIGHT, ALT);
         }, {KEY_ALT_UP, KEY_ALT_DOWN, KEY_ALT_LEFT, KEY_ALT_RIGHT}},
        {"Alt+Shift arrows move boxes", [](MemoryDevice& d) {
             d.key(VK_UP, ALT | SHIFT).key(VK_DOWN, ALT | SHIFT).key(VK_LEFT, ALT | SHIFT).key(
                 VK_RIGHT, ALT | SHIFT);
         }, {KEY_MOVE_BOX_UP, KEY_MOVE_BOX_DOWN, KEY_MOVE_BOX_LEFT, KEY_MOVE_BOX_RIGHT}},
        {"Home End PgUp PgDn Ins Del", [](MemoryDevice& d) {
             d.key(VK_HOME).key(VK_END).key(VK_PRIOR).key(VK_NEXT).key(VK_INSERT).key(VK_DELETE);
         }, {KEY_HOME, KEY_END, KEY_PAGE_UP, KEY_PAGE_DOWN, KEY_INSERT, KEY_DELETE}},
        {"with Ctrl", [](MemoryDevice& d) {
             d.key(VK_HOME, CTRL).key(VK_END, CTRL).key(VK_PRIOR, CTRL).key(VK_NEXT, CTRL)
                 .key(VK_INSERT, CTRL).key(VK_DELETE, CTRL).key(VK_BACK, CTRL);
         }, {KEY_TOP, KEY_BOTTOM, KEY_TOP, KEY_BOTTOM, KEY_CTRL_INSERT, KEY_CTRL_DELETE,
             KEY_CTRL_BACKSPACE}},
        {"with Shift and Alt", [](MemoryDevice& d) {
             d.key(VK_END, SHIFT).key(VK_PRIOR, SHIFT).key(VK_NEXT, SHIFT).key(VK_END, ALT)
                 .key(VK_INSERT, ALT).key(VK_HOME, ALT | CTRL).key(VK_BACK, ALT);
         }, {KEY_SHIFT_END, KEY_SHIFT_PAGE_UP, KEY_SHIFT_PAGE_DOWN, KEY_ALT_END, KEY_ALT_INSERT,
             KEY_TOP, KEY_BACKSPACE}},
        {"keypad with Num Lock on gives digits and the full stop", [](MemoryDevice& d) {
             d.set_locks(false, true, false).key(VK_NUMPAD7).key(VK_DECIMAL).set_locks(false, false, false);
         }, {'7', '.'}},
        {"keypad with Num Lock off moves", [](MemoryDevice& d) {
             d.set_locks(false, false, false).key(VK_HOME).key(VK_SUBTRACT).key(VK_ADD);
         }, {KEY_HOME, KEY_ALT_UP, KEY_ALT_DOWN}},
    };
    check(*this, dev, cases, [this] { return keys(); });
}

TEST_F(KeyReaderTest, OtherKeys)
{
    const std::vector<Case> cases = {
        {"Enter, Ctrl+Enter, Esc, Tab, Shift+Tab", [](MemoryDevice& d) {
             d.key(VK_RETURN).key(VK_RETURN, CTRL).key(VK_ESCAPE).key(VK_TAB).key(VK_TAB, SHIFT);
         }, {13, 10, 27, KEY_TAB, KEY_TAB}},
        {"keypad star", [](MemoryDevice& d) { d.key(VK_MULTIPLY); }, {96}},
        {"Ctrl+letters", [](MemoryDevice& d) { d.ctrl('q').ctrl('a').ctrl('z'); },
         {KEY_ABANDON, 1, 26}},
        {"Ctrl+C", [](MemoryDevice& d) { d.ctrl('c'); }, {KEY_CTRL_C_PRESSED}},
        {"Ctrl with comma, digits, Esc", [](MemoryDevice& d) {
             d.ctrl(',').ctrl('.').ctrl('3').ctrl('0').ctrl('-').ctrl('=').key(VK_ESCAPE, CTRL);
         }, {KEY_LEFT, '.', '3', '0', '-', '=', 27}},
        {"typed text in the code page", [](MemoryDevice& d) { d.type("aZ~\xc3\xa9"); },
         {'a', 'Z', '~', 130}},
        {"Alt+digits", [](MemoryDevice& d) {
             d.alt('3').alt('4').alt('5').alt('6').alt('7').alt('8').alt('9').alt('0');
         }, {KEY_ALT_3, KEY_ALT_4, KEY_ALT_5, KEY_ALT_6, KEY_ALT_7, KEY_ALT_8, KEY_ALT_9,
             KEY_ALT_0}},
        {"Alt+1 without an idle hook gives nothing", [](MemoryDevice& d) { d.alt('1').type("k"); },
         {'k'}},
        {"right click is Enter, left click and double click", [](MemoryDevice& d) {
             d.right_click(3, 4).click(7, 8).double_click(9, 10);
         }, {13, KEY_MOUSE_CLICK, KEY_MOUSE_CLICK, KEY_MOUSE_DOUBLE_CLICK}},
    };
    check(*this, dev, cases, [this] { return keys(); });
    EXPECT_EQ(mouse_col, 9);
    EXPECT_EQ(mouse_row, 10);
}

// Code page 437 has alpha at 224 and 850 O acute: a reader of bytes takes them as it takes the
// letters beside them. 224 was once the lead byte of an extended key, which has no character.
TEST_F(KeyReaderTest, LettersAt224AreTypedAsTheirBytes)
{
    dev.set_output_code_page(850);
    dev.type("\u00d3\u00df");
    EXPECT_EQ(keys(), (Codes{224, 225}));
    dev.set_output_code_page(437);
    dev.type("\u03b1\u0398\u03a3\u00df");
    EXPECT_EQ(keys(), (Codes{224, 233, 228, 225}));
    dev.type("\u03b1");
    EXPECT_EQ(keys(1), (Codes{0x3B1}));
}

// A character the code page lacks gives a reader of bytes nothing, yet the user pressed a key:
// it ends a wait for one key, which gives 0, and what was typed after it is read next. A plain
// read passes it over; a wide wait takes it as its character.
TEST_F(KeyReaderTest, AnyKeyEndsAWaitForOneKey)
{
    dev.type("\u20acb");
    EXPECT_EQ(await_key(), 0);
    EXPECT_EQ(get_key(0, 0), 'b');
    // An emoji's two halves are one key: the second does not end the next wait.
    dev.type("\U0001F600c");
    EXPECT_EQ(get_any_key(0, 1), 0);
    EXPECT_EQ(await_key(), 'c');
    dev.type("\U0001F600c");
    EXPECT_EQ(await_key(1), 0xD83D);
    EXPECT_EQ(await_key(1), 'c');
    dev.type("\u20acd");
    EXPECT_EQ(get_key(0, 0), 'd');
    dev.type("\u20ac");
    EXPECT_EQ(await_key(1), 0x20AC);

    // So also while the idle save looks for input.
    idle_autosave = [] {};
    SAVE_INTERVAL = 300;
    dev.idle(2'000).type("\u4e2de");
    EXPECT_EQ(await_key(), 0);
    EXPECT_EQ(get_key(0, 0), 'e');
}

// A notice that comes up while the user types on takes the keys it asks for and a click; any
// other key ends its wait too but stays to be read next, in the reader's own mode.
TEST_F(KeyReaderTest, ANoticeTakesItsKeysAndLeavesTypingOnToTheNextRead)
{
    const std::array<KeyCode, 3> answers = {KEY_ESCAPE, KEY_ENTER, KEY_ABANDON};
    struct NoticeCase {
        const char* what;
        Script script;
        KeyCode answered;
        Codes after;  // read wide
    };
    const std::vector<NoticeCase> cases = {
        {"Esc", [](MemoryDevice& d) { d.key(VK_ESCAPE).type("a"); }, KEY_ESCAPE, {'a'}},
        {"Enter", [](MemoryDevice& d) { d.key(VK_RETURN).type("a"); }, KEY_ENTER, {'a'}},
        {"F1", [](MemoryDevice& d) { d.key(VK_F1).type("a"); }, KEY_ABANDON, {'a'}},
        {"Ctrl+Q", [](MemoryDevice& d) { d.ctrl('q'); }, KEY_ABANDON, {}},
        {"a click", [](MemoryDevice& d) { d.click(3, 4).type("a"); }, KEY_MOUSE_CLICK, {'a'}},
        {"the right button is Enter", [](MemoryDevice& d) { d.right_click(3, 4); }, KEY_ENTER,
         {}},
        {"a modifier and a resize pass", [](MemoryDevice& d) {
             d.key(VK_SHIFT).resize(80, 25).key(VK_ESCAPE);
         }, KEY_ESCAPE, {}},
        {"typing on", [](MemoryDevice& d) { d.type("Zulu, 5\n"); }, 0,
         {'Z', 'u', 'l', 'u', ',', ' ', '5', KEY_ENTER}},
        {"a letter beyond ASCII", [](MemoryDevice& d) { d.type("\u00fc\u20ac"); }, 0,
         {0xFC, 0x20AC}},
        {"Alt+Esc", [](MemoryDevice& d) { d.key(VK_ESCAPE, ALT); }, 0, {KEY_ESCAPE}},
        {"an arrow", [](MemoryDevice& d) { d.key(VK_UP); }, 0, {KEY_UP}},
        {"another function key", [](MemoryDevice& d) { d.key(VK_F2); }, 0, {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset_key_reader();
        c.script(dev);
        EXPECT_EQ(await_notice_key(answers), c.answered);
        EXPECT_EQ(keys(1), c.after);
    }

    // Keys already queued come first, as get_key reads them.
    key_buffer = u"\x1bq";
    dev.type("r");
    EXPECT_EQ(await_notice_key(answers), KEY_ESCAPE);
    EXPECT_EQ(keys(1), (Codes{'q', 'r'}));
    key_buffer = u"xy";
    EXPECT_EQ(await_notice_key(answers), 0);
    EXPECT_EQ(keys(1), (Codes{'x', 'y'}));
}

TEST_F(KeyReaderTest, AltTables)
{
    const std::vector<Case> cases = {
        {"Alt letters with codes", [](MemoryDevice& d) { d.alt('q').alt('f').alt('m'); },
         {KEY_ALT_Q, KEY_ALT_F, KEY_ALT_M}},
        {"Alt letters with characters", [](MemoryDevice& d) {
             d.alt('e').alt('a').alt('n').alt_shift('e');
         }, {0x89, 0x84, 0xA4, 0xD3}},  // e-umlaut, a-umlaut, n-tilde, E-umlaut in 850
        {"Alt punctuation", [](MemoryDevice& d) { d.alt('-').alt('=').alt_shift(','); },
         {196, '{', ',', '}', ' ', 174}},
        {"Alt+Shift letters", [](MemoryDevice& d) { d.alt_shift('b').alt_shift('z').alt_shift('1'); },
         {KEY_ALT_SHIFT_B, KEY_ALT_SHIFT_Z, 173}},
        {"Alt+Ctrl letters", [](MemoryDevice& d) {
             d.ctrl_alt('e').ctrl_alt('l').key('L', ALT | CTRL | SHIFT).key('E', ALT | CTRL | SHIFT);
         }, {0x82, KEY_ALT_CTRL_L, KEY_ALT_CTRL_SHIFT_L, 0x90}},
    };
    check(*this, dev, cases, [this] { return keys(); });
}

TEST_F(KeyReaderTest, CtrlShiftTable)
{
    const std::vector<Case> cases = {
        {"Q queues its quote codes", [](MemoryDevice& d) { d.ctrl_shift('q'); },
         {'{', '[', ';', ';', ']', '}', '{', '[', ':', ':', ']', '}', KEY_LEFT, KEY_LEFT, KEY_LEFT,
          KEY_LEFT, KEY_LEFT, KEY_LEFT}},
        {"I and B", [](MemoryDevice& d) { d.ctrl_shift('i').ctrl_shift('b'); },
         {'^', '^', ' ', KEY_LEFT, KEY_LEFT, '\\', '\\', ' ', KEY_LEFT, KEY_LEFT}},
        {"codes", [](MemoryDevice& d) {
             d.ctrl_shift('e').ctrl_shift('y').ctrl_shift('p').ctrl_shift('d').ctrl_shift('l')
                 .ctrl_shift('h').ctrl_shift('k').ctrl_shift('c').key(VK_SPACE, CTRL | SHIFT);
         }, {KEY_CTRL_SHIFT_E, KEY_CTRL_SHIFT_Y, KEY_CTRL_SHIFT_P, KEY_CTRL_SHIFT_D,
             KEY_CTRL_SHIFT_L, KEY_CTRL_SHIFT_H, KEY_CTRL_SHIFT_K, 3, 255}},
    };
    check(*this, dev, cases, [this] { return keys(); });
}

TEST_F(KeyReaderTest, QueuedTextThatDoesNotFitIsDropped)
{
    EXPECT_TRUE(queue_keys(std::u16string(KEY_BUFFER_SIZE - 2, u'z')));
    EXPECT_FALSE(queue_keys(u"ab"));
    EXPECT_TRUE(queue_keys(u"a"));
    EXPECT_FALSE(queue_keys(u"b"));
    EXPECT_EQ(key_buffer.size(), KEY_BUFFER_SIZE - 1);
}

TEST_F(KeyReaderTest, DeadKeysInWideMode)
{
    set_codepage_tables(2000);
    const std::vector<Case> cases = {
        {"Ctrl+' then e", [](MemoryDevice& d) { d.ctrl('\'').type("e"); }, {0xE9}},
        {"Ctrl+' then 1 gives the 1", [](MemoryDevice& d) { d.ctrl('\'').type("1"); }, {'1'}},
        {"Ctrl+Shift+V then s", [](MemoryDevice& d) { d.ctrl_shift('v').type("s"); }, {0x161}},
        {"Ctrl+Shift+/ then L", [](MemoryDevice& d) { d.ctrl_shift('/').type("L"); }, {0x141}},
        {"Ctrl+\\ then n", [](MemoryDevice& d) { d.ctrl('\\').type("n"); }, {0xF1}},
        {"Ctrl+6 then W", [](MemoryDevice& d) { d.ctrl('6').type("W"); }, {0x174}},
    };
    check(*this, dev, cases, [this] { return keys(1); });

    // The hint names the accent until the next key.
    reset_key_reader();
    dev.ctrl_shift('f');
    dev.type("g");
    EXPECT_EQ(get_key(1, 0), 0x11F);
    EXPECT_EQ(cells(5, 2, 6), "      ");

    // In 8-bit mode the dead keys do nothing.
    set_codepage_tables(850);
    reset_key_reader();
    dev.ctrl('\'').type("e");
    EXPECT_EQ(keys(), (Codes{'e'}));
}

TEST_F(KeyReaderTest, DeadKeyHintIsShownWhileWaiting)
{
    set_codepage_tables(2000);
    dev.ctrl('\'');
    EXPECT_THROW(get_key(1, 0), ScriptExhausted);
    EXPECT_EQ(cells(5, 2, 5), "acute");
    EXPECT_EQ(dead_key_state, 4);
    dev.type("a");
    EXPECT_EQ(get_key(1, 0), 0xE1);
    EXPECT_EQ(cells(5, 2, 5), "     ");
}

TEST_F(KeyReaderTest, CircumflexAndGraveEntry)
{
    WARN_FOR_NUMLOCK = 0;
    IGNORE_NUM_LOCK = 0;
    dev.set_locks(false, true, false);
    dev.alt('e').ctrl_alt('e').alt('w').ctrl_alt('w').alt_shift('a');
    EXPECT_EQ(keys(), (Codes{0x88, 0x8A, 'w', 'w', 0xB6}));  // ê è, ŵ as its base letter, Â
    dev.alt('e');
    EXPECT_EQ(keys(0, 1), (Codes{0x89}));  // a menu gets its Alt+E

    IGNORE_NUM_LOCK = 1;
    diacritic_mode = 0;
    dev.alt('e').ctrl_shift('n').alt('e');
    EXPECT_EQ(keys(), (Codes{0x89, KEY_ALT_3, 0x88}));
}

TEST_F(KeyReaderTest, GreekEntry)
{
    WARN_FOR_GREEK_CHARS = 0;
    set_codepage_tables(2000);
    greek_mode = 1;
    dev.type("aA").ctrl_alt('a').alt('u').alt('i').type("yc").type("1");
    EXPECT_EQ(keys(1), (Codes{0x3B1, 0x391, 0x3AC, 0x3CB, 0x3CA, 0xDF, 0x3C2, '1'}));
    EXPECT_EQ(dev.beeps(), 8);

    // B reads the first sharp s slot, Y the second: 225 and 223 in code page 850.
    set_codepage_tables(850);
    dev.type("bY");
    EXPECT_EQ(keys(), (Codes{225, 223}));
    set_codepage_tables(UNICODE_EDITING);

    greek_mode = 0;
    dev.ctrl_shift('g').type("b");
    EXPECT_EQ(keys(1), (Codes{KEY_ALT_3, 0xDF}));
    EXPECT_EQ(greek_mode, 1);
}

TEST_F(KeyReaderTest, CapsLockCorrection)
{
    CAPS_LOCK_CORRECTION = 1;
    COUNTRY_CODE = 0;
    auto caps_key = [&](std::uint16_t vk, std::uint32_t mods, char16_t given) {
        InputRecord r;
        r.key.vk = vk;
        r.key.scan = key_by_vk(vk)->scan;
        r.key.unicode = given;
        r.key.byte = static_cast<std::uint8_t>(given);
        r.key.state = STATE_CAPS_LOCK | mods;
        dev.record(r);
    };
    // A keyboard that shifts punctuation under Caps Lock, corrected to the US and UK rows.
    caps_key(VK_OEM_7, 0, '"');
    caps_key('2', SHIFT, '2');
    caps_key(VK_OEM_3, SHIFT, '`');
    EXPECT_EQ(keys(), (Codes{'\'', '@', '~'}));
    COUNTRY_CODE = 1;
    caps_key(VK_OEM_7, 0, '"');
    caps_key('3', SHIFT, '3');
    caps_key(VK_OEM_3, SHIFT, '`');
    EXPECT_EQ(keys(), (Codes{'#', 156, '@'}));
    CAPS_LOCK_CORRECTION = 0;
    caps_key(VK_OEM_7, 0, '"');
    EXPECT_EQ(keys(), (Codes{'"'}));
}

TEST_F(KeyReaderTest, PasteDeliversTheClipboardText)
{
    struct PasteCase {
        const char* what;
        const char* text;
        int wide;
        int translate;
        Codes expected;
    };
    const PasteCase cases[] = {
        {"CR LF ends with the CR", "ab\r\n", 0, 1, {'a', 'b', '\r'}},
        {"untranslated bytes", "\xc3\xa9", 0, 0, {0xE9}},
        {"translated to the code page", "\xc3\xa9\xe2\x80\x98", 0, 1, {0x82, '`'}},
        {"replacement code tails", "\xc5\xa1x", 0, 1, {'s', '{', '[', 'v', ']', '}', 'x'}},
        // The clipboard holds CR LF line ends; the LF is never delivered.
        {"wide mode as unicode", "\xc3\xa9\xe2\x82\xac\n!", 1, 1, {0xE9, 0x20AC, '\r', '!'}},
        {"wide mode turns codes into characters", "z{[v]}{[^^]}", 1, 1,
         {0x17E, '{', '[', '^', '^', ']', '}'}},
    };
    for (const auto& c : cases) {
        reset_key_reader();
        TRANSLATE_TO_ANSI_FOR_CLIPBOARD = static_cast<std::int16_t>(c.translate);
        dev.paste(c.text);
        EXPECT_EQ(keys(c.wide), c.expected) << c.what;
    }
    reset_key_reader();
    dev.ctrl('v');
    EXPECT_EQ(keys(), (Codes{0}));  // nothing to paste
}

// Under code page 437 a pasted Windows character is 437's own (it was taken as 850's byte: the
// yen sign as an O with a stroke), and one 437 lacks comes as its code.
TEST_F(KeyReaderTest, PasteTranslatesIntoTheCodePageInForce)
{
    code_page = 437;
    TRANSLATE_TO_ANSI_FOR_CLIPBOARD = 1;
    dev.paste("\xc2\xa5\xc3\x98");
    const Codes pasted = keys();
    code_page = 850;
    EXPECT_EQ(pasted, (Codes{0x9D, 'O', '{', '[', '/', ']', '}'}));
}

TEST_F(KeyReaderTest, MacroPlaybackAndRepeat)
{
    macro_table[0] = {'h', 'i', 0};
    macro_table[1] = {KEY_PASTE, 0};
    dev.key(VK_F1, ALT).type("!");
    EXPECT_EQ(keys(), (Codes{'h', 'i', '!'}));

    repeat_count = 2;
    repeat_slot = 0;
    dev.key(VK_F1, ALT);
    EXPECT_EQ(keys(), (Codes{'h', 'i', 'h', 'i', 'h', 'i'}));
    EXPECT_EQ(repeat_count, 0);

    macro_recording = 1;
    dev.key(VK_F1, ALT);
    EXPECT_EQ(keys(), (Codes{0}));  // no playing while recording
    macro_recording = 0;

    dev.paste("pq").key(VK_F2, ALT);
    // The Ctrl+V of the terminal paste comes first and pastes; the slot then finds no text.
    EXPECT_EQ(keys(), (Codes{'p', 'q', 0}));

    // A queued recording key asks for the macro key and goes on to read the console, leaving
    // the rest queued; what the console gives is recorded, queued keys are not.
    key_buffer = std::u16string(1, static_cast<char16_t>(KEY_MACRO_RECORD)) + u"k";
    dev.key(VK_F3, SHIFT).type("d");
    EXPECT_EQ(keys(), (Codes{'d', 'k'}));
    EXPECT_EQ(macro_recording, 1);
    EXPECT_EQ(macro_table[14][0], 'd');
    EXPECT_EQ(macro_table[14][1], 0);
    EXPECT_EQ(dev.row_text(24), "Recording macro <SHIFT>F3 [press <CTRL>F1 to stop]");
}

TEST_F(KeyReaderTest, IdleSaveComesAtTheFirstIdleSecondAfterTheInterval)
{
    static std::vector<std::int64_t> saves;
    saves.clear();
    idle_autosave = [] {
        saves.push_back(plat::clock().now_seconds());
        last_save_time = plat::clock().now_seconds();
    };
    const std::int64_t start = plat::clock().now_seconds();
    last_save_time = start;
    SAVE_INTERVAL = 300;
    dev.idle(700'500).type("x");
    EXPECT_EQ(get_key(0, 0), 'x');
    EXPECT_EQ(saves, (std::vector<std::int64_t>{start + 300, start + 600}));

    saves.clear();
    SAVE_INTERVAL = 0;
    dev.idle(700'000).type("y");
    EXPECT_EQ(get_key(0, 0), 'y');
    EXPECT_TRUE(saves.empty());

    SAVE_INTERVAL = 300;
    dev.alt('1').type("z");
    EXPECT_EQ(get_key(0, 0), 'z');
    EXPECT_EQ(saves.size(), 1u);  // Alt+1 saves at once

    // Presses a read of bytes passes over (a character the code page lacks, a modifier alone)
    // leave the wait idle: its saves still come before the key that answers it.
    saves.clear();
    dev.type("\u20ac").key(VK_SHIFT).idle(700'500).type("w");
    EXPECT_EQ(get_key(0, 0), 'w');
    EXPECT_EQ(saves.size(), 2u);
}

TEST_F(KeyReaderTest, InputWaitingLooksPastAnyNumberOfOtherRecords)
{
    for (int i = 0; i < 30; ++i)
        dev.resize(80, 25);
    dev.type("k");
    EXPECT_EQ(input_waiting(), 1);
    EXPECT_EQ(get_key(0, 0), 'k');
}

TEST_F(KeyReaderTest, KeyboardQueries)
{
    EXPECT_EQ(key_waiting(), 0);
    dev.key(VK_SHIFT).type("a");
    EXPECT_EQ(key_waiting(), 30 * 256 + 'a');  // the Shift press is taken away
    EXPECT_EQ(input_waiting(), 1);
    EXPECT_EQ(get_key(0, 0), 'a');
    EXPECT_EQ(input_waiting(), 0);  // the release is taken away

    // A character the code page lacks is nothing to a reader of bytes: the look passes it over
    // to the key behind it, so a long job's check still sees F1 typed after it.
    dev.type("\u20ac").key(VK_F1);
    EXPECT_EQ(key_waiting(), 59 * 256);
    EXPECT_EQ(get_key(0, 0), KEY_ABANDON);
    // Nor does it wait as input for such a reader, which would then wait on for a key; a wide
    // reader takes it as its character.
    dev.type("\u20ac");
    EXPECT_EQ(input_waiting(), 0);
    dev.type("\u20ac");
    EXPECT_EQ(input_waiting(1), 1);
    EXPECT_EQ(get_key(1, 0), 0x20AC);

    dev.key(VK_F3, SHIFT).key(VK_F12, ALT | SHIFT).key(VK_F1, CTRL | SHIFT).key(VK_F5);
    EXPECT_EQ(query_keyboard(0) >> 8, 116 + 2);
    EXPECT_EQ(query_keyboard(2), 3);
    EXPECT_EQ(query_keyboard(0) >> 8, 139);
    EXPECT_EQ(query_keyboard(0) >> 8, 140);
    EXPECT_EQ(query_keyboard(2), 3 | 4);
    EXPECT_EQ(query_keyboard(0) >> 8, 63);

    MousePosition where;
    dev.click(5, 6).right_click(7, 8);
    EXPECT_EQ(input_waiting(), 2);
    EXPECT_EQ(query_keyboard(0, &where), -1);
    EXPECT_EQ(where.col, 5);
    EXPECT_EQ(query_keyboard(0, &where), -2);
    EXPECT_EQ(where.row, 8);
    EXPECT_EQ(query_keyboard(7), 0);
}

}  // namespace
}  // namespace veldor

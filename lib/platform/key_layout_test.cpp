/*
 * Pins the key table and the functions that read it in both directions: from a virtual-key code, a
 * scan code or a character to a row, and from a row and a modifier state back to a character.
 * Fixed case tables hold the expected values, while two tests sweep the whole table and the whole
 * ASCII range, so a new row cannot hide an older one unnoticed. The last test covers characters
 * that come from no key and travel as packet records. The tests share no state, and a failed
 * lookup stops its test before the missing row is read.
 */
#include "platform/key_layout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace veldor::plat::con {
namespace {

// Since key_by_vk gives the first row with a code, these cases also pin the table's order. VK_HOME
// must give scan code 71 with the enhanced flag, not the keypad row with 71 and no flag, and
// VK_SHIFT must give 42, not the second Shift's 54.
TEST(KeyLayout, KeysHaveTheirCodesAndScanCodes)
{
    struct Case {
        std::uint16_t vk;
        std::uint16_t scan;
        bool enhanced;
    };
    // Some scan codes are shared and only the enhanced flag tells the keys apart: 69 is VK_NUMLOCK
    // with it and VK_PAUSE without, 53 is VK_DIVIDE with it and VK_OEM_2 without.
    const Case cases[] = {
        {VK_ESCAPE, 1, false},     {'1', 2, false},          {'0', 11, false},
        {VK_OEM_MINUS, 12, false}, {VK_OEM_PLUS, 13, false}, {VK_BACK, 14, false},
        {VK_TAB, 15, false},       {'Q', 16, false},         {'P', 25, false},
        {VK_OEM_4, 26, false},     {VK_OEM_6, 27, false},    {VK_RETURN, 28, false},
        {VK_CONTROL, 29, false},   {'A', 30, false},         {'L', 38, false},
        {VK_OEM_1, 39, false},     {VK_OEM_7, 40, false},    {VK_OEM_3, 41, false},
        {VK_SHIFT, 42, false},     {VK_OEM_5, 43, false},    {'Z', 44, false},
        {'M', 50, false},          {VK_OEM_COMMA, 51, false}, {VK_OEM_PERIOD, 52, false},
        {VK_OEM_2, 53, false},     {VK_MULTIPLY, 55, false}, {VK_MENU, 56, false},
        {VK_SPACE, 57, false},     {VK_CAPITAL, 58, false},  {VK_F1, 59, false},
        {VK_F10, 68, false},       {VK_NUMLOCK, 69, true},   {VK_SCROLL, 70, false},
        {VK_PAUSE, 69, false},     {VK_NUMPAD7, 71, false},  {VK_SUBTRACT, 74, false},
        {VK_NUMPAD5, 76, false},   {VK_ADD, 78, false},      {VK_NUMPAD0, 82, false},
        {VK_DECIMAL, 83, false},   {VK_F11, 87, false},      {VK_F12, 88, false},
        {VK_F13, 100, false},      {VK_F24, 118, false},     {VK_HOME, 71, true},
        {VK_UP, 72, true},         {VK_PRIOR, 73, true},     {VK_LEFT, 75, true},
        {VK_RIGHT, 77, true},      {VK_END, 79, true},       {VK_DOWN, 80, true},
        {VK_NEXT, 81, true},       {VK_INSERT, 82, true},    {VK_DELETE, 83, true},
        {VK_DIVIDE, 53, true},
    };
    for (const auto& c : cases) {
        const KeyLayoutRow* row = key_by_vk(c.vk);
        ASSERT_NE(row, nullptr) << c.vk;
        EXPECT_EQ(row->scan, c.scan) << row->name;
        EXPECT_EQ(row->enhanced, c.enhanced) << row->name;
    }
    EXPECT_EQ(key_by_vk(VK_PACKET), nullptr);
    // A row whose vk was left at its default of 0 would be found here.
    EXPECT_EQ(key_by_vk(0), nullptr);
}

TEST(KeyLayout, EveryRowIsFoundByItsScanCode)
{
    std::set<std::tuple<std::uint16_t, bool, NumLockPad>> seen;
    for (const KeyLayoutRow& row : key_layout()) {
        // The Num Lock state is part of the identity because a keypad key has two rows with the
        // same scan code and flag, one for `on` and one for `off`. An `any` row beside an `on` row
        // would pass this check, but one of the two would then fail the lookup below.
        EXPECT_TRUE(seen.insert({row.scan, row.enhanced, row.pad}).second) << row.name;
        if (row.pad != NumLockPad::off) {
            // Addresses are compared, so the lookup has to return this very row and not another
            // with equal contents.
            EXPECT_EQ(key_by_scan(row.scan, row.enhanced, true), &row) << row.name;
        }
        if (row.pad != NumLockPad::on) {
            EXPECT_EQ(key_by_scan(row.scan, row.enhanced, false), &row) << row.name;
        }
    }
}

TEST(KeyLayout, KeypadFollowsNumLock)
{
    struct Case {
        std::uint16_t scan;
        bool enhanced;
        bool num_lock;
        std::uint16_t vk;
        char16_t ch;
    };
    // Scan code 71 shows the rule: without the enhanced flag it is VK_NUMPAD7 or VK_HOME by Num
    // Lock, with the flag it is VK_HOME in both states. Scan code 74 keeps its minus sign with Num
    // Lock off.
    const Case cases[] = {
        {71, false, true, VK_NUMPAD7, u'7'}, {71, false, false, VK_HOME, 0},
        {71, true, true, VK_HOME, 0},        {71, true, false, VK_HOME, 0},
        {76, false, true, VK_NUMPAD5, u'5'}, {76, false, false, VK_CLEAR, 0},
        {82, false, true, VK_NUMPAD0, u'0'}, {82, false, false, VK_INSERT, 0},
        {83, false, true, VK_DECIMAL, u'.'}, {83, false, false, VK_DELETE, 0},
        {74, false, false, VK_SUBTRACT, u'-'}, {28, true, false, VK_RETURN, 13},
        {53, true, true, VK_DIVIDE, u'/'},   {53, false, true, VK_OEM_2, u'/'},
        {29, true, false, VK_CONTROL, 0},    {56, true, false, VK_MENU, 0},
        {54, false, false, VK_SHIFT, 0},
    };
    for (const auto& c : cases) {
        const KeyLayoutRow* row = key_by_scan(c.scan, c.enhanced, c.num_lock);
        ASSERT_NE(row, nullptr) << c.scan;
        EXPECT_EQ(row->vk, c.vk) << row->name;
        EXPECT_EQ(keyboard_character(*row, c.num_lock ? STATE_NUM_LOCK : 0), c.ch) << row->name;
    }
    EXPECT_EQ(key_by_scan(0, false, true), nullptr);
    // Scan code 1 is Escape without the enhanced flag, so a lookup that ignored the flag would
    // wrongly find a row here.
    EXPECT_EQ(key_by_scan(1, true, true), nullptr);
}

TEST(KeyLayout, CharactersFollowModifiersAndCapsLock)
{
    struct Case {
        std::uint16_t vk;
        std::uint32_t state;
        char16_t ch;
    };
    // For letters Caps Lock and Shift cancel out, so 'A' with both gives 'a', while '1' with both
    // still gives '!'. Ctrl takes precedence over Shift and Caps Lock: 'Q' gives 17 with or
    // without Shift. Ctrl with Alt gives 0 even where Ctrl alone gives a character, as VK_OEM_4
    // does with 27.
    const Case cases[] = {
        {'A', 0, u'a'},
        {'A', STATE_SHIFT, u'A'},
        {'A', STATE_CAPS_LOCK, u'A'},
        {'A', STATE_CAPS_LOCK | STATE_SHIFT, u'a'},
        {'1', STATE_CAPS_LOCK, u'1'},
        {'1', STATE_CAPS_LOCK | STATE_SHIFT, u'!'},
        {VK_OEM_3, STATE_SHIFT, u'~'},
        {VK_OEM_7, STATE_SHIFT, u'"'},
        {'Q', STATE_LEFT_CTRL, 17},
        {'Q', STATE_RIGHT_CTRL | STATE_SHIFT, 17},
        {'Z', STATE_LEFT_CTRL | STATE_CAPS_LOCK, 26},
        {VK_OEM_4, STATE_LEFT_CTRL, 27},
        {VK_OEM_5, STATE_LEFT_CTRL, 28},
        {VK_OEM_6, STATE_LEFT_CTRL, 29},
        {'6', STATE_LEFT_CTRL | STATE_SHIFT, 30},
        {'6', STATE_LEFT_CTRL, 0},
        {VK_OEM_MINUS, STATE_LEFT_CTRL | STATE_SHIFT, 31},
        {'2', STATE_LEFT_CTRL, 0},
        {VK_SPACE, STATE_LEFT_CTRL, u' '},
        {VK_RETURN, 0, 13},
        {VK_RETURN, STATE_LEFT_CTRL, 10},
        {VK_BACK, 0, 8},
        {VK_BACK, STATE_LEFT_CTRL, 127},
        {VK_TAB, 0, 9},
        {VK_TAB, STATE_SHIFT, 9},
        {VK_ESCAPE, 0, 27},
        {'E', STATE_LEFT_ALT, u'e'},
        {'E', STATE_RIGHT_ALT | STATE_SHIFT, u'E'},
        {'E', STATE_LEFT_CTRL | STATE_LEFT_ALT, 0},
        {VK_OEM_4, STATE_RIGHT_CTRL | STATE_RIGHT_ALT, 0},
        {VK_F1, 0, 0},
        {VK_HOME, STATE_SHIFT, 0},
        {VK_NUMPAD7, STATE_NUM_LOCK, u'7'},
        {VK_DECIMAL, STATE_NUM_LOCK, u'.'},
        {VK_MULTIPLY, 0, u'*'},
    };
    for (const auto& c : cases) {
        const KeyLayoutRow* row = key_by_vk(c.vk);
        ASSERT_NE(row, nullptr) << c.vk;
        EXPECT_EQ(keyboard_character(*row, c.state), c.ch) << row->name << " state " << c.state;
    }
}

TEST(KeyLayout, EveryAsciiCharacterHasAKeyThatGivesIt)
{
    // The loop starts at 1 because 0 means "no character" and has no key.
    for (char16_t ch = 1; ch < 0x80; ++ch) {
        const std::optional<KeyStroke> stroke = key_for_character(ch);
        ASSERT_TRUE(stroke.has_value()) << int(ch);
        EXPECT_EQ(keyboard_character(*stroke->row, stroke->mods), ch) << stroke->row->name;
        // Together with the next check this keeps the keypad out of the answer, so typed text does
        // not depend on Num Lock and '/' comes from the main key, not the enhanced keypad one.
        EXPECT_EQ(stroke->row->pad, NumLockPad::any) << int(ch);
        EXPECT_FALSE(stroke->row->enhanced) << int(ch);
    }
}

TEST(KeyLayout, CharactersPreferTheMainKeys)
{
    struct Case {
        char16_t ch;
        std::uint16_t vk;
        std::uint32_t mods;
    };
    // Table order outranks the number of modifiers: '*' must be Shift with '8', although
    // VK_MULTIPLY gives it with none. Likewise 27 must come from VK_ESCAPE, not from Ctrl with
    // VK_OEM_4.
    const Case cases[] = {
        {u'a', 'A', 0},
        {u'A', 'A', STATE_SHIFT},
        {u'/', VK_OEM_2, 0},
        {u'*', '8', STATE_SHIFT},
        {u'+', VK_OEM_PLUS, STATE_SHIFT},
        {u'7', '7', 0},
        {u'\r', VK_RETURN, 0},
        {u'\b', VK_BACK, 0},
        {u'\t', VK_TAB, 0},
        {27, VK_ESCAPE, 0},
        {1, 'A', STATE_LEFT_CTRL},
        {31, VK_OEM_MINUS, STATE_LEFT_CTRL | STATE_SHIFT},
    };
    for (const auto& c : cases) {
        const std::optional<KeyStroke> stroke = key_for_character(c.ch);
        ASSERT_TRUE(stroke.has_value()) << int(c.ch);
        EXPECT_EQ(stroke->row->vk, c.vk) << int(c.ch);
        EXPECT_EQ(stroke->mods, c.mods) << int(c.ch);
    }
    // The 0 case matters because rows without a character hold 0 in their columns, and a plain
    // search would match them.
    for (char16_t ch : {u'\0', u'é', u'€', u'\x80', u'\u263A'})
        EXPECT_EQ(key_for_character(ch), std::nullopt) << int(ch);
}

TEST(KeyLayout, PacketsCarryEachUtf16Unit)
{
    struct Case {
        const char* what;
        char32_t ch;
        std::u16string units;
        std::vector<std::uint8_t> bytes;  // in code page 850
    };
    const Case cases[] = {
        {"in the code page", U'\u00E9', u"\u00E9", {0x82}},
        {"outside it", U'\u20AC', u"\u20AC", {0}},
        {"beyond U+FFFF", U'\U0001F600', u"\xD83D\xDE00", {0, 0}},
        {"beyond Unicode", 0x110000, u"", {}},
    };
    for (const auto& c : cases) {
        const std::vector<KeyEvent> events = packet_events(c.ch, STATE_CAPS_LOCK, 850);
        // The loop below indexes both units and bytes by event, so the count must be right first,
        // and each case needs as many bytes as units.
        ASSERT_EQ(events.size(), c.units.size()) << c.what;
        for (std::size_t i = 0; i < events.size(); ++i) {
            const KeyEvent expected{true, 1, VK_PACKET, 0, c.units[i], c.bytes[i],
                                    STATE_CAPS_LOCK};
            EXPECT_EQ(events[i], expected) << c.what;
        }
    }
}

}  // namespace
}  // namespace veldor::plat::con

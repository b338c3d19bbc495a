/*
 * Checks what each kind of slot gives as the code page changes, and how the Alt+Shift table
 * follows. The tables are global and 850 leaves part of them untouched, so results depend on the
 * calls made before; the fixture therefore starts each test from the reset state.
 */
#include "indexdata/keyboard_chars.h"

#include "console/key_codes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace veldor {
namespace {

class KeyboardCharsTest : public ::testing::Test {
protected:
    KeyboardCharsTest() { reset_keyboard_chars(); }
    ~KeyboardCharsTest() override
    {
        // The reset is needed before 850, which does not touch the Greek slots: without it a test
        // ending in unicode editing would leave 0x3C3 for small sigma to whatever runs next.
        reset_keyboard_chars();
        set_codepage_tables(850);
    }
};

TEST_F(KeyboardCharsTest, SlotsFollowTheCodePage)
{
    struct Case {
        char32_t ch;
        // The columns follow the order of the calls below. 850 comes straight after the reset, so
        // Greek slots still show their initial values; 437 comes after unicode editing and has to
        // overwrite what that left.
        int initial, in_850, in_2000, in_437;
    };
    const Case cases[] = {
        {U'\u0161', 0, 's', 0x161, 's'},         // s caron: its base letter outside unicode
        {U'\u0141', 0, 'L', 0x141, 'L'},
        {U'\u0131', 0, 'i', 0x131, 'i'},
        {U'\u0178', 0, 168, 0x178, 168},         // Y diaeresis has a byte of its own
        {U'\u00E9', 130, 130, 0xE9, 130},
        {U'\u00DF', 225, 225, 223, 225},         // the first sharp s slot
        {U'\u00B5', 230, 230, 181, 230},
        // Greek slots: 850 leaves them as they were.
        {U'\u0391', 0x391, 0x391, 0x391, 224},
        {U'\u03A8', 0x3A8, 0x3A8, 0x3A8, 'C'},
        {U'\u03C3', 229, 229, 0x3C3, 229},
        {U'\u03B6', 0x3B6, 0x3B6, 0x3B6, 'z'},
        {U'\u03CC', 0x3CC, 0x3CC, 0x3CC, 0x3CC},
        {U'\u4E00', 0, 0, 0, 0},                 // no slot
    };
    for (const auto& c : cases) {
        reset_keyboard_chars();
        EXPECT_EQ(keyboard_char(c.ch), c.initial) << std::hex << static_cast<std::uint32_t>(c.ch);
        set_codepage_tables(850);
        EXPECT_EQ(keyboard_char(c.ch), c.in_850) << std::hex << static_cast<std::uint32_t>(c.ch);
        set_codepage_tables(UNICODE_EDITING);
        EXPECT_EQ(keyboard_char(c.ch), c.in_2000) << std::hex << static_cast<std::uint32_t>(c.ch);
        set_codepage_tables(437);
        EXPECT_EQ(keyboard_char(c.ch), c.in_437) << std::hex << static_cast<std::uint32_t>(c.ch);
    }
}

TEST_F(KeyboardCharsTest, SwitchingBackAndForth)
{
    set_codepage_tables(850);
    EXPECT_EQ(keyboard_char(U'\u0161'), 's');
    set_codepage_tables(UNICODE_EDITING);
    EXPECT_EQ(keyboard_char(U'\u0161'), 353);
    set_codepage_tables(850);
    EXPECT_EQ(keyboard_char(U'\u0161'), 's');
    // 850 leaves the Greek slots as the last call set them.
    EXPECT_EQ(keyboard_char(U'\u03C3'), 0x3C3);
    // 1252 sets no slot.
    set_codepage_tables(1252);
    EXPECT_EQ(keyboard_char(U'\u0161'), 's');
}

TEST_F(KeyboardCharsTest, TheSecondSlotsOfOneCharacter)
{
    for (int page : {850, 437, UNICODE_EDITING}) {
        set_codepage_tables(page);
        EXPECT_EQ(keyboard_char(U'\u00DF', 1), 223) << page;
        // Both rows have the base D, so the two slots agree in 437 and 850, and in unicode editing
        // both give 0x110.
        EXPECT_EQ(keyboard_char(U'\u0110', 1), keyboard_char(U'\u0110')) << page;
        EXPECT_EQ(keyboard_char(U'\u00DF', 2), 0) << page;
    }
    EXPECT_EQ(std::count(keyboard_slot_chars.begin(), keyboard_slot_chars.end(), U'\u00DF'), 2);
}

TEST_F(KeyboardCharsTest, AltShiftLetters)
{
    for (int page : {437, 850}) {
        set_codepage_tables(page);
        EXPECT_EQ(alt_shift_letter_chars[0], 142) << page;   // A: A umlaut
        EXPECT_EQ(alt_shift_letter_chars[1], KEY_ALT_SHIFT_B) << page;
        EXPECT_EQ(alt_shift_letter_chars[24], 168) << page;  // Y
        EXPECT_EQ(alt_shift_letter_chars[25], KEY_ALT_SHIFT_Z) << page;
        EXPECT_EQ(alt_shift_letter_chars[26], 0) << page;
    }
    set_codepage_tables(UNICODE_EDITING);
    // 196 is U+00C4 itself, now that the slots hold unicode values; B has no slot behind it and
    // keeps its key code on every page.
    EXPECT_EQ(alt_shift_letter_chars[0], 196);
    EXPECT_EQ(alt_shift_letter_chars[1], KEY_ALT_SHIFT_B);
    EXPECT_EQ(alt_shift_letter_chars['S' - 'A'], 0xC6);
}

}  // namespace
}  // namespace veldor

#include "indexdata/char_pickers.h"

#include "console/key_reader.h"
#include "console/keyboard_macros.h"
#include "indexdata/colours.h"
#include "keys_fixture.h"
#include "indexdata/keyboard_chars.h"
#include "indexdata/library_variant.h"
#include "console_fixture.h"
#include "platform/key_layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace veldor {
namespace {

using namespace plat::con;

class CharPickersTest : public testing::KeysTest {
protected:
    // The grid of an 80 x 25 screen starts at column 29, row 4.
    static constexpr int grid_left = 29;
    static constexpr int grid_top = 4;
};

TEST_F(CharPickersTest, CodePageGridKeys)
{
    struct Case {
        const char* what;
        std::function<void(MemoryDevice&)> script;
        int expected;
    };
    const std::vector<Case> cases = {
        {"starts on 128", [](MemoryDevice& d) { d.key(VK_RETURN); }, 128},
        {"arrows", [](MemoryDevice& d) {
             d.key(VK_RIGHT).key(VK_RIGHT).key(VK_DOWN).key(VK_LEFT).key(VK_RETURN);
         }, 128 + 1 + 16},
        {"up wraps", [](MemoryDevice& d) {
             for (int i = 0; i < 9; ++i)
                 d.key(VK_UP);
             d.key(VK_RETURN);
         }, 128 - 144 + 256},
        {"F1", [](MemoryDevice& d) { d.key(VK_F1); }, 0},
        {"a click on a character or the gap after it", [](MemoryDevice& d) {
             d.click(grid_left + 2 * 3 + 2, grid_top + 5);
         }, 4 * 16 + 3},
    };
    for (const auto& c : cases) {
        reset_char_pickers();
        c.script(dev);
        EXPECT_EQ(codepage_char_picker(), c.expected) << c.what;
    }
    // The choice is remembered for the next time.
    reset_char_pickers();
    dev.key(VK_LEFT).key(VK_RETURN).key(VK_RETURN);
    EXPECT_EQ(codepage_char_picker(), 127);
    EXPECT_EQ(codepage_char_picker(), 127);
}

TEST_F(CharPickersTest, EnterOnCharacterZeroIsTakenAsAbandoned)
{
    dev.key(VK_DOWN).key(VK_DOWN).key(VK_DOWN).key(VK_DOWN).key(VK_DOWN).key(VK_DOWN).key(VK_DOWN)
        .key(VK_DOWN).key(VK_RETURN);
    EXPECT_EQ(codepage_char_picker(), 0);
}

TEST_F(CharPickersTest, TheGridClosesCleanly)
{
    fill_screen();
    const auto before = dev.text();
    dev.key(VK_RIGHT).key(VK_F1);
    EXPECT_EQ(codepage_char_picker(), 0);
    EXPECT_EQ(dev.text(), before);
}

TEST_F(CharPickersTest, TheGridShowsTheCodePage)
{
    EXPECT_THROW(codepage_char_picker(), ScriptExhausted);
    EXPECT_EQ(cells(grid_left + 1, grid_top + 5, 5), "@ A B");
    EXPECT_EQ(cells(grid_left + 1, grid_top - 3, 25), "Current CP 850 char: 0x80");
    EXPECT_EQ(cells(grid_left + 1, grid_top + 9, 1), "\xc3\x87");  // 128 is C-cedilla in 850
    EXPECT_EQ(dev.attr_at(grid_left + 1, grid_top + 9), colour_menu_selected);
}

TEST_F(CharPickersTest, UnicodePickerThroughTheGrid)
{
    dev.ctrl('u').key(VK_RIGHT).key(VK_RETURN);
    EXPECT_EQ(codepage_char_picker(), -257);
    EXPECT_EQ(last_unicode_char, 257);

    // A choice made in the unicode picker leaves it first for the next time.
    EXPECT_EQ(unicode_picker_first, 1);
    dev.key(VK_RETURN);
    EXPECT_EQ(codepage_char_picker(), -257);

    // The sharp s comes back as its byte.
    last_unicode_char = 0xDF;
    dev.key(VK_RETURN);
    EXPECT_EQ(codepage_char_picker(), 225);

    // Ctrl-U in the unicode picker goes back to the grid, which then comes first.
    dev.ctrl('u').key(VK_RETURN);
    EXPECT_EQ(codepage_char_picker(), 128);
    EXPECT_EQ(unicode_picker_first, 0);
}

TEST_F(CharPickersTest, UnicodePages)
{
    // Pages start at 0, 128, 384, 640 ...: the character 65 places into the page tells which.
    struct Case {
        int last;
        const char* sixty_fifth;
    };
    const Case cases[] = {{300, "\xc3\x81"}, {100, "A"}, {256, "\xc3\x81"}, {700, "\xcb\x81"}};
    for (const auto& c : cases) {
        last_unicode_char = c.last;
        EXPECT_THROW(unicode_char_picker(), ScriptExhausted) << c.last;
        EXPECT_EQ(cells(grid_left + 3, grid_top + 5, 1), c.sixty_fifth) << c.last;
    }
    last_unicode_char = 300;
    dev.key(VK_RETURN);
    EXPECT_EQ(unicode_char_picker(), -300);
}

TEST_F(CharPickersTest, PagingStopsAtTheEnds)
{
    last_unicode_char = 65300;
    dev.key(VK_NEXT).key(VK_NEXT).key(VK_RETURN);
    EXPECT_EQ(unicode_char_picker(), -(65279 + 128));
    // Paging remembered 65407, whose page starts at 65152.
    dev.key(VK_PRIOR).key(VK_RETURN);
    EXPECT_EQ(unicode_char_picker(), -(65152 - 256 + 128));
    last_unicode_char = 100;
    dev.key(VK_PRIOR).key(VK_RETURN);
    EXPECT_EQ(unicode_char_picker(), -128);

    // A last character near the top opens the last page, which ends at U+FFFE.
    last_unicode_char = 65500;
    dev.key(VK_RETURN);
    EXPECT_EQ(unicode_char_picker(), -65500);
    dev.key(VK_DOWN).key(VK_DOWN).key(VK_DOWN).key(VK_DOWN).key(VK_DOWN).key(VK_DOWN).key(VK_DOWN)
        .key(VK_DOWN).key(VK_RETURN);
    EXPECT_LE(-unicode_char_picker(), 65535);
}

TEST_F(CharPickersTest, TheNameOfTheCurrentCharacterIsShown)
{
    last_unicode_char = 0x161;
    EXPECT_THROW(unicode_char_picker(), ScriptExhausted);
    const std::string name_row = dev.row_text(grid_top + 19);
    EXPECT_NE(name_row.find("LATIN SMALL LETTER S WITH CARON"), std::string::npos) << name_row;
}

TEST_F(CharPickersTest, ToolsBuildStartsOnFixedCharacters)
{
    library_variant = LibraryVariant::tools;
    last_codepage_char = 65;
    last_unicode_char = 5000;
    dev.key(VK_RETURN);
    EXPECT_EQ(codepage_char_picker(), 128);
    dev.key(VK_RETURN);
    EXPECT_EQ(unicode_char_picker(), -256);
    EXPECT_EQ(dev.row_text(grid_top + 19), "");  // no names
}

// The pickers through a change of the terminal's size: shown at 132 x 43, each is laid out at
// 80 x 25 as it opens on a screen that size, its grid, the window above it and the name under
// it whole, the current character in view; grown back it is as it was, and a key then moves
// from the character it stood on.
class PickerResizeTest : public testing::ConsoleTest {
protected:
    PickerResizeTest() : ConsoleTest({132, 43}) { dev.set_largest_window({132, 43}); }

    // The row of `screen` holding `text`, -1 when none does.
    static int row_holding(const std::vector<std::string>& screen, const std::string& text)
    {
        for (std::size_t row = 0; row < screen.size(); ++row)
            if (screen[row].find(text) != std::string::npos)
                return static_cast<int>(row);
        return -1;
    }
};

TEST_F(PickerResizeTest, APickerIsWholeAtTheSmallerSizeAndBackAtTheLarger)
{
    const std::string bottom_text = "\u2514\u2500Arrow Keys + <ENTER> or mouse\u2500\u2518";
    const struct Case {
        const char* picker;
        std::function<int()> pick;
        // What shows whole, top to bottom: the window above the grid, the grid's bottom, and
        // what stands under the grid.
        std::vector<std::string> whole;
        int picked;
    } cases[] = {
        {"unicode", unicode_char_picker,
         {"\u2502Current Unicode char: 0x100    \u2502", bottom_text,
          "\u2502LATIN CAPITAL LETTER A WITH MACRON \u2502",
          "\u2514\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500"},
         -0x101},
        {"code page", codepage_char_picker,
         {"\u2502Current CP 850 char: 0x80      \u2502", bottom_text}, 0x81},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picker);
        start_at({132, 43});
        cprintf("the screen under the picker");
        last_unicode_char = 0x100;
        std::vector<std::string> asked, small, back;
        int stage = 0;
        dev.set_refill([&] {
            switch (stage++) {
            case 0: asked = dev.text(); terminal_becomes({80, 25}); break;
            case 1: small = dev.text(); terminal_becomes({132, 43}); break;
            case 2: back = dev.text(); dev.key(VK_RIGHT).key(VK_RETURN); break;
            default: break;
            }
        });
        EXPECT_EQ(c.pick(), c.picked);
        ASSERT_EQ(small.size(), 25u);
        int above = -1;
        for (const std::string& text : c.whole) {
            const int row = row_holding(small, text);
            EXPECT_GT(row, above) << text;
            above = row;
        }
        ASSERT_EQ(back.size(), asked.size());
        for (std::size_t row = 0; row < back.size(); ++row)
            EXPECT_EQ(back[row], asked[row]) << row;
        EXPECT_EQ(dev.row_text(0), "the screen under the picker");
        EXPECT_EQ(row_holding(dev.text(), bottom_text), -1);
    }
}

}  // namespace
}  // namespace veldor

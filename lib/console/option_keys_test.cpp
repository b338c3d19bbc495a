#include "console/option_keys.h"

#include "console/key_reader.h"
#include "console/screen.h"
#include "help_system_fake.h"
#include "keys_fixture.h"
#include "platform/key_layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace veldor {
namespace {

using namespace plat::con;

constexpr int ASK_COLUMN = 40;
constexpr int ASK_ROW = 21;

class OptionKeysTest : public testing::KeysTest {
protected:
    KeyCode ask(std::string_view allowed, KeyCode default_key, bool spaced = false)
    {
        set_cursor(ASK_COLUMN, ASK_ROW);
        return spaced ? option_menu_keys_spaced(allowed, default_key)
                      : option_menu_keys(allowed, default_key);
    }
    std::string echoed() const { return cells(ASK_COLUMN, ASK_ROW, 2); }
};

TEST_F(OptionKeysTest, KeysAreMappedFilteredAndEchoed)
{
    struct Case {
        const char* what;
        std::function<void(MemoryDevice&)> script;
        std::string allowed;
        KeyCode result;
        std::string echo;
        KeyCode default_key = 'B';
    };
    const Case cases[] = {
        {"Enter gives the default", [](MemoryDevice& d) { d.key(VK_RETURN); }, "AB\r", 'B', "B "},
        {"lower case", [](MemoryDevice& d) { d.type("a"); }, "AB\r", 'A', "A "},
        {"accented letters by their base", [](MemoryDevice& d) { d.type("é"); }, "E", 'E', "E "},
        {"a key not allowed, and one above 255, are passed over",
         [](MemoryDevice& d) { d.type("c").key(VK_F12).type("b"); }, "AB", 'B', "B "},
        {"a control key is echoed with a caret", [](MemoryDevice& d) { d.ctrl('l'); }, "A\x0c",
         12, "^L"},
        {"Enter not allowed is ignored", [](MemoryDevice& d) { d.key(VK_RETURN).type("a"); },
         "AB", 'A', "A "},
        // Keys that end or leave the prompt leave nothing after it.
        {"Enter for a default of Enter is not echoed", [](MemoryDevice& d) { d.key(VK_RETURN); },
         "AB\r", KEY_ENTER, "  ", KEY_ENTER},
        {"Esc is not echoed", [](MemoryDevice& d) { d.key(VK_ESCAPE); }, "A\x1b\r", KEY_ESCAPE,
         "  "},
        {"Enter for a default of the abandon key is not echoed",
         [](MemoryDevice& d) { d.key(VK_RETURN); }, "AB\r", KEY_ABANDON, "  ", KEY_ABANDON},
        {"the abandon key is not echoed", [](MemoryDevice& d) { d.key(VK_F1); }, "AB\x11",
         KEY_ABANDON, "  "},
    };
    for (const Case& c : cases) {
        put_cell(ASK_COLUMN, ASK_ROW, ' ', -1);
        put_cell(ASK_COLUMN + 1, ASK_ROW, ' ', -1);
        c.script(dev);
        EXPECT_EQ(ask(c.allowed, c.default_key), c.result) << c.what;
        EXPECT_EQ(echoed(), c.echo) << c.what;
    }
}

TEST_F(OptionKeysTest, ClicksOnTheLinesOfATwoColumnMenu)
{
    // Row 5, column 45 of an 80-column screen: line 3 + 18, the letter V.
    dev.click(45, 5);
    EXPECT_EQ(ask("ABV", 'A'), 'V');
    dev.click(3, 2);
    EXPECT_EQ(ask("ABV", 'B'), 'A');
    // A line whose letter the menu does not take, and a click off the lines, are passed over.
    dev.click(3, 4).click(3, 20).click(3, 3);
    EXPECT_EQ(ask("ABV", 'A'), 'B');
    // The 25 columns up to the cursor on its row abandon at once, without an echo.
    put_cell(ASK_COLUMN, ASK_ROW, ' ', -1);
    dev.click(ASK_COLUMN - 24, ASK_ROW);
    EXPECT_EQ(ask("AB", 'A'), KEY_ABANDON);
    EXPECT_EQ(echoed(), "  ");
    dev.click(ASK_COLUMN - 25, ASK_ROW).type("a");
    EXPECT_EQ(ask("AB", 'B'), 'A');
}

TEST_F(OptionKeysTest, ClicksOnAScreenOfOddWidthStayOnTheLines)
{
    console_resize(81, 25);
    dev.click(80, 5).type("b");  // beyond the second column: no line
    EXPECT_EQ(ask(std::string(option_letters), 'A'), 'B');
}

TEST_F(OptionKeysTest, ClicksOnTheItemsOfASpacedMenu)
{
    dev.click(10, 8);  // the second item
    EXPECT_EQ(ask("XYZ", 'Z', true), 'Y');
    dev.click(10, 7).click(10, 14).click(10, 6);  // odd row; beyond the items
    EXPECT_EQ(ask("XYZ", 'Z', true), 'X');
    // The middle of the cursor's row gives the default without an echo.
    put_cell(ASK_COLUMN, ASK_ROW, ' ', -1);
    dev.click(41, ASK_ROW);
    EXPECT_EQ(ask("XYZ", 'Z', true), 'Z');
    EXPECT_EQ(echoed(), "  ");
}

TEST_F(OptionKeysTest, TheHelpKeysOpenTheHelpPage)
{
    testing::HelpSystemFake help;
    ASSERT_TRUE(queue_keys(std::u16string{u'?', static_cast<char16_t>(KEY_HELP)}));
    dev.type("a");
    set_cursor(ASK_COLUMN, ASK_ROW);
    EXPECT_EQ(option_menu_keys("A?", 'A', "options.htm"), 'A');
    EXPECT_EQ(help.spawned.size(), 2u);
}

}  // namespace
}  // namespace veldor

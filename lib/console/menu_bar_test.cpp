/*
 * Drives the menu bar on a scripted console and checks the choices it returns and the cells it
 * paints. Keys and clicks are queued on dev before menu_bar_run is called, because the run reads
 * them as it goes and throws ScriptExhausted when none is left. The fixture's create builds a bar
 * of five titles; the test of a bar too wide for the screen builds its own.
 */
#include "console/menu_bar.h"

#include "console/key_reader.h"
#include "console/keyboard_macros.h"
#include "keys_fixture.h"
#include "indexdata/keyboard_chars.h"
#include "platform/key_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

using namespace plat::con;

class MenuBarTest : public testing::KeysTest {
protected:
    // Closes a bar the test left open; after a test's own destroy it finds no window and does
    // nothing more.
    ~MenuBarTest() override { menu_bar_destroy(bar); }

    void create(std::vector<std::vector<std::uint16_t>> shortcuts = {})
    {
        menu_bar_create(bar, {"\rFile", "\rEdit", "\rView", "\rTools", "\rHelp"},
                        {{"\rOpen", "\rSave", "\rQuit"}, {"\rCut", "\rPaste"}, {"\rZoom"},
                         {"\rSpell", "\rCount"}, {"\rAbout"}},
                        {.colours = {0x70, 0x1F, 0x74, 0x1E},
                         .shortcut_keys = shortcuts,
                         .help_pages = {"bar.htm"}});
    }

    MenuBar bar;
};

TEST_F(MenuBarTest, TitlesAndDropDownsArePlacedByTheTitleWidth)
{
    create();
    ASSERT_NE(bar.window, nullptr);
    EXPECT_EQ(bar.title_width, 16u);
    for (int t = 0; t < 5; ++t)
        EXPECT_NE(dev.row_text(0).substr(static_cast<std::size_t>(t * 16), 1), " ") << t;
    // Tools is title 3, and 3 * 16 is column 48.
    EXPECT_EQ(cells(48, 0, 5), "Tools");
    EXPECT_EQ(dev.attr_at(48, 0), 0x74);
    EXPECT_EQ(bar.title_hot_keys[0], KEY_ALT_SHIFT_F);

    dev.key(VK_RETURN);
    EXPECT_EQ(menu_bar_run(bar, 3, 0), (MenuChoice{3, 0}));
    EXPECT_EQ(dev.row_text(2), "");  // the drop-down is gone again
}

TEST_F(MenuBarTest, DropDownsOpenUnderTheirTitles)
{
    create();
    for (int t = 0; t < 5; ++t) {
        const std::string first = menu_item_text(bar.item_lists[static_cast<std::size_t>(t)][0]);
        // With no key to read, the run stops while its drop-down is open on the screen.
        EXPECT_THROW(menu_bar_run(bar, t, -1), ScriptExhausted);
        // The exception skips the run's normal way out, so the first item's text is still on row 2
        // to be read.
        EXPECT_EQ(cells(t * 16 + 1, 2, static_cast<int>(first.size())), first) << t;
        EXPECT_EQ(dev.attr_at(t * 16, 0), 0x1E) << t;  // the title's hot letter, highlighted
    }
}

TEST_F(MenuBarTest, KeysMoveBetweenTitlesAndPickItems)
{
    // Four lists for five titles: Help has no shortcuts, and the 0 leaves Spell without one while
    // keeping 'K' in Count's place.
    create({{'O', 'S', 'Q'}, {}, {}, {0, 'K'}});
    struct Case {
        const char* what;
        std::function<void(MemoryDevice&)> script;
        int title, item;
        MenuChoice expected;
    };
    const std::vector<Case> cases = {
        {"Enter on an item", [](MemoryDevice& d) { d.key(VK_DOWN).key(VK_RETURN); }, 0, 0, {0, 1}},
        {"Right wraps to the first title", [](MemoryDevice& d) { d.key(VK_RIGHT).key(VK_RETURN); },
         4, 0, {0, 0}},
        {"Left wraps to the last title", [](MemoryDevice& d) { d.key(VK_LEFT).key(VK_RETURN); }, 0,
         2, {4, 0}},
        {"Up on the first item goes to the bar, Down comes back",
         [](MemoryDevice& d) { d.key(VK_UP).key(VK_DOWN).key(VK_RETURN); }, 1, 0, {1, 0}},
        {"Enter on the bar abandons", [](MemoryDevice& d) { d.key(VK_RETURN); }, 1, -1, {-1, -1}},
        {"Esc", [](MemoryDevice& d) { d.key(VK_ESCAPE); }, 1, 0, {-1, -1}},
        {"shortcut from a drop-down", [](MemoryDevice& d) { d.type("k"); }, 1, 0, {3, 1}},
        {"shortcut from the bar", [](MemoryDevice& d) { d.type("q"); }, 2, -1, {0, 2}},
        {"title hot key from the bar", [](MemoryDevice& d) { d.alt_shift('v').key(VK_RETURN); },
         0, -1, {2, 0}},
        {"title hot key from a drop-down", [](MemoryDevice& d) {
             // The hot key opens Tools on item 0, so one Down reaches item 1.
             d.alt_shift('t').key(VK_DOWN).key(VK_RETURN);
         }, 0, 0, {3, 1}},
        {"click on a title while a drop-down is open keeps the item",
         [](MemoryDevice& d) { d.click(34, 0).key(VK_RETURN); }, 0, 1, {2, 0}},
        {"click on a title from the bar", [](MemoryDevice& d) {
             // Column 50 / 16 is title 3. The click leaves the keys with the bar, so Down is
             // needed to enter the drop-down at item 0.
             d.click(50, 0).key(VK_DOWN).key(VK_RETURN);
         }, 0, -1, {3, 0}},
        {"click on a drop-down item from the bar", [](MemoryDevice& d) {
             // Items start on screen row 2, so row 4 is item 2; the click moves there and Enter
             // picks it.
             d.click(2, 4).key(VK_RETURN);
         }, 0, -1, {0, 2}},
    };
    for (const auto& c : cases) {
        // The cases share one bar, so a run must leave it fit for the next.
        reset_key_reader();
        c.script(dev);
        EXPECT_EQ(menu_bar_run(bar, c.title, c.item), c.expected) << c.what;
    }
}

TEST_F(MenuBarTest, TooManyTitlesForTheScreen)
{
    // Queued first, since menu_bar_create waits for a key after its message.
    dev.type("x");
    menu_bar_create(bar, std::vector<std::string>(9, std::string(10, 't')),
                    std::vector<std::vector<std::string>>(9),
                    {.colours = {0x70, 0x1F, 0x74, 0x1E}});
    EXPECT_EQ(bar.window, nullptr);
    EXPECT_EQ(dev.row_text(0), "Too many items for screen width");
    // Without a window the run returns before reading a key.
    EXPECT_EQ(menu_bar_run(bar, 0, 0), (MenuChoice{-1, -1}));
}

TEST_F(MenuBarTest, ClosingTheBarRestoresTheScreen)
{
    // The screen gets its text before the bar opens, so there is something to restore.
    fill_screen();
    const auto before = dev.text();
    create();
    dev.key(VK_ESCAPE);
    menu_bar_run(bar, 0, 0);
    menu_bar_destroy(bar);
    EXPECT_EQ(dev.text(), before);
}

}  // namespace
}  // namespace veldor

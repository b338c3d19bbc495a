/*
 * Runs pop-up menus against an in-memory console: a test queues keys or clicks, runs the menu and
 * compares the result, the cells and the colours. The menu object belongs to the fixture, and
 * popup_menu_run leaves its box open, so one menu can serve several runs in a row. Where a key
 * should be ignored, an Enter queued after it ends the run and shows that the loop went on.
 */
#include "console/popup_menu.h"

#include "console/help_pages.h"
#include "console/key_reader.h"
#include "console/keyboard_macros.h"
#include "help_system_fake.h"
#include "keys_fixture.h"
#include "indexdata/keyboard_chars.h"
#include "indexdata/library_variant.h"
#include "platform/key_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

using namespace plat::con;

class PopupMenuTest : public testing::KeysTest {
protected:
    // This body runs before the base fixture is torn down, so an open box is closed while the
    // device still exists. A menu the test has already destroyed is no problem here.
    ~PopupMenuTest() override { popup_menu_destroy(menu); }

    void create(const std::vector<std::string>& items, int column, int row, std::uint32_t mode = 0,
                std::uint32_t click_outside = 0)
    {
        // Four different fixed colours let a test tell from a cell's attribute whether it is
        // normal (0x70), highlighted (0x1F), a hot letter (0x74) or a highlighted hot letter
        // (0x1E).
        popup_menu_create(menu, items,
                          {.colours = {0x70, 0x1F, 0x74, 0x1E}, .column = column, .row = row,
                           .click_outside = click_outside, .help_page = "page.htm",
                           .mode = mode});
    }

    PopupMenu menu;
    // The initials all differ, so a hot letter or Alt key points to one item: A to D give 0 to 3.
    const std::vector<std::string> fruit = {"\rApple", "\rBanana", "\rCherry", "\rDamson"};
};

TEST_F(PopupMenuTest, PlacementMovesTheMenuOntoTheScreen)
{
    struct Case {
        int items;
        int width;
        int column, row;
        bool failed;
        int want_column, want_row;
    };
    // The place is checked for failing menus too, since it is stored before the fit is tested: 20
    // items at row 10 keep 10, 10, and column 0 has already become 1.
    const Case cases[] = {
        {3, 30, 60, 5, false, 49, 5},
        {15, 5, 10, 10, false, 10, 5},
        {20, 5, 10, 10, true, 10, 10},
        {3, 5, 0, 0, true, 1, 0},     // row 0 leaves no room for the border
        {3, 5, -1, -1, false, 7, 4},  // the logical cursor's place
    };
    for (const auto& c : cases) {
        // The case with -1, -1 takes its place from this cursor, so it is set again for each case.
        set_cursor(7, 4);
        std::vector<std::string> items(static_cast<std::size_t>(c.items),
                                       std::string(static_cast<std::size_t>(c.width), 'x'));
        create(items, c.column, c.row);
        EXPECT_EQ(menu.failed != 0, c.failed) << c.items << " at " << c.column << "," << c.row;
        EXPECT_EQ(static_cast<int>(menu.column), c.want_column) << c.items;
        EXPECT_EQ(static_cast<int>(menu.row), c.want_row) << c.items;
        popup_menu_destroy(menu);
    }
}

TEST_F(PopupMenuTest, AFailedMenuShowsItsErrorAndRunsAsAbandoned)
{
    // Twenty items from row 10 would need rows up to 30, and the list is too long to be moved up.
    create(std::vector<std::string>(20, "item"), 10, 10);
    EXPECT_NE(dev.row_text(24).find("Menu box error"), std::string::npos);
    // No key is queued: a failed menu returns before it reads one.
    EXPECT_EQ(popup_menu_run(menu, 0, true, false), MENU_ABANDONED);
}

TEST_F(PopupMenuTest, DrawsItemsWithHotLettersInABox)
{
    // One item has its mark in front, one in the middle and one has none.
    create({"\rOpen", "Sa\rve", "Quit"}, 10, 5);
    // The widest text shown has 4 characters, the mark not counted, so the box is 6 cells wide and
    // starts one cell left of and above the items.
    EXPECT_EQ(cells(9, 4, 6), "\xe2\x94\x8c\xe2\x94\x80\xe2\x94\x80\xe2\x94\x80\xe2\x94\x80\xe2\x94\x90");
    EXPECT_EQ(cells(10, 5, 4), "Open");
    EXPECT_EQ(cells(10, 6, 4), "Save");
    EXPECT_EQ(dev.attr_at(10, 5), 0x74);  // hot letter
    EXPECT_EQ(dev.attr_at(11, 5), 0x70);
    EXPECT_EQ(dev.attr_at(12, 6), 0x74);
    // The hot letter of "Sa\rve" is stored as a capital, "Quit" holds its place with NO_HOT_KEY,
    // and the closing 0 makes the table one longer than the items.
    EXPECT_EQ(menu.hot_letters, (std::vector<std::uint16_t>{'O', 'V', NO_HOT_KEY, 0}));
    EXPECT_EQ(menu.alt_hot_keys[0], 0x94);  // Alt+O gives o-umlaut in 850
    EXPECT_EQ(menu.alt_hot_keys[1], KEY_ALT_V);
    // Passing the highlight colour also switches the hot letter from 0x74 to 0x1E.
    popup_menu_draw_item(menu, 1, 0x1F);
    EXPECT_EQ(dev.attr_at(12, 6), 0x1E);
    EXPECT_EQ(dev.attr_at(13, 6), 0x1F);
}

TEST_F(PopupMenuTest, KeysPickItems)
{
    struct Case {
        const char* what;
        // Queues the input of a case on the device before the menu runs.
        std::function<void(MemoryDevice&)> script;
        int first;
        bool letters;
        bool in_bar;
        int expected;
    };
    // The items stand in rows 6 to 9 from column 10, so a click at 12, 7 is item 1 and one at 9, 7
    // hits the left border. Up from item 0 is tried both ways: alone it wraps to 3, in a bar it
    // returns to the bar.
    const std::vector<Case> cases = {
        {"Enter", [](MemoryDevice& d) { d.key(VK_RETURN); }, 2, true, false, 2},
        {"Down, Down", [](MemoryDevice& d) { d.key(VK_DOWN).key(VK_DOWN).key(VK_RETURN); }, 0,
         true, false, 2},
        {"Down wraps", [](MemoryDevice& d) { d.key(VK_DOWN).key(VK_RETURN); }, 3, true, false, 0},
        {"Up wraps alone", [](MemoryDevice& d) { d.key(VK_UP).key(VK_RETURN); }, 0, true, false, 3},
        {"Up returns to the bar", [](MemoryDevice& d) { d.key(VK_UP); }, 0, true, true,
         MENU_UP_TO_BAR},
        {"Esc", [](MemoryDevice& d) { d.key(VK_ESCAPE); }, 0, true, false, MENU_ABANDONED},
        {"F1", [](MemoryDevice& d) { d.key(VK_F1); }, 0, true, false, MENU_ABANDONED},
        {"hot letter", [](MemoryDevice& d) { d.type("c"); }, 0, true, false, 2},
        {"hot letter off", [](MemoryDevice& d) { d.type("c").key(VK_RETURN); }, 0, false, false, 0},
        {"Alt hot key with letters off", [](MemoryDevice& d) { d.alt('d'); }, 0, false, false, 3},
        {"Right alone is ignored", [](MemoryDevice& d) { d.key(VK_RIGHT).key(VK_RETURN); }, 1,
         true, false, 1},
        {"Right in a bar", [](MemoryDevice& d) { d.key(VK_RIGHT); }, 1, true, true, MENU_RIGHT},
        {"Left in a bar", [](MemoryDevice& d) { d.key(VK_LEFT); }, 1, true, true, MENU_LEFT},
        {"Alt+Shift letter in a bar", [](MemoryDevice& d) { d.alt_shift('q'); }, 0, true, true,
         -(KEY_ALT_SHIFT_Q + MENU_BAR_HOT_KEY)},
        {"click on an item", [](MemoryDevice& d) { d.click(12, 7); }, 0, true, false, 1},
        {"click on the border is ignored", [](MemoryDevice& d) { d.click(9, 7).key(VK_RETURN); },
         0, true, false, 0},
        {"click on the bar line", [](MemoryDevice& d) { d.click(33, 0); }, 0, true, true,
         -(33 + MENU_BAR_CLICK)},
    };
    create(fruit, 10, 6);
    for (const auto& c : cases) {
        // The menu is shared by the cases, so the key reader is reset to keep them apart.
        reset_key_reader();
        c.script(dev);
        EXPECT_EQ(popup_menu_run(menu, c.first, c.letters, c.in_bar), c.expected) << c.what;
    }
}

TEST_F(PopupMenuTest, ExtraKeyGroupsComeBeforeHotLetters)
{
    create(fruit, 10, 6);
    // B is also the hot letter of Banana, so a result of 1 would mean that hot letters came first.
    // Group 1, index 1 gives -2257 instead, and Y in group 0 gives -2001. The keys are typed in
    // lower case and still match.
    const std::vector<std::vector<std::uint16_t>> groups = {{'X', 'Y'}, {'Z', 'B'}};
    dev.type("b");
    EXPECT_EQ(popup_menu_run(menu, 0, true, false, groups), -(MENU_EXTRA_KEY + 256 + 1));
    dev.type("y");
    EXPECT_EQ(popup_menu_run(menu, 0, true, false, groups), -(MENU_EXTRA_KEY + 1));
}

TEST_F(PopupMenuTest, ModeOneReturnsAfterEachMove)
{
    create(fruit, 10, 6, 1);
    // The keys are queued together, but a run takes only one of them, because it returns after a
    // move. Each result is the next run's first item, and Enter at the end returns 0 without a
    // move.
    dev.key(VK_DOWN).key(VK_DOWN).key(VK_UP).key(VK_UP).key(VK_RETURN);
    EXPECT_EQ(popup_menu_run(menu, 0, true, false), 1);
    EXPECT_EQ(popup_menu_run(menu, 1, true, false), 2);
    EXPECT_EQ(popup_menu_run(menu, 2, true, false), 1);
    EXPECT_EQ(popup_menu_run(menu, 1, true, false), 0);
    EXPECT_EQ(popup_menu_run(menu, 0, true, false), 0);
    // Column 10, row 6 is the hot letter of the first item, still in its highlighted colour after
    // the run.
    EXPECT_EQ(dev.attr_at(10, 6), 0x1E);  // the last highlight stays until the menu goes
}

TEST_F(PopupMenuTest, ModeTwoReturnsSidewaysExceptInTheToolsBuild)
{
    create(fruit, 10, 6, 2);
    dev.key(VK_LEFT);
    EXPECT_EQ(popup_menu_run(menu, 0, true, false), MENU_LEFT);
    library_variant = LibraryVariant::tools;
    // Left no longer ends the run in this variant, so Enter is needed to finish it, and the result
    // is the unmoved item 0.
    dev.key(VK_LEFT).key(VK_RETURN);
    EXPECT_EQ(popup_menu_run(menu, 0, true, false), 0);
}

TEST_F(PopupMenuTest, HelpKeysOpenTheMenusHelpPage)
{
    testing::HelpSystemFake system;
    create(fruit, 10, 6);
    // F1 opens help only with Alt and Ctrl held; alone it abandons the menu. The result of 2 shows
    // that help leaves the highlight where it was.
    dev.type("?").key(VK_F1, STATE_LEFT_ALT | STATE_LEFT_CTRL).key(VK_RETURN);
    EXPECT_EQ(popup_menu_run(menu, 2, true, false), 2);
    // An assertion that stops the test, because the next line reads the first entry.
    ASSERT_EQ(system.spawned.size(), 2u);
    EXPECT_TRUE(system.spawned[0].back().ends_with("/help/page.htm")) << system.spawned[0].back();
}

TEST_F(PopupMenuTest, ClicksOutsideEndTheMenuWhenAsked)
{
    create(fruit, 10, 6, 0, 1);
    // The box covers columns 9 to 16 and rows 5 to 10, so this click is well outside it.
    dev.click(50, 20);
    EXPECT_EQ(popup_menu_run(menu, 0, true, false), MENU_CLICK_OUTSIDE);
}

TEST_F(PopupMenuTest, BoxesMoveWithAltShiftArrowsAndCloseCleanly)
{
    // Filling the screen first gives the box something to cover, so a cell that is not put back
    // would show.
    fill_screen();
    const auto before = dev.text();
    create(fruit, 10, 6);
    // One step right and one down take the items from 10, 6 to 11, 7, so Banana, the second item,
    // is then in row 8.
    dev.key(VK_RIGHT, STATE_LEFT_ALT | STATE_SHIFT).key(VK_DOWN, STATE_LEFT_ALT | STATE_SHIFT)
        .key(VK_RETURN);
    EXPECT_EQ(popup_menu_run(menu, 1, true, false), 1);
    EXPECT_EQ(menu.column, 11u);
    EXPECT_EQ(menu.row, 7u);
    EXPECT_EQ(cells(11, 8, 6), "Banana");
    popup_menu_destroy(menu);
    // The text must match both where the box opened and where it was moved to.
    EXPECT_EQ(dev.text(), before);
}

}  // namespace
}  // namespace veldor

#pragma once
// The menu bar: a row of titles on the top screen line, each dropping down a menu of its
// items; Left and Right move between the titles, and shortcut keys pick an item of any title.

#include "console/popup_menu.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace veldor {

struct MenuBar {
    std::vector<std::string> titles;
    std::vector<std::vector<std::string>> item_lists;
    std::uint32_t count = 0;
    std::uint32_t title_width = 0;
    std::unique_ptr<TextWindow> window;
    std::uint16_t normal_colour = 0;
    std::uint16_t highlight_colour = 0;
    // The Alt+Shift code of each title's hot letter, NO_HOT_KEY for none; ended by 0.
    std::vector<std::uint16_t> title_hot_keys;
    std::uint16_t hot_colour = 0;
    std::uint16_t hot_colour_highlight = 0;
    std::vector<std::uint32_t> item_counts;
    // Per title, one key per item that picks it from anywhere in the bar; may be empty.
    std::vector<std::vector<std::uint16_t>> shortcut_keys;
    std::uint32_t click_outside = 0;
    // Entry 0 the bar's own help page, entry n + 1 that of title n's drop-down.
    std::vector<std::string> help_pages;
};

struct MenuChoice {
    int title = -1;
    int item = -1;
    bool operator==(const MenuChoice&) const = default;
};

struct MenuBarOptions {
    MenuColours colours = palette_menu_colours();
    std::vector<std::vector<std::uint16_t>> shortcut_keys = {};  // a list a title, item by item
    std::uint32_t click_outside = 0;  // a click outside the drop-down ends the run
    std::vector<std::string> help_pages = {};  // the bar's, then one a title
};

// Builds and draws the bar; one too wide for the screen says so and waits for a key, and has
// no window.
void menu_bar_create(MenuBar& bar, const std::vector<std::string>& titles,
                     const std::vector<std::vector<std::string>>& item_lists,
                     const MenuBarOptions& options);
// (title, item) chosen; (-1, -1) abandoned; (64976, item) for a click outside. A first item of
// -1 starts on the bar itself.
MenuChoice menu_bar_run(MenuBar& bar, int first_title, int first_item);
void menu_bar_draw_title(const MenuBar& bar, int index, std::uint16_t colour);
// Lays an open bar out again across the screen's width, after the screen under it was drawn
// again at a new size; a bar without a window is left alone.
void menu_bar_lay_out(MenuBar& bar);
void menu_bar_save_screen(MenuBar& bar);
void menu_bar_destroy(MenuBar& bar);

}  // namespace veldor

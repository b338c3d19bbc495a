#pragma once
// The main menu's seven titles as data: each item's text (with its hot letter), shortcut key,
// the condition under which it acts, and what it does.

#include "console/menu_bar.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace veldor {

// When an item acts; otherwise choosing it does nothing and says nothing.
enum class ItemCondition {
    always,
    alphabetical,    // the index is in alphabetical order
    page_order,      // the index is in page-number order
    automatic_sort,  // automatic sort holds the index in memory
};

struct MainMenuItem {
    std::string_view text;
    std::uint16_t shortcut;  // 0: none
    ItemCondition condition;
    // Sets `help_opened` when it opened a help page.
    void (*action)(bool& help_opened);
};

struct MainMenuTitle {
    std::string_view title;
    std::string_view help_page;
    std::vector<MainMenuItem> items;
};

inline constexpr std::string_view MAIN_MENU_HELP_PAGE = "main_menu_help.htm";

const std::vector<MainMenuTitle>& main_menu_titles();

bool item_condition_met(ItemCondition condition);

// Carries out the chosen item when its condition holds; an abandoned bar does nothing.
void carry_out_menu_choice(MenuChoice choice, bool& help_opened);

}  // namespace veldor

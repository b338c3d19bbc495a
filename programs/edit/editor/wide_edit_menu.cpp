// The entry line's menu bar; see the header.
#include "editor/wide_edit_menu.h"

#include "console/key_codes.h"
#include "console/yes_no.h"
#include "indexdata/colours.h"
#include "indexdata/list_in_browser.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace veldor {

namespace {

using A = WideBarAction;

// For arrays listed key by key, which have no terminator: all N elements are keys. The view does
// not own them, so the array has to outlive it, as the constants below do.
template <std::size_t N>
constexpr std::u16string_view keys_of(const char16_t (&keys)[N])
{
    return {keys, N};
}

constexpr char16_t k_half_flip[] = {KEY_CTRL_C};
constexpr char16_t k_flip[] = {KEY_CTRL_Z};
constexpr char16_t k_rotate[] = {KEY_CTRL_B};
constexpr char16_t k_yank[] = {KEY_CTRL_F};
constexpr char16_t k_delete_word[] = {KEY_CTRL_T};
constexpr char16_t k_page_blocker[] = u"~!~";
constexpr char16_t k_tilde[] = u"~";
constexpr char16_t k_previous_pages[] = {KEY_CTRL_N};
constexpr char16_t k_previous_heading[] = u"_, ";
// The cast keeps the low 16 bits of the key code; without it the braces would refuse a value that
// does not fit.
constexpr char16_t k_one_page[] = {static_cast<char16_t>(KEY_F11)};
constexpr char16_t k_scroll_buffer[] = {static_cast<char16_t>(KEY_F12)};
constexpr char16_t k_drop_heading[] = {KEY_CTRL_H};
constexpr char16_t k_last_entry[] = {KEY_ENTER};
constexpr char16_t k_previous_entry[] = {KEY_ESCAPE};
constexpr char16_t k_macro[] = {static_cast<char16_t>(KEY_MACRO_RECORD)};

// The text keys without their terminator.
template <std::size_t N>
constexpr std::u16string_view text_of(const char16_t (&text)[N])
{
    // A literal's array counts its closing zero: u"~!~" has N = 4 and gives 3 characters. Through
    // keys_of that zero would be passed on as a fourth key.
    return {text, N - 1};
}

// "\r" stands before the letter that picks an item. An item's place here is the number the bar
// returns for it, and the bar's texts are made from this same array, so the two stay in step. An
// array size larger than the list would add blank items at the end.
const std::array<WideBarItem, 17> edit_items = {{
    {"\rUndelete", A::undelete},
    {"\rInsert Character", A::insert_character},
    {"\rHalf flip                    F2, <CTRL><SHIFT>C", A::push_keys, keys_of(k_half_flip)},
    {"\rFlip                         F3, <CTRL>Z", A::push_keys, keys_of(k_flip)},
    {"\rRotate                       F4, <CTRL>B", A::push_keys, keys_of(k_rotate)},
    {"\rYank                         F5, <CTRL>F", A::push_keys, keys_of(k_yank)},
    {"\rDelete word                  F6, <CTRL>T", A::push_keys, keys_of(k_delete_word)},
    {"\rAdd page blocker (~!~)       F7", A::push_keys, text_of(k_page_blocker)},
    {"Add \rTilde ~                  F8", A::push_keys, text_of(k_tilde)},
    {"Copy previous \rpage numbers   F9, <CTRL>N", A::push_keys, keys_of(k_previous_pages)},
    {"_ Duplicate pre\rvious heading F10", A::push_keys, text_of(k_previous_heading)},
    {"Copy \rone page number         F11", A::push_keys, keys_of(k_one_page)},
    {"Display scroll \rbuffer        F12", A::push_keys, keys_of(k_scroll_buffer)},
    {"Delete heading under \rcursor  <CTRL>H", A::push_keys, keys_of(k_drop_heading)},
    {"Duplicate \rlast entry         <RETURN>", A::push_keys, keys_of(k_last_entry)},
    {"\rEdit a previous entry        <ESCAPE>", A::push_keys, keys_of(k_previous_entry)},
    {"Start/stop recording a \rmacro <CTRL>F1", A::push_keys, keys_of(k_macro)},
}};

constexpr std::string_view shortcuts_page = "keystroke_shortcuts.htm";

// A help item names its page, with an optional "#" and place in it; a list item leaves keys and
// page empty and names the list instead.
const std::array<WideBarItem, 6> help_items = {{
    {"How to \rtype an entry", A::help, {}, "entry_structure_help.htm"},
    {"\rAdd screen help menu", A::help, {}, shortcuts_page},
    {"\rKeystroke shortcuts", A::help, {},
     "keystroke_shortcuts.htm#VELDOR_special_function_keys_and_control_keys"},
    {"Special \rCharacters, accents and Greek", A::help, {},
     "keystroke_shortcuts.htm#Special_characters_and_accents"},
    {"Display Key\rwords", A::show_list, {}, {}, LIST_KEYWORDS},
    {"Display Supported \rUnicode Characters", A::show_list, {}, {}, LIST_UNICODE_TABLE},
}};

// These carry no keys of their own; inspect_screen_keys and main_menu_keys below supply key
// sequences.
const std::array<WideBarItem, 2> option_items = {{
    {"Go to \rInspect screen", A::go_to_inspect},
    {"Go to \rMain Menu", A::go_to_main_menu},
}};

// The order must match the titles given to menu_bar_create and the rows of shortcut_letters,
// because a title is known only by its index: 0 Edit, 1 Help, 2 Options.
const std::array<std::span<const WideBarItem>, 3> titles_items = {edit_items, help_items,
                                                                  option_items};

// Each title's shortcut letters pick its first items from anywhere in the bar.
const std::vector<std::vector<std::uint16_t>> shortcut_letters = {{'U', 'I'}, {'T', 'K'},
                                                                  {'I', 'M'}};

// Builds the bar from the item arrays, for drawing and for running alike; `click_outside` is 1
// only for a run, which has to report such a click.
void create_bar(MenuBar& bar, std::uint32_t click_outside)
{
    std::vector<std::vector<std::string>> item_lists;
    for (const auto items : titles_items) {
        auto& texts = item_lists.emplace_back();
        for (const WideBarItem& item : items)
            texts.emplace_back(item.text);
    }
    const std::string page(HELP_PAGE_NOT_READY);
    menu_bar_create(bar, {"\rEdit", "\rHelp", "\rOptions"}, item_lists,
                    {.colours = {colour_popup, colour_menu_selected, colour_menu_hot_letter,
                                 colour_menu_selected_hot_letter},
                     .shortcut_keys = shortcut_letters,
                     .click_outside = click_outside,
                     .help_pages = {page, page, page, page}});
}

// The main menu's keys for its Input menu (Alt+Shift+I) and Inspect item (Alt+I), as it reads
// them in code pages 437 and 850.
constexpr char16_t MAIN_MENU_INPUT = 216;
constexpr char16_t MAIN_MENU_INSPECT = 139;

}  // namespace

// Shows the bar without running it. The picture has to be taken between creating and destroying:
// sooner, the bar would not be in it.
void draw_wide_edit_menu_bar()
{
    MenuBar bar;
    create_bar(bar, 0);
    // Closing the bar puts back what lay under it; taking its own picture as that leaves the
    // bar drawn.
    menu_bar_save_screen(bar);
    menu_bar_destroy(bar);
}

// Returns the item picked, which lives in the constant arrays and so stays valid, or null when
// none was picked. `last` is both the starting place and the result, and keeps its old value when
// nothing is picked.
const WideBarItem* run_wide_edit_menu_bar(MenuChoice& last, bool& clicked_outside)
{
    MenuBar bar;
    // The bar goes however the run ends, so that a jump out of it leaves the screen as it was.
    struct Close {
        // The bar is declared before this guard and so still exists when the guard destroys it.
        MenuBar& bar;
        ~Close() { menu_bar_destroy(bar); }
    } close{bar};
    create_bar(bar, 1);
    // A negative title or item, as before any choice, starts the bar at its first one.
    const MenuChoice choice = menu_bar_run(bar, std::max(last.title, 0), std::max(last.item, 0));
    // Set before the early returns, so that a null result from a click elsewhere can be told from
    // other ways of leaving.
    clicked_outside = choice.title == MENU_CLICK_OUTSIDE;
    if (choice.title < 0 || choice.title >= static_cast<int>(titles_items.size()))
        return nullptr;
    const auto items = titles_items[static_cast<std::size_t>(choice.title)];
    if (choice.item < 0 || choice.item >= static_cast<int>(items.size()))
        return nullptr;
    // Stored only once both indexes are in range, so the next run starts from a real item.
    last = choice;
    return &items[static_cast<std::size_t>(choice.item)];
}

// Mode 2 gives one abandon key; mode 3 follows it with the main menu's Input and Inspect keys;
// mode 4 gives two abandon keys. Another mode gives no keys at all.
std::u16string inspect_screen_keys(int mode)
{
    switch (mode) {
    case 2: return {KEY_ABANDON};
    case 3: return {KEY_ABANDON, MAIN_MENU_INPUT, MAIN_MENU_INSPECT};
    case 4: return {KEY_ABANDON, KEY_ABANDON};
    default: return {};
    }
}

std::u16string main_menu_keys()
{
    // The braces make a list of three keys, the same for every mode.
    return {KEY_ABANDON, KEY_ABANDON, KEY_ABANDON};
}

}  // namespace veldor

/*
 * Defines the edit screen's menu bar as constant tables that pair each label with an action and
 * the keys, help page or question that go with it, then draws the bar or runs it. Running it only
 * returns the chosen entry; carrying out the action is left to the caller. The lists of entries
 * shown are built per call for the current library variant, and the same lists supply both the
 * labels and the lookup of the choice, so that positions agree. A separate function asks for
 * search text in a box sized from the screen.
 */
#include "console/line_edit_menu.h"

#include "console/help_pages.h"
#include "console/key_codes.h"
#include "console/prompt.h"
#include "console/screen.h"
#include "indexdata/colours.h"
#include "indexdata/library_variant.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

namespace veldor {

namespace {

using A = EditBarAction;

// Views the whole array, its length taken from the type, since the key lists have no closing 0. A
// string literal passed here would count its terminator as a key. The view does not own the keys,
// so the array has to outlive it, as the constants below do.
template <std::size_t N>
constexpr std::u16string_view keys_of(const char16_t (&keys)[N])
{
    return {keys, N};
}

constexpr char16_t k_escape[] = {KEY_ESCAPE};
constexpr char16_t k_add[] = {KEY_CTRL_B};
constexpr char16_t k_delete_range[] = {KEY_CTRL_SHIFT_D};
constexpr char16_t k_commands[] = {KEY_F12};
constexpr char16_t k_macro[] = {KEY_MACRO_RECORD};
constexpr char16_t k_enter[] = {KEY_ENTER};
// Serves two entries of the Search list: the group search, which goes with a question, and the
// cancel entry, which goes with A::empty_then_keys and no question.
constexpr char16_t k_group[] = {8};
constexpr char16_t k_replace[] = {1};
constexpr char16_t k_line[] = {KEY_CTRL_SHIFT_L};
// This list and the next three start with the same key; the second key alone tells them apart.
constexpr char16_t k_boolean[] = {KEY_CTRL_SHIFT_H, KEY_ALT_B};
constexpr char16_t k_by_page[] = {KEY_CTRL_SHIFT_H, KEY_ALT_P};
constexpr char16_t k_by_range[] = {KEY_CTRL_SHIFT_H, KEY_ALT_R};
constexpr char16_t k_by_count[] = {KEY_CTRL_SHIFT_H, 164};
constexpr char16_t k_respect_plain[] = {KEY_ALT_6};
constexpr char16_t k_ignore_plain[] = {KEY_ALT_5};
constexpr char16_t k_respect_wild[] = {KEY_ALT_8};
constexpr char16_t k_ignore_wild[] = {KEY_ALT_7};
constexpr char16_t k_macros[] = {'?', '?', '?', KEY_ENTER, KEY_PAGE_DOWN, KEY_PAGE_DOWN};
constexpr char16_t k_main_menu[] = {KEY_ABANDON};

constexpr std::string_view inspect_help = "inspect_and_edit_help.htm";
constexpr std::string_view entry_help = "entry_structure_help.htm";

// The \r is a mark inside the label, standing before one of its letters, and is not a letter of
// the word: "R\respect" is R, the mark, then "espect". A hex escape such as \x19 takes in every
// hex digit after it, so a label must not continue with 0-9 or a-f there.
const std::array<EditBarItem, 6> edit_items = {{
    {"\rEdit Entry (<ESC>\x18\x19<ENTER>)", A::push_keys, keys_of(k_escape), {}, {}},
    {"\rInsert Character", A::pick_character, {}, {}, {}},
    {"\rAdd Entries (F4)", A::push_keys, keys_of(k_add), {}, {}},
    {"\rDelete a range of entries (<CTRL>D)", A::push_keys, keys_of(k_delete_range), {}, {}},
    {"Show list of previous \rcommands (F12)", A::push_keys, keys_of(k_commands), {}, {}},
    {"Start/stop recording a \rmacro", A::push_keys, keys_of(k_macro), {}, {}},
}};

// The three group-by-page items, which the backup-file tools' build leaves out, are the eighth
// to the tenth.
constexpr std::size_t first_page_grouping = 7;
constexpr std::size_t page_groupings = 3;

// Position matters here: indexes 7, 8 and 9 must stay the three page groupings, so an entry added
// or removed above them means changing first_page_grouping as well. The array size has to follow
// too, as too small a table would be filled up with blank entries without an error.
const std::array<EditBarItem, 15> search_items = {{
    {"\rSearch for heading", A::ask_text, keys_of(k_enter),
     "Enter the first few letters of the entry to find", {}},
    {"Search within entry - \rfirst", A::ask_text, keys_of(k_enter),
     "Enter the text to locate within an entry", "+"},
    {"Search within entry - \rnext", A::set_text, keys_of(k_enter), {}, "+"},
    {"Search and \rReplace", A::append_keys, keys_of(k_replace), {}, {}},
    {"Go to \rline number", A::push_keys, keys_of(k_line), {}, {}},
    {"\rGroup search", A::ask_text, keys_of(k_group), "Enter the text to use to group entries",
     {}},
    {"\rBoolean search (2 terms)", A::empty_then_keys, keys_of(k_boolean), {}, {}},
    {"Group by \rpage number", A::empty_then_keys, keys_of(k_by_page), {}, {}},
    {"Gro\rup by page range", A::empty_then_keys, keys_of(k_by_range), {}, {}},
    {"Group by \rnumber of page references", A::empty_then_keys, keys_of(k_by_count), {}, {}},
    {"\rCancel Group / Boolean", A::empty_then_keys, keys_of(k_group), {}, {}},
    {"R\respect case without wildcards", A::empty_then_keys, keys_of(k_respect_plain), {}, {}},
    {"\rIgnore case without wildcards", A::empty_then_keys, keys_of(k_ignore_plain), {}, {}},
    {"Respect case with \rwildcards", A::empty_then_keys, keys_of(k_respect_wild), {}, {}},
    {"Ign\rore case with wildcards", A::empty_then_keys, keys_of(k_ignore_wild), {}, {}},
}};

// The last entry differs from the others: it pushes keys instead of naming a help page.
const std::array<EditBarItem, 5> help_items = {{
    {"\rInspect and edit help", A::help, {}, inspect_help, {}},
    {"How to \rtype an entry", A::help, {}, entry_help, {}},
    {"\rKeystroke shortcuts", A::help, {}, "keystroke_shortcuts.htm", {}},
    {"\rEditing keystrokes", A::help, {}, "editing_keystrokes.htm", {}},
    {"Show \rmacros", A::push_keys, keys_of(k_macros), {}, {}},
}};

// The quitting entry is returned like any other, with the action A::nothing, so a caller can tell
// it from the null that means no entry was chosen.
const std::array<EditBarItem, 3> option_items = {{
    {"Add on \rEdit", A::push_keys, keys_of(k_add), {}, {}},
    {"Go to \rMain Menu", A::push_keys, keys_of(k_main_menu), {}, {}},
    {"\rQuit this menu", A::nothing, {}, {}, {}},
}};

// The items of each title as this build shows them.
std::array<std::vector<const EditBarItem*>, 4> shown_items()
{
    // The lists hold pointers into the constant tables, which last as long as the program, so an
    // entry stays valid after these vectors are gone.
    std::array<std::vector<const EditBarItem*>, 4> shown;
    auto add = [&shown](std::size_t title, std::span<const EditBarItem> items) {
        for (const EditBarItem& item : items)
            shown[title].push_back(&item);
    };
    add(0, edit_items);
    add(1, search_items);
    add(2, help_items);
    add(3, option_items);
    // Only the list built here is shortened, not the table. Indexes 7 to 9 go, leaving 12 entries,
    // and the cancel entry moves from index 10 to 7. A position in the shown list is therefore not
    // always one in search_items.
    if (library_variant == LibraryVariant::tools) {
        auto& search = shown[1];
        const auto first = search.begin() + static_cast<std::ptrdiff_t>(first_page_grouping);
        search.erase(first, first + static_cast<std::ptrdiff_t>(page_groupings));
    }
    return shown;
}

void create_bar(MenuBar& bar, const std::array<std::vector<const EditBarItem*>, 4>& shown,
                std::uint32_t click_outside)
{
    // Labels are copied in the order of `shown`, title by title, so that a title and item number
    // from the bar can index `shown` directly.
    std::vector<std::vector<std::string>> item_lists;
    for (const auto& items : shown) {
        item_lists.emplace_back();
        for (const EditBarItem* item : items)
            item_lists.back().emplace_back(item->text);
    }
    menu_bar_create(bar, {"\rEdit", "\rSearch", "\rHelp", "\rOptions"}, item_lists,
                    {.click_outside = click_outside,
                     .help_pages = {std::string(inspect_help), std::string(entry_help),
                                    std::string(inspect_help), std::string(inspect_help),
                                    std::string(entry_help)}});
}

}  // namespace

void draw_edit_menu_bar()
{
    // This bar is drawn without being run, so no choice comes from it.
    MenuBar bar;
    create_bar(bar, shown_items(), 0);
    // Closing the bar puts back what lay under it; taking its own picture as that leaves the
    // bar drawn.
    menu_bar_save_screen(bar);
    menu_bar_destroy(bar);
}

// Returns the chosen entry, or null when the run ends without one. `last` is both input and
// output: it says where the bar starts and receives the new choice. `clicked_outside` is set on
// either outcome once the run has returned.
const EditBarItem* run_edit_menu_bar(MenuChoice& last, bool& clicked_outside)
{
    const auto shown = shown_items();
    MenuBar bar;
    // The bar goes however the run ends, so that a jump out of it leaves the screen as it was.
    struct Close {
        // Refers to the bar and is declared after it, so it is destroyed first, while the bar
        // still exists. This covers the early returns below as well as an exception.
        MenuBar& bar;
        ~Close() { menu_bar_destroy(bar); }
    } close{bar};
    create_bar(bar, shown, 1);
    // Negative positions in `last` become 0, so the bar then starts on the first title or item.
    const MenuChoice choice = menu_bar_run(bar, std::max(last.title, 0), std::max(last.item, 0));
    // Set before the early returns, so the caller gets a fresh value when null comes back too.
    clicked_outside = choice.title == MENU_CLICK_OUTSIDE;
    if (choice.title < 0 || choice.title >= static_cast<int>(shown.size()))
        return nullptr;
    const auto& items = shown[static_cast<std::size_t>(choice.title)];
    // The limit is the length of the shown list: with the page groupings left out, item 11 is the
    // last one accepted under Search.
    if (choice.item < 0 || choice.item >= static_cast<int>(items.size()))
        return nullptr;
    // Reached only with a valid choice, so a run that ends without one keeps the earlier position
    // for next time.
    last = choice;
    return items[static_cast<std::size_t>(choice.item)];
}

// Returns prompt_once's result, with the text in `answer`. The place is passed as a function so
// that it can be worked out again when the screen changes size. At 80 x 25 it gives 40, 20 and 8,
// and at 132 x 43 it gives 66, 33 and 14; from 160 columns on, the limit of 79 takes the place of
// half the width.
int ask_search_text(std::string& answer, std::string_view question)
{
    // Half the screen wide, a quarter of it in, a third down, at any size.
    return prompt_once(
        answer, question,
        [] { return PromptPlace{std::min(screen_cols / 2, 79), screen_cols / 4, screen_rows / 3}; },
        colour_popup);
}

}  // namespace veldor

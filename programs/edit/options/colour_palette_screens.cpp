// The colour menu's two screens of palettes: choosing the palette to edit, and assigning
// palettes to the kinds of screen. Both show, beside their menu, the names of the roles in
// the colours of the palette highlighted, so that moving through the menu previews it.
#include "options/colour_menu.h"

#include "console/formatted_output.h"
#include "console/popup_menu.h"
#include "console/screen.h"
#include "console/text_window.h"
#include "indexdata/colours.h"

#include <string>
#include <vector>

namespace veldor {

namespace {

constexpr std::string_view HELP_PAGE = "veldor_colour_setting_menu.htm";
// The reset item follows the palettes in the menu: they take items 0 to 5, so it is item 6.
constexpr int RESET_ITEM = PALETTE_COUNT;
// The summary of the roles starts on this row of the box.
constexpr int SUMMARY_ROW = 4;

// Pointers to the settings in force, in the order of `WorkingAssignments`. The labels and menu
// items below are indexed the same way, so a change of order has to be made in all of them
// together.
std::array<std::int16_t*, SCREEN_KINDS> assignments()
{
    return {&main_menu_palette, &inspect_palette,  &submenus_palette,
            &two_column_menus_palette, &edit_palette, &file_selector_palette};
}

void write_colour_summary(const TextWindow& box)
{
    // Colours are matched to `%n` by position alone, so a role added to the text needs its colour
    // at the same place in the list. `colour_information` comes twice: first for the blanks after
    // "background", then for its own label. `%h` takes the row shifted up eight bits, here 4 << 8
    // = 1024.
    window_printf(
        box,
        "%h%nCentred, feint      %nCentred, bold\n%nCentred, inverted   %nText being edited\n"
        "%nEdit prompts        %nTwo-column menus\n%nbackground%n          %nInformation\n"
        "%nError messages     %nResponse prompts\n%nscreen list         %nscreen list ~~\n"
        "%nscreen list {}      %nscreen list \\\n%nscreen list ^^      %nHard commas\n"
        "%nSpace before pages  %nOption settings\n%nYank text           %nEmphasized info\n"
        "%nFind/replace        %nPopup menu\n%nletters in menus    %nMenus selected\n"
        "Authority box       %nAuthority list\n%nAuthority pick      %nPrint progress\n"
        "%nselected letter     %nInformation boxes",
        SUMMARY_ROW << 8, colour_menu_feint, colour_menu_bold, colour_menu_inverted,
        colour_edit_text, colour_edit_prompt, colour_two_column_menu, colour_background,
        colour_information, colour_information, colour_error, colour_question, colour_entry,
        colour_entry_tilde, colour_entry_braces, colour_entry_backslash, colour_entry_caret,
        colour_heading_comma, colour_page_separator, colour_option_setting, colour_yank,
        colour_emphasis, colour_found_text, colour_popup, colour_menu_hot_letter,
        colour_menu_selected, colour_autocomplete_list, colour_autocomplete_pick,
        colour_progress_window, colour_menu_selected_hot_letter, colour_information_box);
}

// The box beside the menus, in the colours of the palette selected now.
TextWindow& open_summary_box(TextWindow& box)
{
    // The colour roles are read as the box is drawn, so the caller must have called
    // `select_palette` beforehand for the preview to show the right palette.
    window_open(box, 0, 1, 40, 21, colour_background, BORDER_SINGLE, "settings", u"Current");
    return box;
}

std::vector<std::string> palette_items()
{
    std::vector<std::string> items;
    for (int palette = 1; palette <= PALETTE_COUNT; ++palette)
        items.push_back("Palette " + std::to_string(palette));
    // This must stay the last item, since its index has to equal `RESET_ITEM`.
    items.push_back("\rReset all palettes to default colours");
    return items;
}

// One pass of the chooser: the box and the menu drawn, one key's result.
int run_palette_chooser(int highlighted)
{
    clear_screen();
    TextWindow box;
    // Guards close in reverse order of their making, so the menu goes before the box it was drawn
    // after.
    const WindowGuard close_box{open_summary_box(box)};
    window_printf(box, "%h%nCURRENT PALLETTE IS %n%d", 0, colour_information, colour_emphasis,
                  edited_palette + 1);
    window_printf(box, "%h%nArrow keys & <ENTER> selects palette%n\nColour Summary Below",
                  1 << 8, colour_question, colour_information);
    write_colour_summary(box);
    PopupMenu menu;
    const PopupMenuGuard close_menu{menu};
    popup_menu_create(menu, palette_items(),
                      {.column = 44, .row = 10, .help_page = HELP_PAGE, .mode = 1});
    // The result is an item's index, or negative when the menu is abandoned. The caller takes an
    // index other than `highlighted` as a move and the same index as Enter.
    return popup_menu_run(menu, highlighted, true, false);
}

const std::array<std::string_view, SCREEN_KINDS + 1> area_labels = {
    "Current Main Menu Palette is ",      "Current Inspect Screen Palette is ",
    "Current Sub-Menu Palette is ",       "Current Two Column Palette is ",
    "Current Edit Screen Palette is ",    "Current File Selector Palette is ",
    "Current Global Palette is "};

const std::vector<std::string> area_items = {
    "\rMain Menu",    "\rInspect and Edit Screen", "\rSubmenus",
    "\rTwo Column Menus", "\rEdit Screen",     "\rFile Selector Palette",
    "\rGlobal Palette (all areas)"};

// Draws one pass of the assignment screen and returns what the menu gave: an area's index, a step
// left or right, or another negative result to abandon. Nothing is changed here; `assign_palettes`
// acts on the result and calls again.
int run_assignment_menu(int area, const WorkingAssignments& working)
{
    clear_screen();
    TextWindow guide;
    const WindowGuard close_guide{window_open(guide, 46, 2, 76, 10, colour_popup, BORDER_SINGLE)};
    window_printf_wide(guide,
                       u"%h%nUse up and down arrow keys   \n             \u2191\u2193              \n"
                       u"to select the program area.  \n                             \n"
                       u"Use left and right arrow keys\n             \u2190\u2192              \n"
                       u"to select the pallette.      ",
                       0, colour_information);
    TextWindow box;
    const WindowGuard close_box{open_summary_box(box)};
    window_printf(box, "%h%n%s%n%d\x06", 0, colour_information,
                  area_labels[static_cast<std::size_t>(area)], colour_emphasis,
                  working[static_cast<std::size_t>(area)] + 1);
    write_colour_summary(box);
    PopupMenu menu;
    const PopupMenuGuard close_menu{menu};
    popup_menu_create(menu, area_items,
                      {.column = 48, .row = 12, .help_page = HELP_PAGE, .mode = 2});
    return popup_menu_run(menu, area, true, false);
}

// Left and Right step through the six palettes, round from the last to the first.
int step_palette(int palette, int step) { return (palette + step + PALETTE_COUNT) % PALETTE_COUNT; }

}  // namespace

WorkingAssignments copy_assignments()
{
    WorkingAssignments working{};
    const auto in_force = assignments();
    for (int kind = 0; kind < SCREEN_KINDS; ++kind)
        working[static_cast<std::size_t>(kind)] = *in_force[static_cast<std::size_t>(kind)];
    // The global area has no setting of its own, so it needs a value to start stepping from.
    working[GLOBAL_AREA] = working[0];
    return working;
}

// The seventh entry is not read here. A global choice has to be copied over the other six before
// this call, as `assign_palettes` does.
void apply_assignments(const WorkingAssignments& working)
{
    const auto in_force = assignments();
    for (int kind = 0; kind < SCREEN_KINDS; ++kind)
        *in_force[static_cast<std::size_t>(kind)] =
            static_cast<std::int16_t>(working[static_cast<std::size_t>(kind)]);
}

void reset_palettes()
{
    // `reset_colours` would otherwise take the description of the user's colours file along with
    // the colours, so a copy is held across the call.
    const std::string description = colours_description;
    reset_colours();
    colours_description = description;
}

// Moving the highlight changes `edited_palette` at once, so leaving by Esc keeps the palette moved
// to, just as Enter does. For example, Down from palette 3 makes `edited_palette` 3, and the next
// pass draws everything in palette 4's colours.
void choose_palette_to_edit()
{
    int highlighted = edited_palette;
    for (;;) {
        // Selecting on each pass gives the preview its colours, and after a reset it also brings
        // the built-in roles into use.
        select_palette(edited_palette);
        const int chosen = run_palette_chooser(highlighted);
        if (chosen < 0)
            return;
        if (chosen == highlighted) {
            if (chosen != RESET_ITEM)
                return;
            // The palette being edited stays the one chosen last, now with its built-in roles.
            reset_palettes();
            continue;
        }
        highlighted = chosen;
        // On the reset item `edited_palette` stays as it was, so the preview goes on showing the
        // last palette highlighted.
        if (chosen < PALETTE_COUNT)
            edited_palette = chosen;
    }
}

// Edits a copy of the assignments, so that only Enter changes the ones in force; it then applies
// the steps made in all six areas, not just the highlighted one.
void assign_palettes()
{
    WorkingAssignments working = copy_assignments();
    int area = 0;
    select_palette(working[0]);
    for (;;) {
        const int chosen = run_assignment_menu(area, working);
        int& palette = working[static_cast<std::size_t>(area)];
        // Left and Right are tested before the negative results, so that their codes cannot be
        // mistaken for abandoning the screen.
        if (chosen == MENU_LEFT || chosen == MENU_RIGHT) {
            // Adding the palette count keeps the remainder from going negative: left from 0 gives
            // (0 - 1 + 6) % 6 = 5, and right from 5 gives 12 % 6 = 0.
            palette = step_palette(palette, chosen == MENU_LEFT ? -1 : 1);
            select_palette(palette);
        } else if (chosen < 0) {
            // The preview may have left another palette selected, so the edited one is put back.
            select_palette(edited_palette);
            return;
        } else if (chosen != area) {
            area = chosen;
            select_palette(working[static_cast<std::size_t>(area)]);
        } else {
            // The global palette counts only if Enter is pressed on its own line; stepped and then
            // left for another area, it is dropped.
            if (area == GLOBAL_AREA)
                working.fill(working[GLOBAL_AREA]);
            apply_assignments(working);
            // Read after the assignments are applied, so this is the new palette of the two-column
            // menus.
            edited_palette = two_column_menus_palette;
            return;
        }
    }
}

}  // namespace veldor

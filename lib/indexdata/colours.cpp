#include "indexdata/colours.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "indexdata/file_primitives.h"

#include <cctype>
#include <cstdlib>

namespace veldor {

namespace {

const std::array<std::int16_t*, COLOUR_ROLES> roles = {
    &colour_menu_feint,
    &colour_menu_bold,
    &colour_menu_inverted,
    &colour_edit_text,
    &colour_edit_prompt,
    &colour_two_column_menu,
    &colour_background,
    &colour_information,
    &colour_error,
    &colour_question,
    &colour_entry,
    &colour_entry_tilde,
    &colour_entry_braces,
    &colour_entry_backslash,
    &colour_entry_caret,
    &colour_heading_comma,
    &colour_page_separator,
    &colour_option_setting,
    &colour_yank,
    &colour_emphasis,
    &colour_found_text,
    &colour_popup,
    &colour_menu_hot_letter,
    &colour_menu_selected,
    &colour_autocomplete_box,
    &colour_autocomplete_list,
    &colour_autocomplete_pick,
    &colour_progress_window,
    &colour_menu_selected_hot_letter,
    &colour_information_box,
    &dark_background,
    &colour_popup_2,
    &colour_popup_3,
};

// The comment after each value line of a colours file, slot by slot.
constexpr std::array<const char*, COLOUR_ROLES> slot_comments = {
    "A - Centred menus, feint",
    "B - Centred menus, bold",
    "C - Centred menus, inverted",
    "D - Text being edited",
    "E - Edit Prompts",
    "F - Two-column menus",
    "G - Screen clear (background)",
    "H - Information",
    "I - Error messages",
    "J - Prompts needing response",
    "K - Entries on screen",
    "L - Entries on screen ~~",
    "M - Entries on screen {}",
    "N - Entries on screen \\\\",
    "O - Entries on screen ^^",
    "P - Commas between headings",
    "Q - Comma/space before pages",
    "R - Option settings",
    "S - Yank text",
    "T - Emphasized information",
    "U - Text for find/replace",
    "V - Popup menu background",
    "W - highlighted letters in menus",
    "X - Item selected on menus",
    "Y - Authority box - background colour for autocomplete window",
    "Z - Authority list - List colour for autocomplete window",
    "1 - Authority pick  - Colour selected autocomplete text",
    "2 - Print progress window",
    "3 - Highlighted letter when selected",
    "4 - Information boxes - Colour for information to match menu background",
    "5 - Black/dark background - set to no for a white background",
    "V - Popup menu background 2",
    "V - Popup menu background 3",
};

constexpr std::array<Palette, PALETTE_COUNT> builtin_palettes = {
    Palette{243, 241, 224, 176, 244, 244, 247, 242, 79, 244, 240, 203, 232, 15, 180, 112, 143, 252, 232, 249, 143, 143, 138, 10, 10, 112, 143, 245, 15, 138, 1, 47, 63, 0, 0},
    Palette{115, 113, 143, 176, 116, 116, 119, 114, 79, 116, 113, 203, 114, 241, 252, 129, 143, 124, 232, 127, 143, 143, 138, 10, 10, 112, 143, 245, 15, 126, 0, 47, 63, 0, 0},
    Palette{179, 177, 160, 240, 188, 180, 187, 178, 79, 188, 176, 160, 208, 240, 15, 112, 143, 188, 232, 185, 143, 143, 138, 10, 10, 112, 143, 245, 15, 138, 0, 47, 63, 0, 0},
    Palette{3, 11, 62, 31, 6, 11, 10, 10, 79, 12, 14, 74, 13, 15, 62, 112, 112, 14, 232, 15, 143, 143, 138, 10, 10, 112, 143, 245, 15, 138, 1, 47, 63, 0, 0},
    Palette{81, 78, 244, 91, 11, 79, 79, 74, 79, 79, 79, 12, 74, 241, 252, 112, 143, 79, 232, 75, 143, 143, 138, 160, 10, 112, 143, 245, 15, 138, 1, 47, 63, 0, 0},
    Palette{243, 241, 47, 176, 39, 57, 57, 49, 79, 159, 63, 151, 33, 15, 180, 112, 143, 23, 169, 63, 143, 143, 138, 10, 10, 112, 143, 245, 15, 138, 1, 47, 63, 0, 0},
};

constexpr std::int16_t default_emphasis = 249;

struct Assignment {
    std::int16_t* palette;
    const char* comment;
};

const std::array<Assignment, PALETTE_COUNT> assignments = {{
    {&main_menu_palette, "main_menu_pallette"},
    {&inspect_palette, "inspect_pallette"},
    {&submenus_palette, "submenus_pallette"},
    {&two_column_menus_palette, "two_column_menus_pallette"},
    {&edit_palette, "edit_pallette"},
    {&file_selector_palette, "file_selector_pallette"},
}};

constexpr int MSG_CANT_SAVE_FILE = -109;
constexpr int MSG_CANT_LOAD_FILE = -110;

// The number at the start of a line, as the C library's atoi reads it; 0 when there is none.
std::int16_t leading_number(const std::string& line)
{
    return static_cast<std::int16_t>(std::strtol(line.c_str(), nullptr, 10));
}

bool next_line(plat::fs::Stream& stream, std::string& line)
{
    return stream.read_line(line, ENTRY_BUFFER_SIZE);
}

void drop_line_end(std::string& line)
{
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
}

// The description is the first line without its "; ".
std::string description_of(std::string line)
{
    drop_line_end(line);
    return line.starts_with("; ") ? line.substr(2) : line;
}

void keep_emphasis_visible()
{
    if (colour_emphasis == 0)
        colour_emphasis = default_emphasis;
}

const bool colours_initialised = (reset_colours(), true);

}  // namespace

std::int16_t& colour_role(int slot) { return *roles.at(static_cast<std::size_t>(slot)); }

void reset_colours()
{
    palettes = builtin_palettes;
    select_palette(0);
    dark_background = 0;
    main_menu_palette = 1;
    inspect_palette = 0;
    submenus_palette = 1;
    two_column_menus_palette = 2;
    edit_palette = 1;
    file_selector_palette = 1;
    colours_description = "Default Colours 5 April 2009";
}

void select_palette(int number)
{
    if (number < 0 || number >= PALETTE_COUNT)
        return;
    const Palette& palette = palettes[static_cast<std::size_t>(number)];
    for (std::size_t slot = 0; slot < roles.size(); ++slot)
        *roles[slot] = palette[slot];
}

void store_palette(int number)
{
    if (number < 0 || number >= PALETTE_COUNT)
        return;
    Palette& palette = palettes[static_cast<std::size_t>(number)];
    for (std::size_t slot = 0; slot < roles.size(); ++slot)
        palette[slot] = *roles[slot];
}

int load_colours(plat::fs::Stream& stream)
{
    std::string line;
    if (!next_line(stream, line)) {
        show_error(MSG_CANT_LOAD_FILE, ERROR_HELP_BOX);
        return 0;
    }
    colours_description = description_of(line);
    for (int number = 0; number < PALETTE_COUNT; ++number) {
        read_palette(stream);
        store_palette(number);
    }
    for (const Assignment& assignment : assignments) {
        if (!next_line(stream, line))
            break;
        *assignment.palette = leading_number(line);
    }
    select_palette(0);
    stream.close();
    return 0;
}

int read_palette(plat::fs::Stream& stream)
{
    std::string line;
    next_line(stream, line);  // the palette's header
    for (std::int16_t* role : roles) {
        if (!next_line(stream, line))
            break;
        *role = leading_number(line);
    }
    keep_emphasis_visible();
    return 0;
}

void write_palette(plat::fs::Stream& stream, int number)
{
    format_to_file(stream, "; Pallette number: %d\n", number);
    for (std::size_t slot = 0; slot < roles.size(); ++slot)
        format_to_file(stream, "%5d\t; %s\n", *roles[slot], slot_comments[slot]);
}

void save_colours(std::string_view file_name)
{
    plat::fs::Stream stream = plat::fs::fopen_replacing(file_name, true);
    if (!stream) {
        show_error(MSG_CANT_SAVE_FILE, ERROR_HELP_BOX);
        return;
    }
    std::array<std::int16_t, COLOUR_ROLES> kept;
    for (std::size_t slot = 0; slot < kept.size(); ++slot)
        kept[slot] = *roles[slot];
    format_to_file(stream, "; %s\n", colours_description);
    for (int number = 0; number < PALETTE_COUNT; ++number) {
        select_palette(number);
        write_palette(stream, number);
    }
    for (const Assignment& assignment : assignments)
        format_to_file(stream, "%5d\t; %s\n", *assignment.palette, assignment.comment);
    format_to_file(stream, "; end of colours\n");
    const bool written = stream.close();
    for (std::size_t slot = 0; slot < kept.size(); ++slot)
        *roles[slot] = kept[slot];
    if (!written)
        show_error(MSG_CANT_SAVE_FILE, ERROR_HELP_BOX);
}

void load_version8_colours(plat::fs::Stream& stream)
{
    std::string line;
    if (!next_line(stream, line)) {
        show_error(MSG_CANT_LOAD_FILE, ERROR_HELP_BOX);
        return;
    }
    colours_description = description_of(line);
    bool found_value = false;
    while (next_line(stream, line)) {
        if (!line.starts_with(";")) {
            found_value = true;
            break;
        }
    }
    if (!found_value) {
        show_error(MSG_CANT_LOAD_FILE, ERROR_HELP_BOX);
        return;
    }
    // The previous version had no slots beyond the dark-background flag.
    constexpr int version8_slots = 31;
    colour_role(0) = leading_number(line);
    for (int slot = 1; slot < version8_slots && next_line(stream, line); ++slot)
        colour_role(slot) = leading_number(line);
    if (!stream.close())
        show_error(MSG_CANT_LOAD_FILE, ERROR_HELP_BOX);
    keep_emphasis_visible();
}

}  // namespace veldor

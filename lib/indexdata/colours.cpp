/*
 * Holds the screen colours at two levels: the role variables in use now, and a set of numbered
 * palettes that are copied into them or filled from them. One slot order joins the roles, the
 * palette values and the lines of a colours file. Reading goes into local structures first and
 * reaches the shared variables only when the whole stream was read and closed without error.
 * Writing goes through the role variables, palette by palette, and puts them back afterwards. The
 * read and write functions return an error number, while the load and save functions around them
 * show it to the user.
 */
#include "indexdata/colours.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "indexdata/file_primitives.h"

#include <charconv>
#include <limits>
#include <optional>
#include <utility>

namespace veldor {

namespace {

// The index here is the slot number used by the palettes, by slot_comments and by the files.
// Moving or inserting a role would give existing files' values to the wrong roles, so all the
// tables must change together.
const std::array<std::uint16_t*, COLOUR_ROLES> roles = {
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

// Values stand in the slot order of the roles table: in the first row slot 0 is 243 and slot 30,
// the dark-background flag, is 1. The last two zeros of each row lie beyond the roles listed
// above.
constexpr std::array<Palette, PALETTE_COUNT> builtin_palettes = {
    Palette{243, 241, 224, 176, 244, 244, 247, 242, 79, 244, 240, 203, 232, 15, 180, 112, 143, 252, 232, 249, 143, 143, 138, 10, 10, 112, 143, 245, 15, 138, 1, 47, 63, 0, 0},
    Palette{115, 113, 143, 176, 116, 116, 119, 114, 79, 116, 113, 203, 114, 241, 252, 129, 143, 124, 232, 127, 143, 143, 138, 10, 10, 112, 143, 245, 15, 126, 0, 47, 63, 0, 0},
    Palette{179, 177, 160, 240, 188, 180, 187, 178, 79, 188, 176, 160, 208, 240, 15, 112, 143, 188, 232, 185, 143, 143, 138, 10, 10, 112, 143, 245, 15, 138, 0, 47, 63, 0, 0},
    Palette{3, 11, 62, 31, 6, 11, 10, 10, 79, 12, 14, 74, 13, 15, 62, 112, 112, 14, 232, 15, 143, 143, 138, 10, 10, 112, 143, 245, 15, 138, 1, 47, 63, 0, 0},
    Palette{81, 78, 244, 91, 11, 79, 79, 74, 79, 79, 79, 12, 74, 241, 252, 112, 143, 79, 232, 75, 143, 143, 138, 160, 10, 112, 143, 245, 15, 138, 1, 47, 63, 0, 0},
    Palette{243, 241, 47, 176, 39, 57, 57, 49, 79, 159, 63, 151, 33, 15, 180, 112, 143, 23, 169, 63, 143, 143, 138, 10, 10, 112, 143, 245, 15, 138, 1, 47, 63, 0, 0},
};

constexpr std::uint16_t default_emphasis = 249;
// The place of colour_emphasis in the roles table; it must follow if that role moves.
constexpr std::size_t emphasis_slot = 19;
// The previous version had no slots beyond the dark-background flag.
constexpr int version8_slots = 31;

struct Assignment {
    std::int16_t* palette;
    const char* comment;
};

// The order is that of the lines at the end of a colours file, and reading goes by it alone. The
// names are written only as comments and are not looked at when the file is read.
const std::array<Assignment, PALETTE_COUNT> assignments = {{
    {&main_menu_palette, "main_menu_pallette"},
    {&inspect_palette, "inspect_pallette"},
    {&submenus_palette, "submenus_pallette"},
    {&two_column_menus_palette, "two_column_menus_pallette"},
    {&edit_palette, "edit_pallette"},
    {&file_selector_palette, "file_selector_pallette"},
}};

using Assignments = std::array<std::int16_t, PALETTE_COUNT>;

// Everything a colours file sets, read apart so that a refused file changes nothing.
struct ColoursFile {
    std::string description;
    std::array<Palette, PALETTE_COUNT> palettes{};
    // Palette numbers in the order of the assignments table, each checked to be below
    // PALETTE_COUNT when read.
    Assignments assignments{};
};

// The decimal number a value line begins with, after blanks; the rest of the line is its
// comment. None when there is no number or it is beyond `max`.
std::optional<unsigned> leading_number(std::string_view line, unsigned max)
{
    // Blanks are skipped here because from_chars does not skip them, and write_palette pads its
    // numbers to five places. A line "  243", a tab and its comment gives 243, since parsing stops
    // at the tab. A minus sign is refused, as the type is unsigned.
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return std::nullopt;
    unsigned value = 0;
    const char* const last = line.data() + line.size();
    if (std::from_chars(line.data() + start, last, value).ec != std::errc{} || value > max)
        return std::nullopt;
    return value;
}

std::optional<std::uint16_t> attribute_of(std::string_view line)
{
    if (const auto value = leading_number(line, std::numeric_limits<std::uint16_t>::max()))
        return static_cast<std::uint16_t>(*value);
    return std::nullopt;
}

bool next_line(plat::fs::Stream& stream, std::string& line)
{
    return read_text_line(stream, line, ENTRY_BUFFER_SIZE) != LineEnd::none;
}

// The description is the first line without its "; ", cut so that its line, written back
// with its "; ", is read whole again.
std::string description_of(std::string_view line)
{
    if (line.starts_with("; "))
        line.remove_prefix(2);
    return std::string(line.substr(0, COLOURS_DESCRIPTION_MAX));
}

// Attribute 0 is black on black, so an emphasis of 0 would hide the text it should stress.
void keep_emphasis_visible(std::uint16_t& emphasis)
{
    if (emphasis == 0)
        emphasis = default_emphasis;
}

// The order is fixed: the description, each palette with its header line, then one palette number
// for each assignment. The closing comment line that write_colours_file adds is left unread. On an
// error the file structure may be partly filled, so the caller must drop it.
int read_colours(plat::fs::Stream& stream, ColoursFile& file)
{
    std::string line;
    if (!next_line(stream, line))
        return MSG_CANT_LOAD_FILE;
    file.description = description_of(line);
    for (Palette& palette : file.palettes)
        if (const int error = read_palette(stream, palette))
            return error;
    for (std::int16_t& assignment : file.assignments) {
        const auto number = next_line(stream, line) ? leading_number(line, PALETTE_COUNT - 1)
                                                    : std::nullopt;
        if (!number)
            return MSG_CANT_LOAD_FILE;
        assignment = static_cast<std::int16_t>(*number);
    }
    return 0;
}

// A previous-version file: the roles it leaves out keep their values.
struct Version8Colours {
    std::string description;
    std::array<std::uint16_t, version8_slots> values;
};

// The description, comment lines, then the values of slots 0 to 30, each when present.
int read_version8(plat::fs::Stream& stream, Version8Colours& file)
{
    std::string line;
    if (!next_line(stream, line))
        return MSG_CANT_LOAD_FILE;
    file.description = description_of(line);
    // Leaves the first line that is not a comment in `line`, which is why slot 0 below does not
    // read another.
    do {
        if (!next_line(stream, line))
            return MSG_CANT_LOAD_FILE;
    } while (line.starts_with(";"));
    for (std::size_t slot = 0; slot < file.values.size(); ++slot) {
        // The stream may end after any value: a file with 20 values sets slots 0 to 19, and 20 to
        // 30 keep what the caller put there. A line that is present but has no number refuses the
        // whole file.
        if (slot > 0 && !next_line(stream, line))
            break;
        const auto value = attribute_of(line);
        if (!value)
            return MSG_CANT_LOAD_FILE;
        file.values[slot] = *value;
    }
    return 0;
}

// Closes a stream that was read; a failed read shows as a failed close.
int closed_after(plat::fs::Stream& stream, int error)
{
    // Closed before the error is looked at, so the stream does not stay open after a failed read.
    // An earlier error takes precedence over that of the close.
    const bool closed = stream.close();
    return error ? error : closed ? 0 : MSG_CANT_LOAD_FILE;
}

void set_assignments(const Assignments& numbers)
{
    for (std::size_t i = 0; i < numbers.size(); ++i)
        *assignments[i].palette = numbers[i];
}

// Gives the colours their built-in values before main starts. It stands below the tables because
// variables of one file are initialised from top to bottom and reset_colours needs `roles`.
const bool colours_initialised = (reset_colours(), true);

}  // namespace

// at() throws std::out_of_range for a slot past the end. A negative slot becomes a huge index in
// the cast and throws as well.
std::uint16_t& colour_role(int slot) { return *roles.at(static_cast<std::size_t>(slot)); }

void reset_colours()
{
    palettes = builtin_palettes;
    select_palette(0);
    // Must follow select_palette, which has just set this flag to 1 from slot 30 of the first
    // built-in palette.
    dark_background = 0;
    main_menu_palette = 1;
    inspect_palette = 0;
    submenus_palette = 1;
    two_column_menus_palette = 2;
    edit_palette = 1;
    file_selector_palette = 1;
    colours_description = "Default Colours 5 April 2009";
}

// Sets ten roles directly and leaves the others as they are. The palettes do not change, so the
// next select_palette replaces these values unless store_palette has kept them.
void set_default_colours()
{
    colour_menu_inverted = 62;
    colour_information = 2;
    colour_background = 7;
    colour_error = 106;
    colour_question = 12;
    colour_edit_prompt = 12;
    colour_two_column_menu = 2;
    colour_option_setting = 14;
    colour_popup = 31;
    colour_edit_text = 6;
}

// Copies the palette into the roles, overwriting changes made to them since the last
// store_palette. A number out of range changes nothing.
void select_palette(int number)
{
    if (number < 0 || number >= PALETTE_COUNT)
        return;
    const Palette& palette = palettes[static_cast<std::size_t>(number)];
    for (std::size_t slot = 0; slot < roles.size(); ++slot)
        *roles[slot] = palette[slot];
}

// The reverse of select_palette: roles edited on their own reach a palette, and so a saved file,
// only through this copy.
void store_palette(int number)
{
    if (number < 0 || number >= PALETTE_COUNT)
        return;
    Palette& palette = palettes[static_cast<std::size_t>(number)];
    for (std::size_t slot = 0; slot < roles.size(); ++slot)
        palette[slot] = *roles[slot];
}

int read_colours_file(plat::fs::Stream& stream)
{
    ColoursFile file;
    // Everything that can fail happens before the first shared variable is set; past this point
    // the file is taken whole.
    if (const int error = closed_after(stream, read_colours(stream, file)))
        return error;
    colours_description = std::move(file.description);
    palettes = file.palettes;
    set_assignments(file.assignments);
    // Without this the screen would go on using the old roles, since replacing the palettes does
    // not touch them.
    select_palette(0);
    return 0;
}

// The result is 0 even after an error, which the user has been shown by then; read_colours_file
// hands the error back instead.
int load_colours(plat::fs::Stream& stream)
{
    if (const int error = read_colours_file(stream))
        show_error(error, ERROR_HELP_BOX);
    return 0;
}

// Writes into the caller's palette as it goes, so a failure at slot 10 leaves slots 0 to 9 already
// changed. read_colours therefore passes palettes of its local structure and not the shared ones.
int read_palette(plat::fs::Stream& stream, Palette& palette)
{
    std::string line;
    if (!next_line(stream, line))  // the palette's header
        return MSG_CANT_LOAD_FILE;
    for (std::size_t slot = 0; slot < COLOUR_ROLES; ++slot) {
        const auto value = next_line(stream, line) ? attribute_of(line) : std::nullopt;
        if (!value)
            return MSG_CANT_LOAD_FILE;
        palette[slot] = *value;
    }
    keep_emphasis_visible(palette[emphasis_slot]);
    return 0;
}

// Writes the values the roles have now; `number` only goes into the header line. The caller must
// select that palette first, as write_colours_file does.
void write_palette(plat::fs::Stream& stream, int number)
{
    format_to_file(stream, "; Pallette number: %d\n", number);
    for (std::size_t slot = 0; slot < roles.size(); ++slot)
        format_to_file(stream, "%5d\t; %s\n", *roles[slot], slot_comments[slot]);
}

int write_colours_file(std::string_view file_name)
{
    plat::fs::Stream stream = plat::fs::fopen_replacing(file_name, true);
    if (!stream)
        return MSG_CANT_SAVE_FILE;
    // The loop below runs each palette through the roles, so the colours in use are set aside
    // here. Edits not yet stored in a palette survive the save but are not part of the file.
    std::array<std::uint16_t, COLOUR_ROLES> kept;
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
    // The results of the single writes are not looked at; the close decides whether the file
    // counts as saved.
    const bool written = stream.close();
    // Done before returning on failure too, or the screen would be left with the last palette's
    // colours.
    for (std::size_t slot = 0; slot < kept.size(); ++slot)
        *roles[slot] = kept[slot];
    return written ? 0 : MSG_CANT_SAVE_FILE;
}

void save_colours(std::string_view file_name)
{
    if (const int error = write_colours_file(file_name))
        show_error(error, ERROR_HELP_BOX);
}

// Sets the roles only, and no palette: the colours read last until the next select_palette unless
// store_palette keeps them.
int read_version8_colours(plat::fs::Stream& stream)
{
    Version8Colours file;
    // Filled with the present colours first, so that slots a short file does not reach are copied
    // back unchanged.
    for (std::size_t slot = 0; slot < file.values.size(); ++slot)
        file.values[slot] = *roles[slot];
    if (const int error = closed_after(stream, read_version8(stream, file)))
        return error;
    colours_description = std::move(file.description);
    for (std::size_t slot = 0; slot < file.values.size(); ++slot)
        *roles[slot] = file.values[slot];
    // Checked after the copy, so it also covers an emphasis of 0 that was there before and that a
    // short file did not replace.
    keep_emphasis_visible(colour_emphasis);
    return 0;
}

void load_version8_colours(plat::fs::Stream& stream)
{
    if (const int error = read_version8_colours(stream))
        show_error(error, ERROR_HELP_BOX);
}

}  // namespace veldor

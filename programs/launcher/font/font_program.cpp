/*
 * Sets the console font in one of three ways, chosen by the arguments: a size given directly, the
 * size saved in veldor.ini, or menus for the user. The menus alternate between a list of families
 * and a size screen until a size is accepted or the user leaves. Both screens work on the shared
 * current_console_font, which is changed before anything is saved; only accepting a size writes
 * the ini file. The folders come from the arguments, so these must be read before the ini file is
 * opened. The result is 1 when a size was accepted in the menus, otherwise 0.
 */
#include "font/font_program.h"

#include "font/font_setting.h"
#include "font/font_tables.h"

#include "console/formatted_output.h"
#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/message_box.h"
#include "console/popup_menu.h"
#include "console/screen.h"
#include "console/yes_no.h"
#include "indexdata/colours.h"
#include "indexdata/console_font.h"
#include "indexdata/folders.h"
#include "indexdata/ini_file.h"
#include "indexdata/program_options.h"
#include "indexdata/program_title.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

namespace veldor {

namespace {

// The parts are adjacent literals that join into one string, with the date and time at which this
// source file was compiled.
constexpr const char* COMPILED = " (compiled on " __DATE__ " " __TIME__ ")";
// Taken as the current size when the ini file gives none above zero. It affects what the menus
// show and highlight, and is not itself applied by -Q.
constexpr int UNSET_SIZE = 18;
constexpr int MENU_COLUMN = 2;
constexpr int MENU_ROW = 6;
constexpr int SAMPLE_COLUMN = 40;
// The size the menu highlights when it has not the current one: the seventh.
constexpr int DEFAULT_SIZE_ITEM = 6;
constexpr const char* FONT_HELP_PAGE = "font_change_menu.htm";

// Zero for the size means that none was given, since only a size above zero is applied directly.
// Type 0 is the Lucida type in the headings.
struct FontOptions {
    bool apply_saved = false;  // -Q
    int size = 0;              // -S
    int type = 0;              // -C
};

// The argument must hold at least two characters, which the caller has checked. Without digits, or
// with a number too large for an int, from_chars leaves the 0 in place: "-S" gives 0, "-S16" gives
// 16, and "-S16x" also gives 16 because reading stops at the x.
int number_after_letter(std::string_view argument)
{
    int value = 0;
    std::from_chars(argument.data() + 2, argument.data() + argument.size(), value);
    return value;
}

// Besides filling the result, this sets the global default_dir and program_dir. Letters count in
// either case, a later argument overrides an earlier one with the same letter, and anything
// unknown is passed over.
FontOptions read_options(const std::vector<std::string_view>& arguments)
{
    FontOptions options;
    for (const std::string_view argument : arguments) {
        if (argument.size() < 2 || argument[0] != '-')
            continue;
        // The cast keeps a character above 127 from becoming a negative key code where char is
        // signed.
        switch (upper_case_key(static_cast<unsigned char>(argument[1]))) {
        case 'D': default_dir = std::string(argument.substr(2)); break;
        case 'P': program_dir = std::string(argument.substr(2)); break;
        case 'Q': options.apply_saved = true; break;
        case 'S': options.size = number_after_letter(argument); break;
        case 'C': options.type = number_after_letter(argument); break;
        default: break;
        }
    }
    return options;
}

// A face and its size, as the size screen names them.
struct ShownFont {
    std::string face;
    int points = 0;
};

// The heading goes on row 7 and the six samples on rows 8 to 13, one UTF-16 unit to a cell. The
// longest has 32 letters and so needs columns 40 to 71; on a narrower screen the rest of a line is
// dropped instead of running on.
void write_sample_text()
{
    static constexpr std::u16string_view samples[] = {
        u"abcdefghijklmnopqrstuvwxyz",
        u"αβγδεζηθικλμνξοπρςστυφχψω",
        u"ĀāĂăĄąĆćĈĉĊċČčĎďĐđĒēĔĕĖėĘę",
        u"ḀḁḂḃḄḅḆḇḈḉḊḋḌḍḎḏḐḑḒḓḔḕḖḗḘḙ",
        u"ءآأؤإئابةتثجحخدذرزسشصضطظعغ",
        u"абвгдежзийклмнопрстуфхцчшщъыьэюя",
    };
    cprintf("%h%nSample text:", (7 << 8) + SAMPLE_COLUMN, colour_information);
    int row = 8;
    for (const std::u16string_view sample : samples) {
        int column = SAMPLE_COLUMN;
        for (const char16_t c : sample)
            if (column < screen_cols)
                put_cell_wide(column++, row, c, colour_emphasis);
        ++row;
    }
}

// The labels show whether the whole window is visible after a font change. Positions are packed as
// row * 256 + column, so a negative column would spill into the row; max(0, ...) prevents that.
// With 80 columns "Top right" starts at 71 and "Bottom right" at 68, and both end in column 79.
void write_corner_labels()
{
    const int last = screen_rows - 1;
    cprintf("%h%nTop left", 0, colour_information);
    cprintf("%h%nTop right", std::max(0, screen_cols - 9), colour_information);
    cprintf("%h%nBottom_left", last << 8, colour_information);
    cprintf("%h%nBottom right", (last << 8) + std::max(0, screen_cols - 12), colour_information);
}

std::string size_heading(int type)
{
    switch (type) {
    case 1: return "VELDOR FONT CONSOLAS SETTING UTILITY";
    case 2: return "VELDOR FONT DEJAVU SETTING UTILITY";
    default: return "VELDOR LUCIDA FONT SETTING UTILITY";
    }
}

// What veldor.ini keeps besides the font: the screen size saved, whatever the terminal shows
// meanwhile, and the code page found there, which this program does not run in.
struct SavedScreen {
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::int16_t code_page = 0;
};

// The size and the saved screen stay as they were given for the whole run. Each visit to the size
// screen therefore starts again from the size at program start, not from one tried under another
// family.
class FontMenus {
public:
    FontMenus(int current_size, SavedScreen screen) : current_size_(current_size), screen_(screen)
    {
    }

    // The menus until a size is accepted (1) or the user leaves (0).
    int run()
    {
        // An empty result from choose_size() asks for the font menu again, while a value, 0
        // included, ends the program. Testing the optional rather than the number keeps those two
        // apart.
        for (;;) {
            const std::optional<std::string> face = choose_font();
            if (!face)
                return 0;
            if (const std::optional<int> code = choose_size(*face))
                return *code;
        }
    }

private:
    // The font menu; the family chosen, nothing for Esc.
    std::optional<std::string> choose_font()
    {
        clear_screen();
        cprintf("%h%nVELDOR FONT SETTING UTILITY%s", 0, colour_menu_inverted, COMPILED);
        cprintf("%h%nChoose Font:", 3 << 8, colour_information);
        std::vector<std::string> fonts = list_console_fonts();
        // A long list is cut to the screen.
        const std::size_t room = static_cast<std::size_t>(std::max(1, screen_rows - MENU_ROW - 2));
        if (fonts.size() > room)
            fonts.resize(room);
        // The guard takes the menu after its creation and closes it on either return, before the
        // size screen is drawn.
        PopupMenu menu;
        popup_menu_create(menu, fonts,
                          {.column = MENU_COLUMN, .row = MENU_ROW, .help_page = FONT_HELP_PAGE});
        const PopupMenuGuard guard{menu};
        const int chosen = popup_menu_run(menu, 0, false, false);
        if (chosen < 0 || chosen >= static_cast<int>(fonts.size()))
            return std::nullopt;
        return fonts[static_cast<std::size_t>(chosen)];
    }

    // The size screen for the family `face`, with the sizes of its type: 1 or 0 when the
    // program ends, nothing for the font menu. A family other than the three keeps its name.
    std::optional<int> choose_size(const std::string& face)
    {
        // The type picks the size table and the heading. The face is assigned after
        // set_console_font(), so that the family the user chose is the one passed to
        // set_console_face().
        const int type = console_font_type(face);
        set_console_font(type);
        current_console_font.cell_height = current_size_;
        current_console_font.face = face;
        set_console_face(current_console_font, FACE_OF_RECORD);
        const std::vector<std::string> items = size_menu_items(type);
        const auto sizes = console_font_sizes(type);
        // The menu index is used directly as an index into the size table, so size_menu_items()
        // must list the sizes in the same order with two more entries after them. With 12 sizes,
        // items 0 to 11 are sizes, 12 changes the font and 13 reverts.
        const int change_font = static_cast<int>(sizes.size());
        const int change_back = change_font + 1;
        ShownFont before{current_console_font.face, current_size_};
        ShownFont now = before;
        // The size applied last on this visit, empty until one is tried, so that even the current
        // size has to be applied once before it can be accepted.
        std::optional<int> applied;
        const auto current = std::find_if(sizes.begin(), sizes.end(), [&](const PointSize& s) {
            return s.points == current_size_;
        });
        int highlighted =
            current != sizes.end() ? static_cast<int>(current - sizes.begin()) : DEFAULT_SIZE_ITEM;
        for (;;) {
            draw_size_screen(type, before, now);
            const int chosen = run_size_menu(items, highlighted);
            if (chosen >= 0 && chosen < change_font) {
                const int points = sizes[static_cast<std::size_t>(chosen)].points;
                // Choosing a size takes two steps: the first Enter on 16 applies it and redraws
                // the screen, and a second Enter on 16 accepts it. Choosing 20 in between applies
                // 20 instead, and 16 then has to be tried again.
                if (applied == points)
                    return accept(points);
                apply_font_size_in_face(points, type);
                // The old font must be copied before the new one replaces it, or the screen would
                // show the same font on both lines.
                before = now;
                now = {current_console_font.face, points};
                applied = points;
                highlighted = chosen;
            } else if (chosen == change_font) {
                const KeyCode key = ask_change_font();
                if (key == KEY_ENTER) {
                    push_keys_front(std::u16string{static_cast<char16_t>(KEY_DOWN), static_cast<char16_t>(KEY_ENTER)});
                    return std::nullopt;
                }
                if (key == KEY_DOWN) {
                    highlighted = change_back;
                    // The Enter put back is read by the next run of the menu, which opens on the
                    // revert entry, so Down in the box leads straight to the question below.
                    push_keys_front(std::u16string{static_cast<char16_t>(KEY_ENTER)});
                } else {
                    // Any other key goes back to the entry just above, the last of the sizes.
                    highlighted = change_font - 1;
                }
            } else if (chosen == change_back &&
                       ask_yes_no(1, "Do you want to revert to the original font setting?",
                                  colour_popup, colour_menu_selected, colour_menu_hot_letter,
                                  HELP_PAGE_NOT_READY) != 1) {
                highlighted = DEFAULT_SIZE_ITEM;
                push_keys_front(std::u16string{static_cast<char16_t>(KEY_DOWN)});
            } else {
                // Reached by a yes to the question, and also by Esc in the size menu: a negative
                // choice is not change_back, so the question is never asked.
                restore_start_font();
                return 0;
            }
        }
    }

    // The two line feeds continue from row 2 to rows 3 and 4, which leaves row 5 for the top
    // border of the menu whose items start on row 6. Everything else on the screen keeps to column
    // 40 and beyond or to the corners.
    void draw_size_screen(int type, const ShownFont& before, const ShownFont& now) const
    {
        clear_screen();
        cprintf("%h%n%s%s", 1 << 8, colour_menu_inverted, size_heading(type), COMPILED);
        cprintf("%h%nFont was %n%s%n, Point size %n%d", 2 << 8, colour_information,
                colour_emphasis, before.face, colour_information, colour_emphasis, before.points);
        cprintf("\n%nCurrent font is %n%s%n, Point size %n%d", colour_information,
                colour_emphasis, now.face, colour_information, colour_emphasis, now.points);
        cprintf("\n%nSelect new font size, press <ENTER>", colour_information);
        write_sample_text();
        if (!terminal_font_settable())
            cprintf("%h%nThe terminal's own font settings apply", (15 << 8) + SAMPLE_COLUMN,
                    colour_information);
        write_corner_labels();
    }

    // A new menu is made for each run and closed on return, because draw_size_screen() clears the
    // whole screen before the next one.
    int run_size_menu(const std::vector<std::string>& items, int highlighted) const
    {
        PopupMenu menu;
        popup_menu_create(menu, items,
                          {.column = MENU_COLUMN, .row = MENU_ROW, .help_page = FONT_HELP_PAGE});
        const PopupMenuGuard guard{menu};
        return popup_menu_run(menu, highlighted, true, false);
    }

    // The key is read before the guard closes the box, so the message stays up while the program
    // waits.
    static KeyCode ask_change_font()
    {
        MessageBox box;
        message_box_create(box, "Press <ENTER> to change\nor use arrow keys", colour_information_box,
                           -1, -1);
        const MessageBoxGuard guard{box};
        return get_key(0, 1);
    }

    // The size is kept: in veldor.ini with the face, beside the screen size saved.
    int accept(int points) const
    {
        // The globals are set first, since the name written to the file is taken from them. The
        // width and height are those handed to the constructor: with 100 by 40 saved and a
        // terminal showing 80 by 25, the file keeps 100 by 40.
        console_font_size = static_cast<std::int16_t>(points);
        console_font_name = current_console_font.face;
        write_ini_file(default_dir + "/" + std::string(INI_FILE_NAME), console_font_name,
                       screen_.width, screen_.height, screen_.code_page);
        return 1;
    }

    int current_size_;
    SavedScreen screen_;
};

}  // namespace

int font_main(const std::vector<std::string_view>& arguments)
{
    const FontOptions options = read_options(arguments);
    console_init();
    set_console_title(program_title);
    set_console_font(options.type);
    // A size given directly wins over -Q and returns before the ini file and the colours are read,
    // so nothing saved plays a part.
    if (options.size > 0) {
        read_terminal_font();
        apply_font_size(options.size, options.type);
        return 0;
    }
    // These begin with the running console's values, and the menus later pass them to the ini
    // file. A result of 0 from read_ini_file() leaves the window at its size.
    std::int16_t width = screen_cols;
    std::int16_t height = screen_rows;
    std::int16_t page = code_page;
    std::int16_t saved_size = 0;
    std::string face;
    if (read_ini_file(width, height, page, saved_size, face) != 0)
        console_resize(width, height);
    // The colours are loaded only when the file opens, and before the palette is selected.
    if (plat::fs::Stream colours = open_config_text("default9.co9"))
        load_colours(colours);
    select_palette(main_menu_palette);
    const int current_size = saved_size > 0 ? saved_size : UNSET_SIZE;
    current_console_font.cell_height = current_size;
    // The face saved when it is of this type (a family chosen from the installed ones is
    // of the first), else the type's own.
    current_console_font.face = !face.empty() && console_font_type(face) == options.type
                                    ? face
                                    : std::string(console_face_name(options.type));
    if (options.apply_saved) {
        // Only a size the user saved replaces the terminal's font at start.
        if (saved_size > 0) {
            read_terminal_font();
            // When the saved size is not in the table for this type, value_or() keeps the cell
            // width already there.
            current_console_font.cell_width =
                cell_width_of(saved_font_sizes(options.type), saved_size)
                    .value_or(current_console_font.cell_width);
            set_console_face(current_console_font, FACE_OF_RECORD);
        }
        return 0;
    }
    read_terminal_font();
    return FontMenus(current_size, {width, height, page}).run();
}

}  // namespace veldor

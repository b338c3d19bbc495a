/*
 * Describes two option screens as constant tables of lettered lines and hands them to
 * run_option_screen, which owns the drawing and the key loop. A table line holds a function that
 * prints the current value and one that changes it, and neither takes arguments, so the values
 * live in globals that are written as soon as they are edited. Keys that are not letters go to the
 * screen's file-key function, which loads a file, saves the default file or saves under a name. A
 * key it takes returns true, and the loop then draws the screen again with whatever was loaded.
 */
#include "options/markup_macros_menus.h"
#include "options/option_screen.h"

#include "files/macros_file.h"
#include "files/markup_file.h"
#include "files/settings_files.h"

#include "console/file_dialogs.h"
#include "console/formatted_output.h"
#include "console/help_pages.h"
#include "console/option_dialogs.h"
#include "console/option_menu.h"
#include "indexdata/colours.h"
#include "indexdata/index_definition.h"
#include "sortmerge/merge_settings.h"

#include <array>
#include <string>

namespace veldor {

namespace {

// Markup and macro files are proposed beside the index.
constexpr int IN_INDEX_FOLDER = 2;
// A markup text with room for its terminator and one character the merge adds.
constexpr int MARKUP_TEXT_TYPED = 98;
// Must stay below the last line: eleven lines starting at row 2 end at row 12, and the four macro
// lines end at row 5.
constexpr int HYPERTEXT_PROMPT_ROW = 15;
constexpr int MACROS_PROMPT_ROW = 10;
constexpr std::string_view MACROS_HELP_PAGE = "macros.htm";

// Ends an action with the value run_option_screen takes as "draw again and wait", so an edited
// value shows at once.
KeyCode stay() { return STAY_ON_SCREEN; }

// The string is a template argument because OptionItem holds plain function pointers, which can't
// carry a captured variable. Each instance reads its global when called, so a redraw shows the
// latest text. Only strings with static storage can be used this way.
template <std::string& text>
void show_text() { cprintf("%n%s", colour_option_setting, text); }

// Gives one edit function per global text, with the prompt bound in at compile time as well. The
// edit goes straight into the global, so leaving the menu later does not undo it.
template <std::string& text, const char* name>
KeyCode edit_text()
{
    edit_field(name, text, MARKUP_TEXT_TYPED);
    return stay();
}

// These are named arrays because a string literal can't be a template argument, while an array
// with static storage can.
constexpr char BEFORE_PAGE[] = "text to add before the page number";
constexpr char AFTER_PAGE[] = "text to add after the page number";
constexpr char CLIP_BEFORE[] = "text to copy to the clipboard before the page number";
constexpr char CLIP_AFTER[] = "text to copy to the clipboard after the page number";
constexpr char BEFORE_LINK[] = "Hypertext to place before the \"see also\" link";
constexpr char AFTER_LINK[] = "Hypertext to place after the \"see also\" link";
constexpr char AFTER_TEXT[] = "Hypertext to place after the \"see also\" text";
constexpr char BEFORE_TARGET[] = "Hypertext to place before the \"see also\" target";
constexpr char AFTER_TARGET[] = "Hypertext to place after the \"see also\" target";

// The position sets both letter and row: index 0 is A on row 2, index 5 is F on row 7, index 10 is
// K on row 12. Inserting a line shifts the letters after it. The array size has to follow the
// number of lines, as a size too large leaves blank entries with null functions.
const std::array<OptionItem, 11> hypertext_items = {{
    {"Add hypertext markings? ", [] { show_yes_no(ADD_HYPERTEXT_MARKINGS); },
     [] {
         // The answer is stored in the flag as 1 or 0; the LF splits the question over two lines.
         ask_flag(ADD_HYPERTEXT_MARKINGS, "Do you want markings added before and after the page "
                                          "number\nand sent to the clipboard? ");
         return stay();
     }},
    {"Text before page number ", show_text<HTEXT_BEFORE>, edit_text<HTEXT_BEFORE, BEFORE_PAGE>},
    {"Text after page number ", show_text<HTEXT_AFTER>, edit_text<HTEXT_AFTER, AFTER_PAGE>},
    {"Clipboard text before ", show_text<CLIP_HTEXT_BEFORE>,
     edit_text<CLIP_HTEXT_BEFORE, CLIP_BEFORE>},
    {"Clipboard text after ", show_text<CLIP_HTEXT_AFTER>, edit_text<CLIP_HTEXT_AFTER, CLIP_AFTER>},
    {"Numerical field width ", [] { cprintf("%n%d", colour_option_setting, NUMERICAL_FIELD_WIDTH); },
     [] {
         // The limits are 0 and MAX_NUMERICAL_FIELD_WIDTH; 21 typed over a width of 4 leaves 4.
         // The cast narrows the result to the 16-bit setting.
         NUMERICAL_FIELD_WIDTH = static_cast<std::int16_t>(
             number_box("required number of digits in number (leading zeros)",
                        NUMERICAL_FIELD_WIDTH, 0, MAX_NUMERICAL_FIELD_WIDTH, -1, -1));
         return stay();
     }},
    {"Text before xref link ", show_text<xref_link_before>,
     edit_text<xref_link_before, BEFORE_LINK>},
    {"Text after xref link ", show_text<xref_link_after>, edit_text<xref_link_after, AFTER_LINK>},
    {"Text after xref text ", show_text<xref_text_after>, edit_text<xref_text_after, AFTER_TEXT>},
    {"Text before xref target ", show_text<xref_target_before>,
     edit_text<xref_target_before, BEFORE_TARGET>},
    {"Text after xref target ", show_text<xref_target_after>,
     edit_text<xref_target_after, AFTER_TARGET>},
}};

void draw_hypertext_prompt()
{
    // %h takes the row in the high byte and the column in the low one, so 15 << 8 is row 15,
    // column 0. The text ends without a line feed to leave the cursor after the arrow.
    cprintf("%h%nPress <ESC> to save defaults, ^L to load, $ to save markup files, \x02?\x01 for "
            "help\nSelect feature(s) to change; press <ENTER> when done ==> ",
            HYPERTEXT_PROMPT_ROW << 8, colour_question);
}

// True means the key was used and the screen is to be drawn again; false lets run_option_screen
// look the key up among the line letters.
bool hypertext_file_key(KeyCode key)
{
    switch (key) {
    case KEY_LOAD_FILE:
        load_handle_from_file("Select the markup file to load ==>", load_markup_file, "*.htx",
                              IN_INDEX_FOLDER);
        return true;
    case KEY_ESCAPE:
        save_configuration_dialog("default9.htx",
                                  [](std::string_view path) { save_markup_file(path); });
        return true;
    case '$':
    case KEY_TILDE:
        save_with_description("Enter the name for the markup file to save ==>", save_markup_file,
                              "htx", markup_description, "hypertext markup file", "*.HTX",
                              IN_INDEX_FOLDER);
        return true;
    default: return false;
    }
}

// Shared by line A and the '$' and '~' keys, so both routes save in the same way.
void save_named_macros()
{
    save_with_description("Name the macro file to save ==>", save_macros_file, "macros",
                          macros_description, "macro file", "*.macros", IN_INDEX_FOLDER);
}

// Takes the prompt as an argument because line B and Ctrl-L word it differently; the mask and the
// folder stay the same.
void load_macros(std::string_view prompt)
{
    load_handle_from_file(prompt, load_macros_file, "*.macros", IN_INDEX_FOLDER);
}

void save_default_macros()
{
    save_configuration_dialog("default9.macros",
                              [](std::string_view path) { save_macros_file(path); });
}

// These lines are commands without a value, so show is null. Each action returns stay(), which
// brings the menu back once its dialog has closed.
const std::array<OptionItem, 4> macros_items = {{
    {"Save Macros ", nullptr,
     [] {
         save_named_macros();
         return stay();
     }},
    {"Load Macros ", nullptr,
     [] {
         load_macros("Select the file of macros to load ==>");
         return stay();
     }},
    {"Save Macros as default", nullptr,
     [] {
         save_default_macros();
         return stay();
     }},
    {"Macro help ", nullptr,
     [] {
         show_help(MACROS_HELP_PAGE);
         return stay();
     }},
}};

void draw_macros_prompt()
{
    // Each %n takes the next colour argument: eight of them, matched by the eight colours after
    // the row. A change to the highlighted keys must keep the two in step, or the later colours
    // shift.
    cprintf("%h%nPress %n^L%n to load, %n$%n to save named macro files, %n?%n for help\n%nSelect "
            "feature(s) to change; press <ENTER> when done ==> ",
            MACROS_PROMPT_ROW << 8, colour_information, colour_emphasis, colour_information,
            colour_emphasis, colour_information, colour_emphasis, colour_information,
            colour_question);
}

// Calls the same functions as lines A to C, so a change to one of them reaches both the line and
// its key.
bool macros_file_key(KeyCode key)
{
    switch (key) {
    case KEY_LOAD_FILE: load_macros("Select the macro file to load ==>"); return true;
    case KEY_ESCAPE: save_default_macros(); return true;
    case '$':
    case KEY_TILDE: save_named_macros(); return true;
    default: return false;
    }
}

}  // namespace

// The returned key is ignored, since Enter and F1 both just leave: the settings were changed
// during the edits and there is nothing left to apply or cancel.
void hypertext_markup_menu()
{
    run_option_screen({.title = " VELDOR HYPERTEXT MARKUP MENU ",
                       .title_line_feeds = 2,
                       .items = hypertext_items,
                       .draw_prompt = draw_hypertext_prompt,
                       .help_page = "html_indexing.htm",
                       .enter_key = KEY_ABANDON,
                       .file_key = hypertext_file_key});
}

// Passes the help page that line D also opens, so the help key and the line lead to the same text.
void macros_menu()
{
    run_option_screen({.title = " VELDOR MACROS MENU ",
                       .title_line_feeds = 2,
                       .items = macros_items,
                       .draw_prompt = draw_macros_prompt,
                       .help_page = MACROS_HELP_PAGE,
                       .enter_key = KEY_ABANDON,
                       .file_key = macros_file_key});
}

}  // namespace veldor

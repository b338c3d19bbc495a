// Adding a replacement code for a new character; see the header.
#include "editor/new_unicode_character.h"

#include "console/error_display.h"
#include "console/help_pages.h"
#include "console/popup_menu.h"
#include "console/prompt.h"
#include "console/string_helpers.h"
#include "console/text_window.h"
#include "console/yes_no.h"
#include "indexdata/colours.h"
#include "indexdata/entry_checks.h"
#include "indexdata/folders.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"
#include "indexdata/program_options.h"
#include "indexdata/unicode_properties.h"
#include "indexdata/unicode_table.h"
#include "indexdata/vwp_codes.h"
#include "indexdata/word_lists.h"
#include "platform/files.h"

#include <algorithm>
#include <array>
#include <vector>

namespace veldor {

namespace {

constexpr int DIALOG_LEFT = 4;
constexpr int DIALOG_RIGHT = 57;
constexpr int CODE_WIDTH = 53;
constexpr int CODE_COLUMN = 5;
constexpr int CODE_ROW = 13;
constexpr int SORT_MENU_COLUMN = 5;
constexpr int SORT_MENU_ROW = 20;
constexpr std::string_view HELP_PAGE = "add_characters.htm";

constexpr int IN_INDEX_FOLDER = 1;
constexpr int IN_DEFAULT_FOLDER = 2;

// The default word-processor definitions and their messages: found in the index's folder,
// found in the default folder.
struct WpDefault {
    std::string_view name;
    int in_index_folder;
    int in_default_folder;
};
constexpr std::array<WpDefault, 3> wp_defaults = {{
    {"default9.vwp", MSG_CODE_IN_INDEX_DEFAULT9, MSG_CODE_IN_VELDOR_DEFAULT9},
    {"rtfdefault.vwp", MSG_CODE_IN_INDEX_RTFDEFAULT, MSG_CODE_IN_VELDOR_RTFDEFAULT},
    {"txtdefault.vwp", MSG_CODE_IN_INDEX_TXTDEFAULT, MSG_CODE_IN_VELDOR_TXTDEFAULT},
}};

// The answers of the illustration's menu, in item order.
constexpr int SORT_ACCEPT = 1;
constexpr int SORT_EDIT_AGAIN = 0;
constexpr int SORT_ABANDON = -1;

bool is_ascii_letter(std::uint32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

void append_hex4(std::string& text, std::uint16_t value)
{
    constexpr std::string_view digits = "0123456789abcdef";
    for (int shift = 12; shift >= 0; shift -= 4)
        text.push_back(digits[(value >> shift) & 0xF]);
}

// 1 when the file `path` opens and defines the code.
bool file_defines_code(const std::string& path, std::string_view code)
{
    plat::fs::File file = plat::fs::open(path, plat::fs::OpenFlags{});
    return file && code_in_vwp_file(code, file) == 1;
}

// The checks of an edited code, in order: 0 when it passes them all, else the message of the
// first it fails.
int check_code(const std::string& code, BracketCheck& brackets)
{
    if (unicode_table_has_code(unicode_table, code))
        return MSG_REPLACEMENT_CODE_IN_USE;
    std::string tidied = code;
    if (const int tidy = tidy_entry(tidied); tidy < 0)
        return tidy;
    if (CHECK_MATCHED_BRACKETS) {
        if (const int mismatch = check_matched_brackets(brackets, code); mismatch < 0)
            return mismatch;
    }
    if (keyword_list_any_in_text(keyword_table, code))
        return MSG_REPLACEMENT_CODE_HAS_KEYWORD;
    if (const int text = check_code_text(code); text < 0)
        return text;
    return check_char_in_wp_defaults(code);
}

// The code with the value goes into the unicode table in use, and the table into the default
// folder's "default9.uni". False when there was no memory for it (the table as it was).
bool add_code(const std::string& code, std::uint16_t value)
{
    if (unicode_table_add(unicode_table, code, value).empty())
        return false;
    use_unicode_table_codes();
    const std::string path = unicode_file_path(default_dir, DEFAULT_UNICODE_FILE);
    // The code is in force for this session even when it cannot be kept for the next.
    if (unicode_table_save(unicode_table, path) != 0)
        show_error(MSG_CANT_SAVE_FILE, ERROR_FILE_BOX, path);
    return true;
}

}  // namespace

std::string proposed_unicode_code(std::uint16_t value)
{
    const std::uint32_t base = unicode_base_letter(value);
    std::string code(1, is_ascii_letter(base) ? static_cast<char>(base) : 'Z');
    code += "{[";
    append_hex4(code, value);
    code += "]}";
    return code;
}

int check_code_text(std::string_view code)
{
    // An empty code would stand for nothing: entries would keep the character's hexadecimal
    // form and the saved table a line that is dropped when read.
    if (code.empty())
        return MSG_REPLACEMENT_CODE_NOT_STANDARD;
    for (const char c : code) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 33 || byte > 126)
            return MSG_REPLACEMENT_CODE_NOT_STANDARD;
        if (c == '\\' || c == '^' || c == '_')
            return MSG_REPLACEMENT_CODE_HAS_MARKUP;
    }
    return 1;
}

int code_in_wp_file(std::string_view code, std::string_view name)
{
    const std::size_t last = index_path.find_last_of('/');
    const std::string index_folder =
        last == std::string::npos ? std::string() : index_path.substr(0, last + 1);
    if (file_defines_code(index_folder + std::string(name), code))
        return IN_INDEX_FOLDER;
    if (file_defines_code(default_dir + "/" + std::string(name), code))
        return IN_DEFAULT_FOLDER;
    return 0;
}

int check_char_in_wp_defaults(std::string_view code)
{
    for (const WpDefault& wp : wp_defaults) {
        switch (code_in_wp_file(code, wp.name)) {
        case IN_INDEX_FOLDER: return wp.in_index_folder;
        case IN_DEFAULT_FOLDER: return wp.in_default_folder;
        default: break;
        }
    }
    return 0;
}

int show_char_sort_position(std::string_view code, char16_t character)
{
    const std::string_view cut = code.substr(0, code.find('{'));
    std::vector<std::string> list{std::string(cut)};
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        list.push_back(std::string{letter, 'a'});
        list.push_back(std::string{letter, 'z'});
    }
    sort_string_pointers(list);
    // Texts that compare equal keep their order, so the cut code is the first of its equals.
    const int p = static_cast<int>(std::find(list.begin(), list.end(), cut) - list.begin());

    const std::u16string title =
        u" Illustration of where the code for " + std::u16string(1, character) + u" will sort ";
    TextWindow window;
    const WindowGuard window_guard{window_open(window, DIALOG_LEFT, 12, DIALOG_RIGHT, 18,
                                               colour_edit_text, BORDER_SINGLE, {}, title)};
    window_printf(window, "%h", 0);
    auto write_line = [&window](std::string_view text) {
        window_printf(window, "%s", text);
        clear_window_line(window);
        window_printf(window, "\n");
    };
    for (int at = p - 2; at <= p + 2; ++at) {
        if (at == p)
            write_line(code);
        else if (at >= 0 && at < static_cast<int>(list.size()))
            write_line(list[static_cast<std::size_t>(at)]);
    }

    PopupMenu menu;
    popup_menu_create(menu, {"\rAccept", "\rEdit again", "A\rbandon"},
                      {.column = SORT_MENU_COLUMN, .row = SORT_MENU_ROW,
                       .help_page = HELP_PAGE_NOT_READY});
    const PopupMenuGuard menu_guard{menu};
    switch (popup_menu_run(menu, 0, true, false)) {
    case 0: return SORT_ACCEPT;
    case 1: return SORT_EDIT_AGAIN;
    default: return SORT_ABANDON;
    }
}

int new_unicode_character(std::uint16_t value)
{
    BracketCheck brackets;
    const char16_t character = value;
    TextWindow info;
    const WindowGuard info_guard{
        window_open(info, DIALOG_LEFT, 4, DIALOG_RIGHT, 11, colour_edit_text, BORDER_SINGLE, {},
                    u" New Unicode character " + std::u16string(1, character) + u" ")};
    window_printf(info,
                  "%hIf you would like to add this character to VELDOR\nedit or accept the code "
                  "suggested below then\npress <ENTER>.\n\nIf you do not want to add this "
                  "character, press F1.\nPress <CTRL>O for help.",
                  0);
    TextWindow description;
    const WindowGuard description_guard{window_open(description, DIALOG_LEFT, 15, DIALOG_RIGHT,
                                                    18, colour_edit_text, BORDER_SINGLE, {},
                                                    u" Description of Character ")};
    window_printf(description, "%h%s", 0, unicode_name(value));

    std::string code = proposed_unicode_code(value);
    for (;;) {
        const int key = prompt_line(code, CODE_WIDTH, colour_edit_text, CODE_COLUMN, CODE_ROW);
        if (key == PROMPT_CTRL_O) {
            show_help(HELP_PAGE);
            continue;
        }
        if (key != PROMPT_ENTER)
            return -1;
        if (const int failed = check_code(code, brackets); failed < 0) {
            show_error(failed, ERROR_BOTTOM_LINE);
            continue;
        }
        const int answer = show_char_sort_position(code, character);
        if (answer == SORT_ABANDON)
            return -1;
        if (answer == SORT_EDIT_AGAIN)
            continue;
        return add_code(code, value) ? 0 : -1;
    }
}

}  // namespace veldor

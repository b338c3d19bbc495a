#include "console/file_dialogs.h"

#include "console/error_display.h"
#include "console/file_selector.h"
#include "console/formatted_output.h"
#include "console/help_pages.h"
#include "console/index_descriptions.h"
#include "console/key_codes.h"
#include "console/line_editor.h"
#include "console/message_box.h"
#include "console/popup_menu.h"
#include "console/program_exit.h"
#include "console/resolve_path.h"
#include "console/screen.h"
#include "console/yes_no.h"
#include "indexdata/colours.h"
#include "indexdata/folders.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"
#include "indexdata/program_options.h"

#include <vector>

namespace veldor {

namespace {

// Where the load dialogs write what they report.
constexpr int BAD_NAME_ROW = 23;
constexpr int MISSING_FILE_ROW = 15;
constexpr int LOADING_ROW = 10;

constexpr int DESCRIPTION_QUESTION_ROW = 7;
constexpr int DESCRIPTION_EDIT_ROW = 8;
constexpr int DESCRIPTION_MAX = 254;
// The plain prompt's editor: no menu bar, the status line on the top row.
constexpr int PLAIN_EDIT_MODE = -1;

constexpr std::uint16_t OVERWRITE_COLOUR = 143;
constexpr std::uint16_t OVERWRITE_HIGHLIGHT = 160;
constexpr std::uint16_t OVERWRITE_HOT = 138;
// Given as the question's default, this starts the menu on No and is the answer when the
// question is abandoned, which then abandons the dialog.
constexpr int OVERWRITE_ABANDONED = KEY_ABANDON;

constexpr std::string_view CONFIGURATION_HELP = "default_configuration_files.htm";
constexpr int CONFIGURATION_MENU_COLUMN = 10;
constexpr int CONFIGURATION_MENU_ROW = 10;
constexpr int HELP_NOTE_COLUMN = 9;
constexpr int HELP_NOTE_ROW = 14;
enum ConfigurationItem { ITEM_DEFAULT_FOLDER, ITEM_INDEX_FOLDER, ITEM_HELP };
const std::vector<std::string> configuration_items = {
    "Save in \rdefault folder - active for all indexes",
    "Save in \rindex folder - overrides default for indexes in this folder only",
    "See \rhelp on where to save"};

// `name` in `folder`, with one separator between them; an empty folder is the current one.
std::string in_folder(std::string_view folder, std::string_view name)
{
    std::string path(folder);
    if (!path.empty() && !plat::fs::is_path_separator(path.back()))
        path += '/';
    return path += name;
}

// The folder a file prompt in `mode` starts in, with its separator; empty for the current
// folder when the mode has no default folder.
std::string start_folder(int mode)
{
    std::string folder;
    return env_default_folder(mode, folder) == 1 ? in_folder(folder, "") : std::string();
}

// The part of `path` up to and including its last separator.
std::string_view folder_part(std::string_view path)
{
    std::size_t end = path.size();
    while (end > 0 && !plat::fs::is_path_separator(path[end - 1]))
        --end;
    return path.substr(0, end);
}

bool starts_with_letter(std::string_view text)
{
    if (text.empty())
        return false;
    const char c = text.front();
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// How a load dialog opens the file and what it returns when no file was chosen.
struct LoadForm {
    std::string_view open_mode;
    int abandoned;
    int no_name;
};

// Reports a name that cannot be loaded and waits for a key: true to choose again.
bool choose_again(std::string_view text, int row)
{
    set_cursor(0, row);
    return press_any_key(text) != KEY_ABANDON;
}

// Asks for the file and opens it with `open` (closed when it cannot be opened); the loader's
// result.
template <typename Opened>
int load(std::string_view prompt, const std::function<int(Opened&)>& loader, std::string_view mask,
         int default_folder, const LoadForm& form,
         const std::function<Opened(const std::string&)>& open)
{
    const std::string search_path = start_folder(default_folder) + std::string(mask);
    std::string name;
    for (;;) {
        if (select_file(search_path, name, prompt, LIST_DESCRIPTIONS, 0) != KEY_ENTER)
            return form.abandoned;
        if (name.empty())
            return form.no_name;
        if (resolve_path(name) != 1) {
            if (!choose_again("\x03" "Can't use this file name" "\x03", BAD_NAME_ROW))
                return form.abandoned;
            continue;
        }
        Opened opened = open(name);
        if (!opened) {
            if (!choose_again("\x03" "Can't find file" "\x03", MISSING_FILE_ROW))
                return form.abandoned;
            continue;
        }
        cprintf("%hLoading from \x02%s\x01", LOADING_ROW * 256, name);
        return loader(opened);
    }
}

int load_stream(std::string_view prompt, const FileLoader& loader, std::string_view mask,
                int default_folder, const LoadForm& form)
{
    return load<plat::fs::Stream>(prompt, loader, mask, default_folder, form,
                                  [&](const std::string& name) {
                                      return plat::fs::fopen(name, form.open_mode);
                                  });
}

// The name ask_file_name proposes: the index's name in the default folder, the index path
// itself when the index is on `drive`, else the index's name on the drive, that is in its
// current folder.
std::string proposed_name(std::string_view extension, char drive, int default_folder)
{
    const std::string index_name = index_path.substr(index_folder().value_or("").size());
    std::string folder;
    std::string name;
    if (env_default_folder(default_folder, folder) == 1)
        name = in_folder(folder, index_name);
    else if (!index_path.empty() && index_path.front() == drive)
        name = index_path;
    else
        name = index_name;
    name += '.';
    name += extension;
    return name;
}

}  // namespace

int load_from_file(std::string_view prompt, const FileLoader& loader, std::string_view mask,
                   int default_folder)
{
    return load_stream(prompt, loader, mask, default_folder, {"rb", KEY_ABANDON, 1});
}

int load_handle_from_file(std::string_view prompt, const FileHandleLoader& loader,
                          std::string_view mask, int default_folder)
{
    return load<plat::fs::File>(prompt, loader, mask, default_folder, {"rb", KEY_ABANDON, 1},
                                [](const std::string& name) {
                                    return plat::fs::open(name, plat::fs::OpenFlags{});
                                });
}

int load_text_from_file(std::string_view prompt, const FileLoader& loader,
                        std::string_view mask, int default_folder)
{
    return load_stream(prompt, loader, mask, default_folder, {"rt", 0, 0});
}

int ask_file_name(std::string& name, std::string_view extension, std::string_view prompt,
                  std::string_view mask, char drive, int default_folder,
                  int no_overwrite_question)
{
    for (;;) {
        name = proposed_name(extension, drive, default_folder);
        const std::string search_path = std::string(folder_part(name)) + std::string(mask);
        if (select_file(search_path, name, prompt, LIST_DESCRIPTIONS, 1) != KEY_ENTER ||
            name.empty())
            return KEY_ABANDON;
        cprintf("\x0c%n\n\n\x01Name of file to save: \x02%s\n\n\n", colour_information, name);
        int code = resolve_path(name);
        if (code == 1 && starts_with_letter(extension)) {
            set_file_extension(name, extension);
            // The extension must not take the name past what a path may hold.
            if (name.size() > RESOLVED_PATH_MAX)
                code = MSG_CANT_USE_FILE_NAME;
        }
        if (code != 1) {
            if (show_error(code, ERROR_BOX) == KEY_ABANDON)
                return KEY_ABANDON;
            continue;
        }
        if (no_overwrite_question || !plat::fs::exists(name))
            return 0;
        const int answer = ask_yes_no(OVERWRITE_ABANDONED, "File exists; Overwrite (Y or N)?",
                                      OVERWRITE_COLOUR, OVERWRITE_HIGHLIGHT, OVERWRITE_HOT,
                                      HELP_PAGE_NOT_READY);
        if (answer == 1)
            return 0;
        if (answer == OVERWRITE_ABANDONED)
            return KEY_ABANDON;
    }
}

int save_with_description(std::string_view prompt, const FileSaver& saver,
                          std::string_view extension, std::string& description,
                          std::string_view what, std::string_view mask, int default_folder)
{
    std::string name;
    if (ask_file_name(name, extension, prompt, mask, plat::fs::root_drive, default_folder, 0) ==
        KEY_ABANDON)
        return KEY_ABANDON;
    cprintf("%h%nEnter a short description of the current \x02%s\x01",
            DESCRIPTION_QUESTION_ROW * 256, colour_edit_prompt, what);
    // Edited on a copy, so that abandoning leaves the description as it was.
    std::string edited = description;
    if (edit_line("or press <ESCAPE> if none is wanted ==>", edited,
                  {.row = DESCRIPTION_EDIT_ROW, .maximum = DESCRIPTION_MAX,
                   .mode = PLAIN_EDIT_MODE}) == KEY_ABANDON)
        return KEY_ABANDON;
    description = edited;
    return saver(name);
}

void save_configuration_dialog(std::string_view file_name, const ConfigurationSaver& saver)
{
    bool help_shown = false;
    MessageBox note;
    const MessageBoxGuard note_guard{note};
    for (;;) {
        int chosen;
        {
            PopupMenu menu;
            struct Close {
                PopupMenu& menu;
                ~Close() { popup_menu_destroy(menu); }
            } close{menu};
            popup_menu_create(menu, configuration_items,
                              {.column = CONFIGURATION_MENU_COLUMN,
                               .row = CONFIGURATION_MENU_ROW,
                               .help_page = CONFIGURATION_HELP});
            chosen = popup_menu_run(menu, help_shown ? ITEM_HELP : ITEM_INDEX_FOLDER, true, false);
        }
        message_box_destroy(note);
        switch (chosen) {
        case ITEM_DEFAULT_FOLDER:
            // The same place the configuration files are read from.
            saver(default_dir + "/" + std::string(file_name));
            [[fallthrough]];
        case ITEM_INDEX_FOLDER:
            saver(index_folder().value_or("") + std::string(file_name));
            return;
        case ITEM_HELP:
            if (!help_shown) {
                help_shown = true;
                message_box_create(note,
                                   "Please note that the help window may appear behind this one",
                                   colour_information, HELP_NOTE_COLUMN, HELP_NOTE_ROW);
                show_help(CONFIGURATION_HELP);
            }
            break;
        default: return;
        }
    }
}

}  // namespace veldor

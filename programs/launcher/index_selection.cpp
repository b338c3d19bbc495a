#include "index_selection.h"

#include "first_time_screen.h"
#include "index_session.h"
#include "startup_menu.h"
#include "startup_options.h"

#include "index_files/recycle_index.h"
#include "index_files/rename_index.h"

#include "console/drive_chooser.h"
#include "console/error_display.h"
#include "console/file_selector.h"
#include "console/formatted_output.h"
#include "console/help_pages.h"
#include "console/index_descriptions.h"
#include "console/key_reader.h"
#include "console/message_box.h"
#include "console/screen.h"
#include "console/yes_no.h"
#include "indexdata/colours.h"
#include "indexdata/console_font.h"
#include "indexdata/folders.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"
#include "indexdata/subprogram_routines.h"
#include "platform/files.h"

namespace veldor {

namespace {

enum class Mode { new_index, open, version8, backup };

struct ModeWords {
    const char* extension;
    const char* prompt;
    int list_kind;
};

ModeWords words_of(Mode mode)
{
    switch (mode) {
    case Mode::new_index:
        return {".vd9", "Name for the new index ==>", LIST_INDEXES};
    case Mode::open:
        return {".vd9", "Select the index to open ==>", LIST_INDEXES};
    case Mode::version8:
        return {".vd8", "Select the index to open ==>", LIST_OLD_INDEXES};
    case Mode::backup:
        return {".vbk", "Select VBK file to load", LIST_DATES};
    }
    return {};
}

// A name with its extension cut, and a dot left behind.
void cut_extension(std::string& name, std::string_view extension)
{
    if (ends_with_extension(name, extension.substr(1)))
        name.resize(name.size() - extension.size());
    if (!name.empty() && name.back() == '.')
        name.pop_back();
}

bool readable(const std::string& path)
{
    return static_cast<bool>(plat::fs::fopen(path, "rb"));
}

// A name given without a folder is looked for in the current folder, then in the default
// folder, where the indexes live: the index's definition (or the backup named) decides.
std::string located_command_line_name(const std::string& name)
{
    if (name.find('/') != std::string::npos)
        return name;
    const std::string file =
        ends_with_extension(name, "vbk") || ends_with_extension(name, "vd9") ? name
                                                                              : name + ".vd9";
    if (plat::fs::exists(file) || !plat::fs::exists(default_dir + "/" + file))
        return name;
    return default_dir + "/" + name;
}

int ask(std::string_view question)
{
    return ask_yes_no(0, question, colour_popup, colour_menu_selected, colour_menu_hot_letter,
                      HELP_PAGE_NOT_READY);
}

// What follows one pass of the selection.
enum class Step { chosen, to_menu, end };

class IndexSelection {
public:
    explicit IndexSelection(LauncherState& state) : state_(state) {}

    Selection run(const std::string& command_line_name)
    {
        bool from_command_line = !command_line_name.empty();
        for (;;) {
            Step step;
            if (from_command_line) {
                from_command_line = false;
                mode_ = Mode::open;
                name_ = located_command_line_name(command_line_name);
                step = check_and_open();
            } else {
                step = from_menu();
            }
            if (step == Step::chosen)
                return Selection::index_chosen;
            if (step == Step::end) {
                // The launcher ends on the user's answer, which leaves nothing to read: the
                // shell comes back clean, whatever screen or box the answer was given on.
                clear_screen();
                return Selection::end_launcher;
            }
        }
    }

private:
    // One pass of the menu; to_menu when the menu is to be shown again.
    Step from_menu()
    {
        const int item = run_startup_menu(state_.last_choice, last_item_);
        last_item_ = item;
        switch (item) {
        case STARTUP_NEW_INDEX:
            mode_ = Mode::new_index;
            break;
        case STARTUP_OPEN_INDEX:
            mode_ = Mode::open;
            break;
        case STARTUP_VERSION8_INDEX:
            mode_ = Mode::version8;
            break;
        case STARTUP_LOAD_BACKUP:
            mode_ = Mode::backup;
            break;
        case STARTUP_CHANGE_OPTIONS:
            state_.last_choice = item;
            startup_options_menu(state_.arguments);
            return Step::to_menu;
        case STARTUP_RECYCLE_INDEX:
            state_.last_choice = item;
            recycle_index();
            return Step::to_menu;
        case STARTUP_RENAME_INDEX:
            state_.last_choice = item;
            rename_index();
            return Step::to_menu;
        case STARTUP_HELP:
            state_.last_choice = item;
            show_help("intro_screen_help.htm");
            return Step::to_menu;
        case STARTUP_INSTALLATION_HELP:
            state_.last_choice = item;
            show_help("veldor_installation_help.htm");
            return Step::to_menu;
        default:
            return Step::end;
        }
        state_.last_choice = item;
        if (!keep_name_)
            name_.clear();
        keep_name_ = false;
        if (!select_name())
            return Step::end;
        return check_and_open();
    }

    // The selector on the default folder; false when the user quit it.
    bool select_name()
    {
        const ModeWords words = words_of(mode_);
        std::string pattern = default_dir + "/*" + words.extension;
        if (!state_.default_folder_given) {
            const int drive = choose_drive("Select drive letter for the index ==> ", "sign_on.hlp",
                                           10, 8);
            if (default_dir.empty() || drive != default_dir.front())
                pattern = std::string(1, static_cast<char>(drive)) + "*" + words.extension;
        }
        if (select_file(pattern, name_, words.prompt, words.list_kind,
                        mode_ == Mode::new_index ? 1 : 0) != 13)
            return false;
        cut_extension(name_, words.extension);
        return true;
    }

    // A name refused: shown, and the menu again on "Open an existing index" with the name.
    Step refuse_name(int error)
    {
        const int key = show_error(error, ERROR_BOX);
        if (key == KEY_ABANDON)
            return Step::end;
        state_.last_choice = STARTUP_OPEN_INDEX;
        keep_name_ = true;
        return Step::to_menu;
    }

    Step check_and_open()
    {
        if (const int error = check_index_name(name_, mode_ != Mode::backup); error < 0)
            return refuse_name(error);
        if (mode_ == Mode::new_index && plat::fs::exists(name_ + ".vd8")) {
            clear_screen();
            MessageBox box;
            message_box_create(box,
                               "A VELDOR Version 8 index called " + name_ +
                                   " already exists\nPlease choose another name\nPress any key ==>",
                               colour_information_box, 9, 16);
            const MessageBoxGuard guard{box};
            message_box_wait(box);
            state_.last_choice = STARTUP_OPEN_INDEX;
            return Step::to_menu;
        }
        if (mode_ == Mode::backup)
            name_ += ".vbk";
        if (ends_with_extension(name_, "vbk") && readable(name_)) {
            if (const std::optional<Step> step = offer_backup_load())
                return *step;
        } else if (mode_ == Mode::backup) {
            // A backup that cannot be read would otherwise become the name of a new index.
            show_error(MSG_CANT_FIND_FILE, ERROR_BOX);
            state_.last_choice = STARTUP_LOAD_BACKUP;
            return Step::to_menu;
        }
        state_.index_name = name_;
        append_index_entries();
        if (mode_ == Mode::open || mode_ == Mode::version8)
            return mark_open();
        return Step::chosen;
    }

    // The name is a backup: it is loaded into a new index, if the user agrees.
    std::optional<Step> offer_backup_load()
    {
        const std::string backup = name_;
        const std::string new_name = backup_index_name(backup.substr(0, backup.size() - 4));
        if (new_name.empty()) {
            show_error(MSG_CANT_SAVE_FILE, ERROR_BOX);
            return Step::end;
        }
        clear_screen();
        const int load = ask("Load backup file \"" + backup + "\"\ninto a new index called \"" +
                             new_name + "\"?");
        if (load != 1) {
            restart(state_);
            state_.last_choice = STARTUP_NEW_INDEX;
            return Step::to_menu;
        }
        int minor = 0;
        std::string service_pack;
        if (get_windows_version(minor, service_pack) < 6)
            first_time_startup_screen();
        mode_ = Mode::new_index;
        name_ = new_name;
        state_.loading_backup = true;
        state_.backup_file = backup;
        return std::nullopt;
    }

    void append_index_entries()
    {
        state_.arguments.append("-N" + name_);
        if (!state_.memory_given)
            state_.arguments.append("-M" + std::to_string(40000u));
        if (state_.loading_backup)
            state_.arguments.append("-K" + state_.backup_file);
    }

    // An existing index: its open marker read and set.
    Step mark_open()
    {
        const std::string definition = name_ + words_of(mode_).extension;
        switch (load_index_definition(definition)) {
        case 0:
            if (mode_ == Mode::version8)
                convert_version8_definition(definition);
            else
                set_open_marker(definition, "OPEN: ");
            // The marker is the launcher's to take back, even when no component runs.
            state_.index_open = true;
            return Step::chosen;
        case 1:
            if (ask("This index already seems to be open\nare your sure you want to proceed?") ==
                1) {
                // Unconverted, a version-8 index would be taken for a new one and its
                // definition made afresh beside its entries.
                if (mode_ == Mode::version8)
                    convert_version8_definition(definition);
                return Step::chosen;
            }
            return Step::end;
        default:
            if (ask("Index not found\nTry again?") == 1) {
                restart(state_);
                state_.last_choice = STARTUP_OPEN_INDEX;
                return Step::to_menu;
            }
            return Step::end;
        }
    }

    // The version-8 definition becomes the index's version-9 one, marked open.
    void convert_version8_definition(const std::string& old_definition)
    {
        reset_index_definition();
        read_old_definition(old_definition);
        CURRENTLY_OPEN_STRING = "OPEN: ";
        write_index_definition(definition_file(name_));
        state_.version8_converted = true;
    }

    LauncherState& state_;
    Mode mode_ = Mode::open;
    std::string name_;
    // The name was refused: the selector offers it again.
    bool keep_name_ = false;
    // The item chosen last, for the help-loading line.
    int last_item_ = -1;
};

}  // namespace

std::string backup_index_name(const std::string& base)
{
    if (!plat::fs::exists(base + ".vd9"))
        return base + "X";
    const std::optional<std::string> numbered = make_unique_file_name(base, "vd9", '_');
    if (!numbered)
        return {};
    return numbered->substr(0, numbered->size() - 4) + "X";
}

Selection choose_index(LauncherState& state, const std::string& command_line_name)
{
    return IndexSelection(state).run(command_line_name);
}

}  // namespace veldor

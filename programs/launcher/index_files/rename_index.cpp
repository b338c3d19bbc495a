#include "index_files/rename_index.h"

#include "index_files/index_choice.h"
#include "index_files/index_family.h"
#include "index_files/recycle_index.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "console/yes_no.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/disk_space.h"
#include "indexdata/index_definition.h"
#include "indexdata/index_rename.h"
#include "indexdata/message_codes.h"
#include "platform/files.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace veldor {

namespace {

constexpr std::size_t NEW_NAME_MAX = 255;
constexpr int CHECKED_BATCHES = 11;
constexpr int LAST_BATCH = 12;
constexpr int PROMPT_ROW = 7;

void wait_key()
{
    show_cursor();
    await_key(0, 1);
}

void say_exists(const std::string& old_path, const std::string& new_path)
{
    cprintf("%nCan't rename %s as %s.\n%s already exists.\nThe index has not been renamed\n"
            "%nPress any key ==>",
            colour_error, old_path, new_path, new_path, colour_question);
    wait_key();
}

// Whether another file holds the new name. The name is looked up without regard to case, as
// the programs open files; the old file itself under it is a change of case only.
bool taken(const std::string& old_path, const std::string& new_path)
{
    return plat::fs::exists(new_path) &&
           (old_path == new_path || !plat::fs::same_file(old_path, new_path));
}

// Messages of the checks and the renames start on a clear row under the new path.
void to_message_row()
{
    const int row = screen_rows / 2 - 1;
    clear_rect(0, row, screen_cols - 1, screen_rows - 1);
    set_cursor(0, row);
}

// A rename the dialogue makes: a batch file is checked fully first, a companion only for a
// file already under its new name.
struct PlannedRename {
    std::string from;
    std::string to;
    bool batch = false;
};
using Renames = std::vector<PlannedRename>;

class RenameDialogue {
public:
    explicit RenameDialogue(const ChosenIndex& index)
        : index_(index), parts_(split_index_path(index.path))
    {
    }

    void run()
    {
        if (parts_.folder.empty())
            return;
        std::string new_name = parts_.name;
        std::optional<std::string> new_path;
        while (!new_path) {
            if (!edit_new_name(new_name))
                return;
            new_path = accepted_path(new_name);
        }
        const Renames renames = planned_renames(*new_path);
        if (!check_all(renames))
            return;
        const std::string end_file = index_.path + "EO.IND";
        if (can_write_file(end_file))
            send_to_recycle_bin(index_.path, end_file);
        IndexRenamePlan plan{parts_.name, split_index_path(*new_path).name, {}};
        for (const PlannedRename& rename : renames)
            plan.tails.push_back(rename.from.substr(index_.path.size()));
        to_message_row();
        const IndexRenameResult result = rename_index_files(parts_.folder, plan);
        if (!result.renamed) {
            say_not_renamed(result);
            return;
        }
        cprintf("%h%nSuccessfully renamed %d files: %nPress any key ==> ",
                (screen_rows - 3) << 8, colour_information, static_cast<int>(renames.size()),
                colour_question);
        wait_key();
    }

private:
    // The new name edited after the folder; false when the user left.
    bool edit_new_name(std::string& new_name)
    {
        clear_rect(0, PROMPT_ROW, screen_cols - 1, screen_rows - 1);
        cprintf("%h%nEnter the new index name only (not path)", PROMPT_ROW << 8,
                colour_information);
        const KeyCode key =
            edit_line(parts_.folder, new_name,
                      {.row = PROMPT_ROW + 1, .maximum = static_cast<int>(NEW_NAME_MAX),
                       .prompt_gap = 0});
        return key != KEY_ABANDON && key != KEY_ESCAPE;
    }

    // The new index path when the name is accepted and the user confirms it; nothing to ask
    // again.
    std::optional<std::string> accepted_path(const std::string& new_name)
    {
        // A name only: nothing the user types may lead out of the index's folder.
        if (new_name.empty() || new_name == "." || new_name == ".." ||
            std::any_of(new_name.begin(), new_name.end(), plat::fs::is_path_separator)) {
            show_error(MSG_CANT_USE_FILE_NAME, ERROR_BOX);
            return std::nullopt;
        }
        std::string path = parts_.folder + new_name;
        if (const int error = check_index_name(path, true); error < 0) {
            show_error(error, ERROR_BOX);
            return std::nullopt;
        }
        if (split_index_path(path).folder != parts_.folder) {
            show_error(MSG_CANT_USE_FILE_NAME, ERROR_BOX);
            return std::nullopt;
        }
        const int row = screen_rows / 2 - 3;
        clear_rect(0, row, screen_cols - 1, row);
        cprintf("%h%n%s", (row << 8) + std::max(0, (screen_cols - static_cast<int>(path.size())) / 2),
                colour_emphasis, path);
        if (ask_yes_no(0, "Do you want to rename the index as above?", colour_popup,
                       colour_menu_selected, colour_menu_hot_letter, HELP_PAGE_NOT_READY) != 1)
            return std::nullopt;
        return path;
    }

    // Batches 1 to 11, batch 12 when it is there, then the index's companions; each to the new
    // path with the same tail.
    Renames planned_renames(const std::string& new_path) const
    {
        Renames renames;
        for (int batch = 1; batch <= LAST_BATCH; ++batch) {
            const std::string from = batch_file_name(index_.path, batch);
            if (batch <= CHECKED_BATCHES || plat::fs::exists_exact(from))
                renames.push_back({from, batch_file_name(new_path, batch), true});
        }
        for (const std::string& name : files_beginning_with(parts_.folder, parts_.name + "."))
            if (is_renamed_companion(name, parts_.name))
                renames.push_back(
                    {parts_.folder + name, new_path + name.substr(parts_.name.size())});
        return renames;
    }

    // Every rename checked before the first is made: the batches fully, the companions for a
    // file already under the new name.
    bool check_all(const Renames& renames) const
    {
        for (const PlannedRename& rename : renames) {
            if (rename.batch) {
                to_message_row();
                if (check_rename(rename.from, rename.to) != 0)
                    return false;
            } else if (taken(rename.from, rename.to)) {
                to_message_row();
                say_exists(rename.from, rename.to);
                return false;
            }
        }
        return true;
    }

    // A rename that failed was undone: the index stands whole under its old name. Only when the
    // undoing failed too is it partly renamed, until its next opening finishes the rename.
    void say_not_renamed(const IndexRenameResult& result) const
    {
        if (result.failed_from.empty()) {
            if (is_disk_full_error(result.error)) {
                show_error(MSG_DISK_FULL, ERROR_BOX);
                return;
            }
            cprintf("%nCan't rename %s. The index has not been renamed\n%nPress any key ==>",
                    colour_error, index_.path, colour_question);
        } else {
            cprintf("%nCan't rename |%s| as |%s|\n%n%s\n%nPress any key ==>", colour_error,
                    result.failed_from, result.failed_to, colour_information,
                    result.undone ? "The index has not been renamed"
                                  : "The index has been partly renamed",
                    colour_question);
        }
        wait_key();
    }

    const ChosenIndex& index_;
    const IndexPathParts parts_;
};

}  // namespace

int check_rename(const std::string& old_path, const std::string& new_path)
{
    if (!can_write_file(old_path)) {
        cprintf("%nCan't rename %s. The index has not been renamed\n%nPress any key ==>",
                colour_error, old_path, colour_question);
        wait_key();
        return 1;
    }
    if (taken(old_path, new_path)) {
        say_exists(old_path, new_path);
        return 1;
    }
    return 0;
}

void rename_index()
{
    if (const std::optional<ChosenIndex> index = choose_index_for(IndexDialogue::rename))
        RenameDialogue(*index).run();
}

}  // namespace veldor

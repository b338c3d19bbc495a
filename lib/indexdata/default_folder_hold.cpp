/*
 * Swaps this process's single lock on the default folder and sets the folders and index a
 * component starts with; the hold is taken only once -D has replaced the folder.
 */
#include "indexdata/default_folder_hold.h"

#include "indexdata/folders.h"
#include "indexdata/index_definition.h"
#include "indexdata/ini_file.h"
#include "indexdata/unicode_table.h"

namespace veldor {

void reset_default_folder_hold() { default_folder_hold.close(); }

bool is_shared_default_file(std::string_view name)
{
    return name == SHARED_UNICODE_FILE || name == INI_FILE_NAME || name.starts_with("default9.");
}

void hold_default_folder(std::string_view folder)
{
    // An earlier hold of this process would itself make the deny_all lock below fail, and the
    // tidying would be skipped.
    default_folder_hold.close();
    if (plat::fs::File alone = plat::fs::lock_folder(folder, plat::fs::Share::deny_all)) {
        plat::fs::remove_replacement_leftovers_where(folder, is_shared_default_file);
        alone.close();
    }
    // A session that started meanwhile and found the folder free has tidied it as well; none
    // has written anything yet.
    default_folder_hold = plat::fs::lock_folder(folder, plat::fs::Share::deny_none);
}

void apply_component_folders(const ComponentSwitches& switches)
{
    if (switches.default_dir)
        default_dir = without_trailing_separator(*switches.default_dir);
    // Without -D the folder already set is held; an empty one leaves the hold as it was.
    if (!default_dir.empty())
        hold_default_folder(default_dir);
    if (switches.program_dir)
        program_dir = without_trailing_separator(*switches.program_dir);
    index_path = switches.index_path;
}

}  // namespace veldor

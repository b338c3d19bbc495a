// The table of authorities saved, chosen and sorted by hand; see the header.
#include "authority/authority_table_dialogs.h"
#include "authority/authority_table.h"

#include "console/error_display.h"
#include "console/file_dialogs.h"
#include "console/file_selector.h"
#include "console/index_descriptions.h"
#include "console/key_codes.h"
#include "console/resolve_path.h"
#include "console/yes_no.h"
#include "indexdata/colours.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"
#include "indexdata/program_options.h"
#include "sortmerge/sort_comparison.h"

#include <string>

namespace veldor {

namespace {

// The file prompts start beside the index, not in the default folder.
constexpr int BESIDE_THE_INDEX = 0;
constexpr int ASK_BEFORE_OVERWRITING = 0;

bool keep_current_table(std::string_view question)
{
    return heading_tree &&
           ask_yes_no(0, question, colour_popup, colour_menu_selected, colour_menu_hot_letter,
                      HELP_PAGE_NOT_READY) != 1;
}

// The chosen ".toa" file open for reading, or a closed stream when the user gave up.
plat::fs::Stream open_chosen_table()
{
    const std::string beside_index = index_folder().value_or("") + "*.toa";
    std::string chosen = index_path + ".toa";
    for (;;) {
        if (select_file(beside_index, chosen, "Select the table of authorities to load ==>",
                        LIST_DATES, 0) != KEY_ENTER ||
            chosen.empty())
            return {};
        int code = resolve_path(chosen);
        if (code == 1) {
            if (plat::fs::Stream stream = plat::fs::fopen(chosen, "rb"))
                return stream;
            code = MSG_CANT_FIND_FILE;
        }
        if (show_error(code, ERROR_BOX, chosen) == KEY_ABANDON)
            return {};
    }
}

}  // namespace

void save_authority_table()
{
    if (!heading_tree_present || !heading_tree) {
        show_error(MSG_NO_AUTHORITY_TABLE, ERROR_BOX);
        return;
    }
    plat::fs::Stream stream;
    for (;;) {
        std::string name;
        if (ask_file_name(name, "toa", "Enter the name for file to save the table ==>", "*.toa",
                          plat::fs::root_drive, BESIDE_THE_INDEX,
                          ASK_BEFORE_OVERWRITING) != 0)
            return;
        stream = plat::fs::fopen_replacing(name, true);
        if (stream)
            break;
        show_error(MSG_CANT_USE_FILE_NAME, ERROR_BOX, name);
    }
    // A stream dropped without its close leaves the old file as it was.
    if (const int written = heading_tree_write(*heading_tree, stream); written < 0)
        show_error(written, ERROR_BOX);
    else if (!stream.close())
        show_error(MSG_CANT_SAVE_AUTHORITY_TABLE, ERROR_BOX);
}

void choose_authority_table()
{
    if (keep_current_table("Abandon the current table of\nauthorities and load a new one?"))
        return;
    plat::fs::Stream stream = open_chosen_table();
    if (!stream)
        return;
    if (const int loaded = load_authority_table(stream, false); loaded < 0)
        show_error(loaded, ERROR_HELP_BOX);
    else
        use_authority_table();
}

bool sort_authority_table()
{
    if (!heading_tree_present || !heading_tree) {
        show_error(MSG_NO_AUTHORITY_TABLE, ERROR_BOX);
        return false;
    }
    heading_tree_sort(*heading_tree, sort_key_fn);
    // The letter index points into the order just changed.
    heading_tree_index_letters(*heading_tree);
    return true;
}

}  // namespace veldor

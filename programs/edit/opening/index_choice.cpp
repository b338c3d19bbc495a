/*
 * Fills index_path with a name that check_index_name has accepted, or ends the session. One
 * function gets the name from the user, drive first and then file; the other checks a path that is
 * already set. They part ways on a bad name: the first shows the error and offers the list again,
 * the second stops the program through fatal_error.
 */
#include "opening/index_choice.h"

#include "console/drive_chooser.h"
#include "console/error_display.h"
#include "console/file_selector.h"
#include "console/formatted_output.h"
#include "console/index_descriptions.h"
#include "console/key_codes.h"
#include "console/program_exit.h"
#include "indexdata/colours.h"
#include "indexdata/disk_space.h"
#include "indexdata/index_definition.h"
#include "indexdata/launcher_codes.h"
#include "indexdata/program_title.h"

#include <string>

namespace veldor {

namespace {

constexpr int SIGN_ON_ROW = 12;
constexpr char BUILD_DATE[] = __DATE__;

void show_sign_on_screen()
{
    // The position is packed into one number with the row in the high byte, so SIGN_ON_ROW << 8
    // means row 12, column 0.
    cprintf("\f%h%n%s\n%s\n\n\x01(If you want to exit VELDOR now press \x02" "F1\x01)",
            SIGN_ON_ROW << 8, colour_information, program_title, BUILD_DATE);
}

}  // namespace

void choose_index_at_sign_on()
{
    show_sign_on_screen();
    const int drive =
        choose_drive("Select drive letter for the index ==> ", "sign_on.hlp", 10, SIGN_ON_ROW + 5);
    if (drive == KEY_ABANDON)
        throw ProgramExit{EXIT_END_SESSION};
    measure_free_disk_bytes();
    // One drive, the root: the indexes of the current folder are offered.
    std::string name;
    for (;;) {
        if (select_file("*.vd9", name, "Select the index to open ==>", LIST_DESCRIPTIONS, 0) !=
            KEY_ENTER)
            throw ProgramExit{EXIT_END_SESSION};
        if (const int error = check_index_name(name, true); error < 0) {
            show_error(error, ERROR_BOX);
            continue;
        }
        // Assigned only after the check has passed, so a refused name never gets into index_path.
        index_path = name;
        return;
    }
}

void check_index_to_open()
{
    if (const int error = check_index_name(index_path, true); error < 0)
        fatal_error(error, ERROR_BOX);
    cprintf("\f\n\nOpening index %s\n", index_path);
}

}  // namespace veldor

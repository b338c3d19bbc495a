/*
 * Tells the user once, in a box that waits for a key, that the code page veldor.ini asks for goes
 * unused and which one is in force; it does nothing while ini_code_page_unused is 0.
 */
#include "indexdata/ini_code_page_notice.h"

#include "console/formatted_output.h"
#include "console/message_box.h"
#include "console/screen.h"
#include "indexdata/colours.h"

#include <string>

namespace veldor {

void tell_unused_ini_code_page()
{
    if (ini_code_page_unused == 0)
        return;
    std::string text;
    format_to_buffer(text, 512,
                     "veldor.ini asks for code page %d, which VELDOR does not run in:\n"
                     "entries are typed, kept and shown in code page 850 or 437,\n"
                     "and 1252 is an encoding of imports, exports and printing (ANSI).\n"
                     "Code page %d is used; leaving the startup options with\n"
                     "Finished saves it in veldor.ini.\n\nPress any key",
                     ini_code_page_unused, code_page);
    // Cleared only once the text holds the number; the next call then returns at once.
    ini_code_page_unused = 0;
    MessageBox box;
    MessageBoxGuard guard{box};
    message_box_create(box, text, colour_information_box, -1, -1);
    message_box_wait(box);
}

}  // namespace veldor

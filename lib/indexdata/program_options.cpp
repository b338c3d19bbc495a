#include "indexdata/program_options.h"

namespace veldor {

void reset_program_options()
{
    INSERT_FLAG = 1;
    QUERY_DELETE = 0;
    FORMATTED_LIST = 2;
    BEEP_ON = 1;
    SAVE_INTERVAL = 0;
    KEEP_SCROLL_BUFFER = 1;
    CAPS_LOCK_CORRECTION = 0;
    COUNTRY_CODE = 1;
    FUNCTION_KEY_SWAP = 0;
    IGNORE_NUM_LOCK = 1;
    TRANSLATE_TO_ANSI_FOR_CLIPBOARD = 1;
    WARN_FOR_GREEK_CHARS = 1;
    WARN_FOR_NUMLOCK = 1;
    HELP_BROWSER = "explorer.exe";
}

}  // namespace veldor

#pragma once
// The program options: typing, flips, checks, backups, saving, keyboard and help settings that
// belong to no one index, kept in ".op9" option text files through the table mega_options
// (key MEGA_DEF). "default9.op9" is read at start and written from the option menus.
//
// Also here: where the default configuration files are looked for (the open index's folder
// first, then the default folder), and the default folder the file prompts start in.

#include "indexdata/option_def.h"
#include "platform/files.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veldor {

// The version text of the table; the legacy binary option reader compares it too.
inline std::string MEGA_DEF = "7.00 option definition no macros";
// The options' description: the first line of every ".op9" file.
inline std::string MEGA_DESCRIPTION = "default";
inline std::int16_t INSERT_FLAG = 1;
inline std::int16_t FLIP_CAP = 0;
inline std::int16_t QUERY_DELETE = 0;
inline std::int16_t TRACKING = 1;
inline std::int16_t BEEP_ON = 1;
inline std::int16_t INTELIFLIP = 1;
// Entry lists: 0 complete, 1 set out (one row an entry), 2 wrap. The index definition carries
// it too.
inline std::int16_t FORMATTED_LIST = 2;
// The idle autosave interval in seconds.
inline std::int32_t SAVE_INTERVAL = 0;
inline std::int16_t KEEP_SCROLL_BUFFER = 1;
inline std::int16_t CHECK_PAGE_RANGES = 1;
inline std::int16_t CUMULATIVE_BACKUP = 0;
inline std::int16_t CAPS_LOCK_CORRECTION = 0;
// 0 United States, 1 United Kingdom.
inline std::int16_t COUNTRY_CODE = 1;
inline std::int16_t GROUP_NUMBERS = 1;
inline std::int16_t BACKUP_ON_EXIT = 1;
inline std::int16_t NUMBER_OF_CUMULATIVE_BACKUPS = 5;
// 0 no change, 1 all, 2 ask.
inline std::int16_t CHANGE_IDENTICAL_HEADINGS = 2;
// The program that shows the help pages. The Windows name is kept as the default; where no
// such program exists the help module falls back to the desktop's own opener.
inline std::string HELP_BROWSER = "explorer.exe";
inline std::string FLAG_TEXT = "##";
inline std::int16_t FUNCTION_KEY_SWAP = 0;
// 0 no block delete, 1 ask, 2 delete.
inline std::int16_t BLOCK_DELETE = 0;
inline std::int16_t REPLACE_PRCS = 1;
inline std::int32_t BLOCK_DELETE_WARNING_THRESHOLD = 10;
inline std::int16_t CHANGED_HEADINGS_TO_SCROLL_BUFFER = 0;
inline std::int16_t IGNORE_NUM_LOCK = 1;
inline std::int16_t TRANSLATE_TO_ANSI_FOR_CLIPBOARD = 1;
inline std::int16_t USE_END_TO_SELECT = 1;
inline std::int16_t IGNORE_DIACRITICS = 0;
inline std::int16_t WARN_FOR_GREEK_CHARS = 1;
inline std::int16_t WARN_FOR_NUMLOCK = 1;
inline std::int16_t EXPAND_PRCS = 0;
inline std::int16_t YANK_CURSOR = 1;
inline std::int16_t LONG_REPLACE = 0;
inline std::int16_t CHECK_MATCHED_BRACKETS = 1;

// The 39 rows of the program options, in file order.
OptionTable mega_options();

// Puts the options above back to their start values.
void reset_program_options();

// Reads an ".op9" file from `stream` (open for binary reading; closed here). 0.
int load_program_options(plat::fs::Stream& stream);
// Writes the options to `file_name`. 0, or -1 when the file could not be written.
int save_program_options(std::string_view file_name);

// The open index's folder with its separator, or nothing when the index path has none.
std::optional<std::string> index_folder();

// A default configuration file `name` (no folder): from the open index's folder when it is
// there, else from the default folder. Opened for binary reading that keeps others out, or as
// text; a closed stream when neither folder has it.
plat::fs::Stream open_config_binary(std::string_view name);
plat::fs::Stream open_config_text(std::string_view name);

// default_dir when it is set; else the environment variable `name` (or its lower-case form).
std::optional<std::string> default_folder_of(std::string_view name);
// The folder a file prompt in `mode` starts in: 1 with the default folder in `folder`, or -1.
// Modes 0, 3 and 4 have none; a default folder that is missing, not absolute or not an existing
// folder is reported (message -60) and gives -1.
int env_default_folder(int mode, std::string& folder);

}  // namespace veldor

#pragma once
// The small steps the general options call: the country and the type of screen list, the
// code-pair, keyword and unicode files loaded and saved through the option dialogs, and the
// menus that save a word list under a name or as the default.

#include "platform/files.h"

#include <string_view>

namespace veldor {

// The types of screen list, as FORMATTED_LIST numbers them (NUL-separated, hot letters marked).
inline constexpr char LIST_TYPE_TEXTS[] = "\rComplete\0\rTruncated\0\rWrap around\0";
inline constexpr std::string_view LIST_TYPES{LIST_TYPE_TEXTS, sizeof LIST_TYPE_TEXTS};

// " USA" (0) or " UK" (1) in the option colour; nothing for another code.
void show_country(int code);
// The country chosen, or `current` when abandoned.
int choose_country(int current);
// The type of screen list chosen, or `current` when abandoned.
int choose_list_type(int current);

// Loaders (the list added to from the stream, which they close; 0) and savers (the writer's
// result after "Can't save" was shown for a failure) of the option dialogs.
int load_pairs_file(plat::fs::Stream& stream);
int save_pairs_file(std::string_view file_name);
int load_keywords_file(plat::fs::Stream& stream);
int save_keywords_file(std::string_view file_name);
// The table read becomes the one in use.
int load_unicode_file(plat::fs::Stream& stream);
int save_unicode_file(std::string_view file_name);

// The code-pair list and its editor until the user stops; -1.
int edit_pairs();
// The keyword list screen on a clear screen.
void keyword_screen();

// "Save as a named file" or "Save as the default file"; abandoning saves nothing.
void save_keywords_menu();
void save_pairs_menu();

}  // namespace veldor

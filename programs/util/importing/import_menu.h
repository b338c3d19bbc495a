#pragma once
// The R command of the utilities menu and the -R, -I and -K ways in: the menu of the import's
// settings, then the load of the chosen file into the open index.

#include <optional>
#include <string>

namespace veldor {

// The predefined import types, each setting the file's form, extension, encoding and the
// translation of the other firm's codes.
inline constexpr int IMPORT_TYPE_COUNT = 7;
inline constexpr int IMPORT_TYPE_BACKUP = 6;

// Sets the settings of predefined type `item`.
void apply_import_type(int item);

// The pop-up of the predefined types at column 26, row 7: the item chosen, or `current` on
// Esc. Opening it always turns the volume-number insertion off.
int choose_import_type(int current);

// `mode` is LOAD_MODE_IMPORT (R, -I), LOAD_MODE_BACKUP (-R) or LOAD_MODE_HTML (after an HTML
// scan); `given_file`, when set, is loaded as a backup file without asking for it.
void import_menu(int mode, const std::optional<std::string>& given_file);

}  // namespace veldor

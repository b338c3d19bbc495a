#pragma once
// The macros file (".macros"): the 48 keyboard macros. Binary, in order: a counted string
// version ("8.1022 Wide Macros"), a counted string macros_description, then one wide counted
// string per slot, slot 0 to 47 (a 16-bit byte count that includes the 16-bit terminator, the
// codes, the terminator). Files of earlier versions hold the key codes of their day, which are
// translated on reading.

#include "platform/files.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace veldor {

inline constexpr std::string_view macros_version = "8.1022 Wide Macros";
// The description holds what the save dialog lets the user type.
inline constexpr std::size_t MACROS_DESCRIPTION_SIZE = 255;

inline std::string macros_description = "Default macros";

void reset_macros_settings();

// Writes the version, the description and every slot; false when one was not written whole.
bool write_macros_fields(plat::fs::File& file);
// Reads the description and the slots in order (a slot cut to 99 codes); the first field the file
// does not hold whole ends the reading, and it and the slots after it keep their keys.
void read_macros_fields(plat::fs::File& file);

}  // namespace veldor

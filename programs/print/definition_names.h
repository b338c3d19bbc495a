#pragma once
// The names of the printer and word-processor definitions in force, shown on the main menu and
// offered as descriptions when a definition is saved.

#include <string>

namespace veldor {

inline std::string printer_definition_name = "default";
inline std::string wp_definition_name = "unknown";

inline void reset_definition_names()
{
    printer_definition_name = "default";
    wp_definition_name = "unknown";
}

}  // namespace veldor

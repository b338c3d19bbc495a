#pragma once
// The names of the printer and word-processor definitions in force, shown on the main menu and
// offered as descriptions when a definition is saved.

#include <string>
#include <string_view>

namespace veldor {

// The word-processor definition's name until one is loaded.
inline constexpr std::string_view NO_WP_DEFINITION = "unknown";

inline std::string printer_definition_name = "default";
inline std::string wp_definition_name{NO_WP_DEFINITION};

inline void reset_definition_names()
{
    printer_definition_name = "default";
    wp_definition_name = NO_WP_DEFINITION;
}

// Whether a word-processor definition was loaded: the program's own settings alone (type 1,
// no initializer, plain line ends) make no file that a word processor reads.
inline bool wp_definition_loaded() { return wp_definition_name != NO_WP_DEFINITION; }

}  // namespace veldor

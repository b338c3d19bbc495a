#pragma once
// vd9main's command line: the switches the launcher passes (-A to -S) and the key texts of -B
// and -E, read into one record that start-up applies step by step. -C, -D, -M, -N and -P are
// the ones every component takes.

#include "console/component_switches.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

// The most keys a key text gives, and the most -E keeps.
inline constexpr std::size_t KEY_STRING_MAX = 3004;
inline constexpr std::size_t END_KEYS_MAX = 99;

// The country code of -C is applied after the option files.
struct EditCommandLine : ComponentSwitches {
    bool automatic_sort_off = false;           // -A
    std::optional<std::u16string> start_keys;  // -B, queued at once
    std::u16string end_keys;                   // -E, appended at the very end of start-up
    std::string backup_file;                   // -K; empty without it
    bool option_l = false;                     // -L
    std::int32_t memory_budget = 0;            // -M x 1000; 0 when not given
    bool general_options = false;              // -S
};

// Key codes of a key text: "^" and a character gives the character's capital minus 64 (^M is
// Enter), "\" and a character the character itself, any other character its own code. A "^" or
// "\" at the very end ends the text. At most KEY_STRING_MAX keys.
std::u16string parse_key_string(std::string_view text);

// Reads the arguments after the program's name. An argument beginning with "-" is a switch
// whose letter is taken in upper case and whose value is the rest of the argument; the others,
// and unknown letters, are left out. A later switch of a letter overrides an earlier one.
EditCommandLine read_edit_command_line(const std::vector<std::string_view>& arguments);

// The -M value in bytes: the leading decimal number (sign allowed) times 1000, held within the
// 32-bit range; 0 when the text starts with no number.
std::int32_t memory_budget_of(std::string_view text);

}  // namespace veldor

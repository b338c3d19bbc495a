#pragma once
// The changed words and ignored words that the index program uses when it finds no list files.

#include <array>
#include <string_view>
#include <utility>

namespace veldor {

inline constexpr std::array<std::pair<std::string_view, std::string_view>, 6>
    default_changed_words = {{
        {"Mc", "Mac"},
        {"St ", "Saint "},
        {"St.", "Saint "},
        {" ^see^ ", ";"},
        {"\x91", "AE"},  // the small and the capital ae ligature
        {"\x92", "AE"},
    }};

inline constexpr std::array<std::string_view, 10> default_ignored_words = {
    " or ", " and ", " as ", " for ", " in ", " the ", " of ", " on ", " a ", " with "};

// Make changed_words and ignored_words the lists above, each for a start that found no file
// of its own.
void use_default_changed_words();
void use_default_ignored_words();

}  // namespace veldor

#pragma once
// Restyling one entry by the table in use: the case and the bold and underline marks of its
// heading levels, its cross-reference targets and its page references.

#include <string>
#include <string_view>

namespace veldor {

// Set when a see reference followed a comma, which suggests the index was not merged.
inline bool see_after_comma = false;

// The entry restyled; the index's cross-reference texts say where its targets stand.
std::string restyle_entry(std::string_view entry);

// Mode 0: headings and page references; mode 1: one cross-reference target.
inline constexpr int RESTYLE_HEADINGS = 0;
inline constexpr int RESTYLE_TARGET = 1;
std::string restyle_levels(std::string_view text, int mode);

}  // namespace veldor

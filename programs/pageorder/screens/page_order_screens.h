#pragma once
// The option screens of vd9pgno: PAGE ORDER UTILITY (the temporary drive, and whether to make
// a text file), the text-file screen (prefix, limits, name, queries), and the questions before
// the run. F1 on the first screen ends the program with 0.

#include <string>
#include <string_view>

namespace veldor {

// Runs the screens until the user has chosen what to make and confirmed it.
void run_page_order_screens();

// The prefix as typed without its commas and spaces, then ", "; an empty prefix stays empty.
std::string normalise_prefix(std::string_view typed);

// Lets the user choose the drive and the name of the text file; F1 in the file selector keeps
// `name`.
void choose_page_order_name(std::string& name);

}  // namespace veldor

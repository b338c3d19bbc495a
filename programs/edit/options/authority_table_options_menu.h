#pragma once
// AUTHORITY TABLE OPTIONS MENU: the switches of autocomplete and its table of authorities, the
// table generated, saved, loaded and sorted, the size of the autocomplete box, and the ".au9"
// option files (and the older ".AUT" ones) that keep the switches.

namespace veldor {

void authority_table_options_menu();

}  // namespace veldor

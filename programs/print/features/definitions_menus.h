#pragma once
// Saving and loading the printer and word-processor definitions from the optional printing
// features menu: named files of each kind or of the old combined kind, and the two default
// files that vd9print loads at start.

namespace veldor {

// P, W or O from row 12: a printer (.VPT), word-processor (.VWP) or combined (.PRC) file,
// named with a description.
void save_definitions_menu();
// P, W or O from row 12: loads such a file. Before a printer or word-processor file, when
// codes of the user's own are defined, asks whether to delete the codes first.
void load_definitions_menu();
// "default9.vpt", "default9.vwp" or both, in the index's or the default folder.
void save_default_definitions();

}  // namespace veldor

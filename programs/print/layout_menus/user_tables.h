#pragma once
// The editors of the ten user translation tables and the ten mapping tables, and loading one
// from a text file in the index's folder.

namespace veldor {

void edit_user_translation();
void edit_user_mapping();

// Asks for a file in the index's folder and loads it into CUSTOM (or, with `mapping`,
// MAPPING) table `table`. A file that cannot be opened is refused and the choice comes again;
// F1 loads nothing.
void load_custom_table_file(int table, bool mapping);

}  // namespace veldor

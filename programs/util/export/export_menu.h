#pragma once
// The export menu: the kind of file to make, its fields and encoding, and its name; Enter
// writes it.

#include <string>
#include <string_view>

namespace veldor {

// Runs the menu until the export is made or the user leaves it with F1.
void export_menu();

// Whether `name` is one of the index's own files (its batches, definition, hand-over file or
// lists), which an export must never overwrite.
bool is_index_file(std::string_view name);

// The export file name prompt: the user picks a file in the selector (a new name allowed).
// `name` keeps its value when the user leaves with F1.
void ask_export_file_name(std::string& name);

}  // namespace veldor

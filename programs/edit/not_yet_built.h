#pragma once
// Screens and jobs of the main menu that are not built yet. Each screen says so with
// MSG_OPTION_NOT_READY and changes nothing; the jobs that run on the way (the table of
// authorities, tagging bad cross-references) do nothing until they exist: start-up and leaving
// are no screens the user chose, so they stay silent.

#include "platform/files.h"

#include <cstdint>
#include <string_view>

namespace veldor {

// The inspect screen (`add_on_edit` 1: Add on Edit). The new entry count.
std::int32_t inspect_entries(std::int32_t count, std::string_view index, int add_on_edit);
void add_entries_screen();
void maintenance_options();
void general_options_menu_1();
void general_options_menu_2();
void general_options_menu_3();
void authority_table_options_menu();
void hypertext_markup_menu();
void macros_menu();
void colour_setting_menu();
void show_program_information();

// Builds the table of authorities from the index's headings.
void generate_authority_table();
// Reads the table from the index's ".toa" file (open for binary reading; closed here): 0, or
// a message code.
int load_authority_table(plat::fs::Stream& stream);
// Writes the table of authorities beside the index (".toa").
void save_authority_table(std::string_view index);
// Tags the entries whose cross-references the last check found bad.
void tag_bad_cross_references(std::int32_t count);

}  // namespace veldor

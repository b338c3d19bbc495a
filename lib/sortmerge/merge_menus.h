#pragma once
// The merge's menus: the MERGE SUBPROGRAM menu, the two merge option screens and the small
// choosers of the settings that take one of a few values.

#include <string>
#include <string_view>

namespace veldor {

// 0 when the user starts merging, 17 when the user goes back to the main menu.
int merge_subprogram_menu(std::string_view index_path);
void merge_options_menu_1(std::string_view index_path);
// The key that left the screen: 13 Enter, 17 F1 or Ctrl-Q.
int merge_options_menu_2(std::string_view index_path);

// Each clears the screen, explains the setting and offers its values in a pop-up list; the
// value chosen, or `current` when the list is abandoned.
int choose_xref_tagging(int current);
int choose_xref_check(int current);
int choose_annotated_position(int current);
int choose_bold_position(int current);
int choose_roman_position(int current);
int choose_underlined_position(int current);
int choose_renumbering(int current);
int choose_see_also_placement(int current);
int choose_squash_type(int current);
int choose_volume_insertion(int current);

// The item texts of each chooser, NUL-separated with a CR before each hot letter.
extern const std::string_view xref_tagging_items;
extern const std::string_view xref_check_items;
extern const std::string_view position_items;
extern const std::string_view renumbering_items;
extern const std::string_view see_also_placement_items;
extern const std::string_view squash_type_items;
extern const std::string_view volume_insertion_items;

// 0 when the text holds a letter, else -1 after error -136.
int check_cross_reference_text(std::string_view text);

}  // namespace veldor

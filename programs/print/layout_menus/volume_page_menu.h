#pragma once
// The VELDOR VOLUME NUMBER/PAGE NUMBER OPTIONS MENU: the texts around volume and page numbers,
// how volume numbers and the parts split off them are written, and the user's translation
// and mapping tables.

#include <string>
#include <string_view>

namespace veldor {

// The menu, until Enter or F1.
void volume_page_menu();

// The 31 ways of writing a number, chosen by key (0-9, A-U) under `title` and the current
// way's name; `current` when the user leaves with Enter or F1.
int choose_translation(int current, std::string_view title);
// The name of translation type `type`, and the same written in the option colour.
std::string translation_name(int type);
void show_translation_name(int type);

// The ten digits in a new order, each typed once; Enter or F1 before the tenth keeps `style`.
void edit_split_sequence(std::string& style);
void edit_split_texts();
void edit_split_sizes();
void edit_split_translations();
void split_volume_help();

}  // namespace veldor

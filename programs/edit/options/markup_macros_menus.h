#pragma once
// HYPERTEXT MARKUP MENU (the texts put around page numbers and cross-references in linked
// HTML, kept in ".htx" files) and MACROS MENU (the keyboard macros saved and loaded as
// ".macros" files).

namespace veldor {

void hypertext_markup_menu();
void macros_menu();

}  // namespace veldor

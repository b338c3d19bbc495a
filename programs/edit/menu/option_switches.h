#pragma once
// Settings the main menu switches in one step, each then offering to keep the new setting as
// the default, and the console font change.

namespace veldor {

void cumulative_backup_on();
void cumulative_backup_off();
// The table of authorities kept, regenerated and linked to the index (on), or none (off).
void autocomplete_on();
void autocomplete_off();
// veldor.ini written with the current settings, the font change offered, and the font of
// veldor.ini applied again.
void change_font_from_menu();

}  // namespace veldor

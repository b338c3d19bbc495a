#pragma once
// Settings the main menu switches in one step, each then offering to keep the new setting as
// the default, and the console font change.

namespace veldor {

void cumulative_backup_on();
void cumulative_backup_off();
// The table of authorities kept, regenerated and linked to the index (on), or none (off).
void autocomplete_on();
void autocomplete_off();
// veldor.ini written with the current settings, the font program started in `mode` (1 from
// the general options, 2 from the main menu), keys typed meanwhile dropped, and the font of
// veldor.ini applied again.
void change_font(int mode);
void change_font_from_menu();

}  // namespace veldor

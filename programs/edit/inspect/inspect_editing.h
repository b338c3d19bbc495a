#pragma once
// Editing an entry of the inspect list in place, and the entries that a click during the edit
// hands on to.

#include "inspect/inspect_state.h"

#include <cstdint>

namespace veldor {

// Edits listed entry `entry` (`click_mode` -1 when it was clicked, 0 when its number was typed)
// and then the entries clicked while editing, the list redrawn after each with the edited
// entry on the screen.
void edit_from_list(InspectVisit& visit, std::int32_t entry, int click_mode);

}  // namespace veldor

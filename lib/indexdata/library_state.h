#pragma once
// Every process-wide variable of the shared libraries back at its start value, every hook
// cleared. A program starts so; tests call it so that no test sees what another left behind.

namespace veldor {

void reset_library_state();

}  // namespace veldor

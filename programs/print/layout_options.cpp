// Placeholder body; the layout option table replaces it.
#include "layout_options.h"

namespace veldor {

void reset_layout() {}

}  // namespace veldor

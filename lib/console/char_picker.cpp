#include "console/char_picker.h"

namespace veldor {

// The grid is not drawn yet; until it is, the picker is abandoned at once and nothing is
// inserted.
int codepage_char_picker() { return 0; }

}  // namespace veldor

// Placeholder body; the yank replaces it.
#include "yank.h"

namespace veldor {

int yank_from_previous(std::string&, std::int32_t, int, std::int32_t, int, std::int32_t)
{
    return -10;
}

}  // namespace veldor

#include "platform/error_text.h"

#include <cstring>

namespace veldor::plat {

std::string error_text(int error)
{
    char buffer[256] = {};
    // The GNU form: the text is either the system's own or written into the buffer.
    return ::strerror_r(error, buffer, sizeof buffer);
}

}  // namespace veldor::plat

#pragma once
// The system's own text for the cause of a failure (an errno), as its tools would show it.

#include <string>

namespace veldor::plat {

// "Input/output error" for EIO, and so on; a number the system has no text for is named as such.
std::string error_text(int error);

}  // namespace veldor::plat

#pragma once
// The build's program folder, where the end-to-end tests find the programs they start.

#include <string>

#ifndef VELDOR_BIN_DIR
#error "VELDOR_BIN_DIR names the build's program folder"
#endif

namespace veldor::testing {

inline const std::string bin = VELDOR_BIN_DIR;

}  // namespace veldor::testing

#pragma once
// How much memory the machine has. Allocation never fails on Linux (memory is overcommitted),
// so a program that probes for the largest block it can have caps the probe at this.

#include <cstdint>

namespace veldor::plat {

// The machine's physical memory in bytes; 0 when the system cannot tell.
std::int64_t physical_memory_bytes();

}  // namespace veldor::plat

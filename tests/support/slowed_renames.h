#pragma once
// A kill test's child about to start a program whose renames are slowed (the library built from
// tests/e2e/slow_renames.cpp, preloaded), so that a change made of a few quick renames lasts
// long enough for kills to land inside it.

#include "preload_after_sanitizers.h"

#include <cstdlib>

#ifndef VELDOR_SLOW_RENAMES
#error "VELDOR_SLOW_RENAMES names the library that slows a program's renames"
#endif

namespace veldor::testing {

// Sets this process's environment so that each rename of the program it starts next waits
// 20 ms.
inline void slow_renames_of_next_program()
{
    setenv("LD_PRELOAD", VELDOR_SLOW_RENAMES, 1);
    setenv("VELDOR_TEST_RENAME_PAUSE_US", "20000", 1);
#ifdef VELDOR_SANITIZED_BUILD
    setenv("ASAN_OPTIONS", asan_options_allowing_preload().c_str(), 1);
#endif
}

}  // namespace veldor::testing

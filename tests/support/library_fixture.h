#pragma once
// Every part of the libraries back at its start values before and after each test, for tests
// that need no console.

#include "indexdata/library_state.h"

#include <gtest/gtest.h>

namespace veldor::testing {

class LibraryTest : public ::testing::Test {
protected:
    LibraryTest() { reset_library_state(); }
    ~LibraryTest() override { reset_library_state(); }
};

}  // namespace veldor::testing

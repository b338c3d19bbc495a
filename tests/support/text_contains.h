#pragma once
// Whether a screen, file or message holds a text: what most checks of a program's output ask.

#include <string>

namespace veldor::testing {

inline bool contains(const std::string& hay, const std::string& needle)
{
    return hay.find(needle) != std::string::npos;
}

}  // namespace veldor::testing

#pragma once
// 8-bit test text as 16-bit text, each byte its own character (0 to 255), so that the 16-bit
// forms of the text routines can be run over the tables of their 8-bit twins.

#include <string>
#include <string_view>

namespace veldor::testing {

inline std::u16string widen_bytes(std::string_view text)
{
    std::u16string wide;
    for (const char c : text)
        wide.push_back(static_cast<unsigned char>(c));
    return wide;
}

}  // namespace veldor::testing

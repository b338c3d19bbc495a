#pragma once
// A parameterised test's name made of its case's description: its words run together, each
// beginning with a capital ("short two-column pages" gives "ShortTwoColumnPages").

#include <cctype>
#include <string>
#include <string_view>

namespace veldor::testing {

inline std::string case_name(std::string_view what)
{
    std::string name;
    bool upper = true;
    for (const char c : what) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return name;
}

}  // namespace veldor::testing

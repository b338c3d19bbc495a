#pragma once
// One key line of an option text file as the option writer lays it out, CR LF included: for
// tests that compare a written file with the lines they expect.

#include <algorithm>
#include <cstdint>
#include <string>

namespace veldor::testing {

inline std::string option_key_line(const std::string& key, const std::string& value,
                                   std::int64_t min, std::int64_t max, const std::string& comment)
{
    auto pad = [](std::string text, std::size_t width) {
        text.resize(std::max(text.size(), width), ' ');
        return text;
    };
    return pad(key, 35) + " " + pad(value, 35) + "  " + pad(std::to_string(min), 14) + " " +
           pad(std::to_string(max), 14) + "  ;" + comment + "\r\n";
}

}  // namespace veldor::testing

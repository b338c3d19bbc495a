#pragma once
// Files a program wrote, compared byte for byte with checked-in copies under the fixtures folder
// (VELDOR_E2E_FIXTURES). A file that differs is left under VELDOR_E2E_FIXTURES_ACTUAL, to be
// looked at or copied in.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#ifndef VELDOR_E2E_FIXTURES
#error "VELDOR_E2E_FIXTURES names the folder of the expected files"
#endif

namespace veldor::testing {

inline std::string read_whole_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `actual` equals the checked-in fixture `name`; otherwise the first difference is reported.
inline void expect_fixture(const std::string& actual, const std::string& name)
{
    const std::string path = std::string(VELDOR_E2E_FIXTURES) + "/" + name;
    const std::string expected = read_whole_file(path);
    if (std::filesystem::exists(path) && actual == expected)
        return;
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    std::filesystem::create_directories(VELDOR_E2E_FIXTURES_ACTUAL);
    std::ofstream(std::string(VELDOR_E2E_FIXTURES_ACTUAL) + "/" + name, std::ios::binary)
        << actual;
    ADD_FAILURE() << name << " differs from byte " << at << " (" << actual.size() << " bytes, "
                  << expected.size() << " expected): "
                  << actual.substr(at >= 20 ? at - 20 : 0, 60) << "\nwritten to "
                  << VELDOR_E2E_FIXTURES_ACTUAL;
}

}  // namespace veldor::testing

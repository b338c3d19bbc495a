#pragma once
// A sanitized program started with a test's library preloaded: the sanitizers' own library then
// comes second, which they accept only when told so in ASAN_OPTIONS.

#include <cstdlib>
#include <string>

namespace veldor::testing {

// ASAN_OPTIONS as they are, with the check of the libraries' order turned off.
inline std::string asan_options_allowing_preload()
{
    const char* options = std::getenv("ASAN_OPTIONS");
    return (options ? std::string(options) + ":" : "") + "verify_asan_link_order=0";
}

}  // namespace veldor::testing

// File-list wildcards: the input's first line is the pattern, the rest the name. A malformed
// pattern matches nothing; for a well-formed one the checked and unchecked matches agree on a
// name that is not empty, and a leading '!' before a pattern gives the opposite answer.

#include "console/wildcard.h"
#include "fuzz_support.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace veldor;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string_view pattern = input.substr(0, newline);
    const std::string_view name =
        newline == std::string_view::npos ? std::string_view{} : input.substr(newline + 1);

    const int valid = wildcard_valid(pattern);
    const int match = wildcard_match(pattern, name);
    fuzz::expect(match == 0 || match == 1);
    if (!valid) {
        fuzz::expect(match == 0);
        return 0;
    }
    if (name.empty()) {
        fuzz::expect(match == (pattern.empty() ? 1 : 0));
        return 0;
    }
    fuzz::expect(match == wildcard_match_unchecked(pattern, name));
    if (pattern.empty())
        return 0;
    const std::string negated = "!" + std::string(pattern);
    fuzz::expect(wildcard_valid(negated) == 1);
    fuzz::expect(wildcard_match(negated, name) == 1 - match);
    return 0;
}

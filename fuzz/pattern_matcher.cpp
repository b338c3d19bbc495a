// Search patterns: the input's first line is the pattern, the rest the text (at most 600
// characters, so that patterns that backtrack until the matcher gives up stay quick to run). Whatever both hold, a match must lie inside the text, a pattern that does
// not compile must find nothing, and the prefix match must agree with a find at position 0.

#include "fuzz_support.h"
#include "indexdata/pattern_matcher.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace veldor;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string_view pattern = input.substr(0, newline);
    const std::string_view text =
        newline == std::string_view::npos ? std::string_view{} : input.substr(newline + 1, 600);

    CompiledPattern compiled;
    const bool valid = pattern_compile(pattern, compiled) == 1;
    fuzz::expect(compiled.size() <= PATTERN_WORDS);
    std::optional<std::size_t> start;
    const std::size_t length = pattern_find(text, pattern, start);
    fuzz::expect(valid || (length == 0 && !start));
    fuzz::expect(!start || *start + length <= text.size());
    fuzz::expect(start || length == 0);
    const std::size_t prefix = pattern_match_prefix(text, pattern);
    fuzz::expect(prefix <= text.size());
    if (start && *start == 0)
        fuzz::expect(prefix == length);
    return 0;
}

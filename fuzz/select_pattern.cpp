// vdselect's pattern compiler and matcher over arbitrary selection texts and lines. The input
// is a selection text (as long as vdselect takes), a newline, then the line. A match must lie
// inside the line and never be empty; matching at the start must agree with a search's match
// at position 0 when the pattern can only match there; nothing may read past the line. The
// step budget is smaller than the program's, so that patterns that backtrack without end do
// not slow the search down; the budget's own effect is a table test.

#include "select_pattern.h"

#include "fuzz_support.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace veldor;
using fuzz::expect;

constexpr std::size_t selection_max = 78;
constexpr std::size_t line_max = 3004;
constexpr std::int64_t step_budget = 100'000;

void check(std::string_view line, std::string_view pattern, int case_sensitive)
{
    int start = -1;
    const int length = select_pattern_find(line, pattern, start, case_sensitive, step_budget);
    const std::size_t end_of_line = line.substr(0, line.find('\0')).size();
    expect(length >= 0);
    if (length > 0) {
        expect(start >= 0);
        expect(static_cast<std::size_t>(start) + static_cast<std::size_t>(length) <= end_of_line);
    }
    const int at_start = pattern_match_at_start(line, pattern, case_sensitive, step_budget);
    expect(at_start >= 0 && static_cast<std::size_t>(at_start) <= end_of_line);
    // Whatever matches at the first character is found by the search there first.
    if (at_start > 0)
        expect(length > 0 && start == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\n');
    std::string pattern(input.substr(0, cut).substr(0, selection_max));
    const std::string line(cut == std::string_view::npos
                               ? std::string_view{}
                               : input.substr(cut + 1).substr(0, line_max));
    SelectPatternWords compiled;
    for (int case_sensitive : {0, 1}) {
        if (select_pattern_compile(pattern, compiled, case_sensitive)) {
            // A valid pattern ends within its words.
            std::size_t words = 0;
            while (words < SELECT_PATTERN_WORDS && compiled[words] != SEL_END)
                ++words;
            expect(words < SELECT_PATTERN_WORDS);
        }
        check(line, pattern, case_sensitive);
    }
    return 0;
}

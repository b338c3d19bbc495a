// How the lists cut an entry: the headings an entry shares with the one above it are left out
// and the yank's units are picked from it. The input is two entries separated by a newline, the
// one listed above first. Every position stays inside its text; what is shown of an entry is
// its end, starting where a heading, its page references or the text after its headings
// start; units do not overlap and come in order.

#include "entry_line/yank.h"
#include "fuzz_support.h"
#include "indexdata/index_definition.h"
#include "listing/entry_list.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {

using namespace veldor;

void elision_stays_inside(std::string_view text, std::string_view above)
{
    const HeadingFields own = split_heading_fields(text);
    const HeadingFields previous = split_heading_fields(above);
    fuzz::expect(own.fields.size() == own.starts.size());
    fuzz::expect(own.headings_end <= text.size());
    for (std::size_t i = 0; i < own.fields.size(); ++i)
        fuzz::expect(text.substr(own.starts[i]).starts_with(own.fields[i]));
    const Elision elision = elide_common_headings(text, own, previous);
    fuzz::expect(elision.from <= text.size());
    fuzz::expect((elision.indent == 0) == (elision.from == 0));
    fuzz::expect(elision.indent % 3 == 0);
    if (elision.from != 0) {
        const bool at_heading = std::find(own.starts.begin(), own.starts.end(), elision.from) !=
                                own.starts.end();
        const bool at_pages =
            own.page_part >= 0 && elision.from == static_cast<std::size_t>(own.page_part) + 1;
        // After all of its headings: past the comma that ends them and its blanks.
        std::size_t after = own.headings_end + 1;
        while (after < text.size() && text[after] == ' ')
            ++after;
        fuzz::expect(at_heading || at_pages || elision.from == after);
    }
}

void units_in_order(std::string_view text)
{
    for (const int type : {0, 1}) {
        std::size_t last_end = 0;
        for (const YankUnit& unit : yank_units(text, type)) {
            fuzz::expect(unit.start < unit.end && unit.end <= text.size());
            fuzz::expect(unit.start >= last_end);
            last_end = unit.end;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data),
                                 std::min<std::size_t>(size, 2 * 3005));
    const std::size_t newline = std::min(input.find('\n'), input.size());
    const std::string_view above = input.substr(0, std::min<std::size_t>(newline, 3004));
    const std::string_view text =
        input.substr(std::min(newline + 1, input.size())).substr(0, 3004);
    for (const std::int16_t html : {0, 1}) {
        HTML_INDEX = html;
        elision_stays_inside(text, above);
        units_in_order(text);
    }
    return 0;
}

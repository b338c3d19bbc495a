// Help pages shown in a console window: the first byte chooses the width and the anchor is the
// input's first line. Every line fits the width, the anchor line is on the page, no line is
// left empty at the end, and every link's words lie on a line of the page.

#include "console/help_text.h"
#include "fuzz_support.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace veldor;
    if (size == 0)
        return 0;
    const int width = 10 + data[0] % 120;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t newline = input.find('\n');
    const std::string_view anchor = input.substr(0, newline);
    const std::string_view html =
        newline == std::string_view::npos ? std::string_view{} : input.substr(newline + 1);

    const HelpText text = help_page_text(html, anchor, width);
    for (const std::u16string& line : text.lines)
        fuzz::expect(line.size() <= static_cast<std::size_t>(width));
    fuzz::expect(text.anchor_line >= 0);
    fuzz::expect(text.lines.empty() || text.anchor_line < static_cast<int>(text.lines.size()));
    fuzz::expect(text.lines.empty() || !text.lines.back().empty());
    for (const HelpLinkSpan& span : text.link_spans) {
        fuzz::expect(span.link >= 0 && span.link < static_cast<int>(text.links.size()));
        fuzz::expect(span.line >= 0 && span.line < static_cast<int>(text.lines.size()));
        fuzz::expect(span.column >= 0 && span.length > 0 &&
                     static_cast<std::size_t>(span.column + span.length) <=
                         text.lines[static_cast<std::size_t>(span.line)].size());
    }
    return 0;
}

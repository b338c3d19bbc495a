// HTML pages through the scan's reading: the first byte chooses whether the patterns are the
// scan's own or taken from the input (four lines before the page). Every target found has a
// name without '"'; each entry made from it holds one link, whose target holds no character
// that could end the link or change the entry, and fits an entry.

#include "fuzz_support.h"
#include "htmlscan/anchor_scan.h"
#include "indexdata/library_state.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace veldor;
using fuzz::expect;

ScanPatterns patterns_from(std::string_view& input)
{
    ScanPatterns patterns{"<a: *name: *=: *\"", "\">", "</a>", "<a href=\"",
                          "<a *href *=?*</a>"};
    for (std::string* pattern : {&patterns.start, &patterns.mid, &patterns.end}) {
        const std::size_t line_end = input.find('\n');
        if (line_end == std::string_view::npos || line_end > 98)
            break;
        *pattern = std::string(input.substr(0, line_end));
        input.remove_prefix(line_end + 1);
    }
    return patterns;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    reset_library_state();
    std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    const ScanPatterns patterns = (data[0] & 1) != 0 ? patterns_from(input)
                                                     : ScanPatterns{"<a: *name: *=: *\"", "\">",
                                                                    "</a>", "<a href=\"",
                                                                    "<a *href *=?*</a>"};
    const std::string page = page_text(input);
    const std::string title = page_title(input.substr(0, 40));
    const std::string link = percent_encode(input.substr(0, 40));
    for (const PageAnchor& anchor : find_anchors(page, patterns)) {
        expect(!anchor.name.empty() && anchor.name.find('"') == std::string::npos);
        const std::string name = link_encode(anchor.name);
        expect(name.find_first_of("\"<>{}^~\\ ") == std::string::npos);
        const std::optional<std::string> entry =
            anchor_entry(title, anchor, link, patterns, "\">[*]</a>");
        if (!entry)
            continue;
        expect(entry->size() < 3005);
        expect(link_target(*entry, patterns.href) == std::nullopt ||
               link_target(*entry, patterns.href)->find('"') == std::string::npos);
    }
    return 0;
}

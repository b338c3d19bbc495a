#pragma once
// A help page turned into plain lines for a window of the console, for when no browser can show
// it: the words of the page without its markup, paragraphs and headings apart, list items
// marked, everything wrapped to the window's width.

#include <string>
#include <string_view>
#include <vector>

namespace veldor {

struct HelpText {
    std::u16string title;             // the page's <title>, empty when it has none
    std::vector<std::u16string> lines;
    int anchor_line = 0;              // the line the anchor asked for begins on; 0 without one
};

// The text of `html` (UTF-8) in lines of at most `width` characters (at least 10). The anchor
// is a name or id of an element; one that is not on the page leaves the view at the top.
HelpText help_page_text(std::string_view html, std::string_view anchor, int width);

}  // namespace veldor

#pragma once
// A help page turned into plain lines for a window of the console, for when no browser can show
// it: the words of the page without its markup, paragraphs and headings apart, list items
// marked, everything wrapped to the window's width. Links to other pages of the folder are kept
// with where their words landed, so that the window can follow them.

#include <string>
#include <string_view>
#include <vector>

namespace veldor {

// Where the words of a link landed: one span a line, as wrapping may split a link.
struct HelpLinkSpan {
    int link = 0;  // its index in HelpText::links
    int line = 0;
    int column = 0;
    int length = 0;
    bool operator==(const HelpLinkSpan&) const = default;
};

struct HelpText {
    std::u16string title;             // the page's <title>, empty when it has none
    std::vector<std::u16string> lines;
    int anchor_line = 0;              // the line the anchor asked for begins on; 0 without one
    // Each link's target as written ("page.htm", "page.htm#place" or "#place"); a link to
    // another site or program is plain text, as the window cannot show it.
    std::vector<std::string> links;
    std::vector<HelpLinkSpan> link_spans;  // in reading order
};

// The text of `html` (UTF-8) in lines of at most `width` characters (at least 10). The anchor
// is a name or id of an element; one that is not on the page leaves the view at the top.
HelpText help_page_text(std::string_view html, std::string_view anchor, int width);

}  // namespace veldor

#pragma once
// What the HTML scan reads from a page and writes as entries: the named anchors (targets) of a
// page found by the scan's patterns, the page's title from its file name, the link that ends
// each entry, and the link target an entry already holds.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

// The scan's patterns. `start` and `href` are wildcard patterns, `mid` and `end` plain texts;
// all of them are matched on a lower-case copy of the page.
struct ScanPatterns {
    std::string start;   // start of a target, up to its name
    std::string mid;     // between the name and the anchor's text
    std::string end;     // after the anchor's text
    std::string before;  // the text that starts a link in an entry
    std::string href;    // recognises a link in an entry
};

// A target as the page has it: its name and its text, bytes of the page (UTF-8 or not),
// entities and inner tags still in them.
struct PageAnchor {
    std::string name;
    std::string text;
    bool operator==(const PageAnchor&) const = default;
};

// The page's bytes as the scan reads them: CR dropped, LF a blank.
std::string page_text(std::string_view bytes);

// The targets of `page`, in order. A name ends at its first '"' (a target with further
// attributes after its name); targets without a name are passed over; the search ends at a
// start without its middle or end text.
std::vector<PageAnchor> find_anchors(std::string_view page, const ScanPatterns& patterns);

// The link target of an entry: the text between the first two double quotes after the start of
// its link, in lower case; none when the entry has no link.
std::optional<std::string> link_target(std::string_view entry, std::string_view href_pattern);

// A file's path as it stands in a link: the characters that would end or change the link or
// the entry ('"' '<' '>' '&' '^' '\' '{' '}' '~' '|' '\'' '`' blank '%'), controls and bytes
// past 127 as %XX; '/' stays.
std::string percent_encode(std::string_view bytes);
// A target's name as it stands in a link: its entities decoded, then percent_encode of its
// characters in UTF-8.
std::string link_encode(std::string_view raw);

// A page's text as entry text: tags dropped, entities decoded, UTF-8 (or, where it is not
// valid, Windows 1252) characters in the console's code page or as codes, blanks run together,
// and the markup characters '^', '\', '~', '{', '}' as their codes.
std::string entry_text(std::string_view raw);

// The title of a page from its file name (no folder): each '_' a blank and each ".html" or
// ".htm" a comma and a blank, as entry text.
std::string page_title(std::string_view file_name);

// The entries for a page and for one of its targets; none when longer than an entry can be.
std::optional<std::string> page_entry(std::string_view title, std::string_view link,
                                      const ScanPatterns& patterns, std::string_view link_after);
std::optional<std::string> anchor_entry(std::string_view title, const PageAnchor& anchor,
                                        std::string_view link, const ScanPatterns& patterns,
                                        std::string_view link_after);

}  // namespace veldor

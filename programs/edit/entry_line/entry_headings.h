#pragma once
// An entry taken apart for the keys that build a new entry from it (flip, rotate, reverse,
// copied page numbers): its headings and its page references.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

struct EntryHeadings {
    // Split at the commas outside brace groups, the space after each comma left out.
    std::vector<std::string> headings;
    // The page references: the text after the space that starts them.
    std::string page_text;
    bool has_page_part = false;
    // A comma stood before that space.
    bool comma = false;
};

EntryHeadings split_entry_headings(std::string_view entry);

// The headings joined by ", ".
std::string join_headings(std::span<const std::string> headings);

// The last page reference: the text after the last ", " outside brace groups.
std::string_view last_page_reference(std::string_view page_text);

}  // namespace veldor

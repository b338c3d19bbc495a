#pragma once
// The small index the quick RTF and text files are checked on, in sorted order: subheadings,
// a see-also whose last target ends in a number (written with the page blocker, as a merge writes
// it), volume and page ranges, bold, italics, an accent (code page 850) and the markup a
// word processor would misread if it got through.

#include <string>
#include <vector>

namespace veldor::testing {

inline const std::vector<std::string>& quick_file_entries()
{
    static const std::vector<std::string> entries = {
        "apples, green, 5.8",
        "apples, red, 3.12, 3.15-17, 4.2",
        "apples, ^see also^ fruit; Pomona 2~!~",
        "\\Bramley\\ apples, 7",
        "caf\x82, 9",
        "fruit, 1",
        "^Orchard Notes^, 4.2",
        "{The }pear tree, 11",
        "quince\\ stray, 6",
    };
    return entries;
}

}  // namespace veldor::testing

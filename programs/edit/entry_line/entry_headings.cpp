// Taking an entry apart for the entry keys; see the header.
#include "entry_line/entry_headings.h"

#include "indexdata/entry_structure.h"

#include <algorithm>
#include <cstddef>

namespace veldor {

EntryHeadings split_entry_headings(std::string_view entry)
{
    EntryHeadings parts;
    std::string fields(entry);
    std::ptrdiff_t page_part = NO_POSITION;
    // Splitting puts NULs between the fields of the copy without shifting them, so the page part's
    // position also holds in `entry`, from which its text is taken.
    const int count = split_entry_fields(fields, page_part, parts.comma, ',');
    if (page_part != NO_POSITION) {
        parts.has_page_part = true;
        parts.page_text = entry.substr(static_cast<std::size_t>(page_part) + 1);
    }
    std::size_t start = 0;
    for (int i = 0; i < count; ++i) {
        // The last heading has no NUL behind it; the minimum turns "not found" into the end of the
        // text.
        const std::size_t end = std::min(fields.find('\0', start), fields.size());
        std::string_view field = std::string_view(fields).substr(start, end - start);
        if (i > 0 && field.starts_with(' '))
            field.remove_prefix(1);
        parts.headings.emplace_back(field);
        start = end + 1;
    }
    return parts;
}

std::string join_headings(std::span<const std::string> headings)
{
    std::string text;
    for (const std::string& heading : headings) {
        // Compares addresses, not texts, so a later heading equal to the first still gets its
        // comma.
        if (&heading != headings.data())
            text += ", ";
        text += heading;
    }
    return text;
}

// Commas inside braces do not separate: "3, 5{a, b}" gives "5{a, b}". An unclosed brace ends the
// scan, and everything from the last separator before it is returned.
std::string_view last_page_reference(std::string_view page_text)
{
    std::size_t from = 0;
    for (std::size_t i = 0; i < page_text.size(); ++i) {
        if (page_text[i] == '{') {
            const std::ptrdiff_t close = skip_brace_group(page_text, i);
            if (close < 0)
                break;
            i = static_cast<std::size_t>(close);
        } else if (page_text.substr(i).starts_with(", ")) {
            from = i + 2;
        }
    }
    return page_text.substr(from);
}

}  // namespace veldor

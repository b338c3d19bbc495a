#pragma once
// Automatic merge: a new entry's page references and cross-references ordered, joined and
// written back into it as it is stored.

#include "indexdata/message_codes.h"

#include <string>
#include <string_view>

namespace veldor {

// The entry split already: `heading` without its page references (and without the comma before
// them, which `comma` records), its page-reference part and its cross-reference part (empty
// for none). Parses them checking range order, orders and joins them, checks the acceptable
// limits with the user, and (unless `check_only`) rebuilds `heading` as the whole entry. A page
// part with temporary page numbers ('|') shows -13 and leaves the entry alone (0). Otherwise 0,
// or a parse error, -117 (the user will modify the entry), -50 (the references do not fit the
// record length) or -58 (a cross-reference after page references would need an entry of its
// own: any under SEE_TYPE 0, a see under every placement).
// On an error `heading` is left as it was.
int merge_page_ref_parts(std::string& heading, bool comma, std::string_view page_part,
                         std::string_view cross_reference, bool check_only);

// A whole entry in its parts: the heading without its page references (and without the comma
// before them, which `comma` records), the page-reference part and the cross-reference part
// (empty for none), and where the page-reference part and the cross-reference part stand in
// the entry (npos for none). see_kind is set to the entry's kind of cross-reference.
struct EntryParts {
    std::string heading;
    std::string page_part;
    std::string cross_reference;
    bool comma = false;
    std::size_t page_at = std::string::npos;
    std::size_t cross_reference_at = std::string::npos;
};
EntryParts split_entry_parts(std::string_view entry);

// Whether the entry holds page references and a cross-reference on one line, as the merge reads
// it. Under the Separate placement the automatic merge cannot keep them together.
bool has_pages_beside_cross_reference(std::string_view entry);

// The entry with the page blocker "~!~" where it keeps the numbers beside its cross-reference in
// the text: right after page references that stand before the cross-reference ("Route 66~!~
// ^see also^ Zulu", the heading "Route 66"), else at the end ("streets ^see^ Route 6~!~").
std::string with_page_blocker(std::string_view entry);

// Whether `heading`, written before the page references `page_part` (with a comma between
// them or not), reads back as that heading: with roman numbers recognised, "cake mix, 12"
// reads as the heading "cake" and the pages "mix, 12".
bool reads_whole_before_pages(std::string_view heading, bool comma, std::string_view page_part);

// The same for a whole entry, as it is stored: its cross-reference split off, its page-reference
// part cut from the heading (the comma before it noted), then merged; `entry` is rebuilt in
// place unless `check_only`, and left as it was on an error.
int merge_entry_page_refs(std::string& entry, bool check_only);

}  // namespace veldor

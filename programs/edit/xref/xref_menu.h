#pragma once
// What follows a complete cross-reference check: the menu that lists the bad references on the
// printer or in a file, prints the whole report, or chooses tagging after the merge.

#include <cstdint>
#include <string_view>

namespace veldor {

// Where xref_missing_table writes.
inline constexpr int XREF_TABLE_PRINTER = 0;
inline constexpr int XREF_TABLE_FILE = 1;

// The menu, until Enter, F1, E or D (which chooses the tagging for once).
void cross_reference_menu();

// The bad ones among records 1 to `records` of batch 12, on the printer or in a file the user
// names (".XRC" beside the index unless changed).
void xref_missing_table(std::int32_t records, int target);

// Prints the report file "<index>.XRF".
void print_xref_listing();

// Where the table's lines go; each line is written with `line_ends` line ends after it. False
// when the table stops (F1 at a printer that is not ready, or a full disk).
class TableOutput {
public:
    virtual ~TableOutput() = default;
    virtual bool write_table_line(std::string_view text, int line_ends) = 0;
};

}  // namespace veldor

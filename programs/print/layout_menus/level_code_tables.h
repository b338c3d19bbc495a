#pragma once
// The editors of the 40-row code tables sent per heading level: rows 0-19 for the levels,
// rows 20-39 for their wrap-over lines.

namespace veldor {

// The tables: IND_TABLE (before an indented heading), END_TABLE (at the end of its line) and
// ENTRY_PAGE_TABLE (between the entry and its pages).
enum class LevelCodeTable { indentation = 0, line_end = 1, entry_page = 2 };

// The level rows, after the table's explanation; W opens the wrap-over rows. Ends with Enter
// on an empty line or F1, also from the wrap-over rows.
void edit_level_code_table(LevelCodeTable table);

// The wrap-over rows, after their explanation. The key that ended the screen: 17 (F1) or Enter.
int edit_wrap_code_table(LevelCodeTable table);

}  // namespace veldor

#pragma once
// The weights that order entries: one collation table for word-by-word and one for
// letter-by-letter order, and the first-letter table that files an entry under its letter
// (its batch) and folds letters to capitals. All three are settings of the sort definition and
// are carried in the hand-over file.
//
// In a collation table entry b is the weight of byte b: 0 ends the key, 1 skips the byte, 32
// is a word separator weighed by what follows it, any other value is compared as it is.

#include "indexdata/case_tables.h"

namespace veldor {

// The tables for code page 437, as the programs start. Every user of a table starts it from
// these, so the tables hold their values whichever part of the program reads them first.
ByteTable initial_wbw_table();
ByteTable initial_lbl_table();
ByteTable initial_first_letter_table();

inline ByteTable WBW_TABLE = initial_wbw_table();
inline ByteTable LBL_TABLE = initial_lbl_table();
// Entry b: the capital 'A' to 'Z' that byte b files under, '[' for the batch of queries and
// keyword records, or b itself.
inline ByteTable FIRST_LETTER_TABLE = initial_first_letter_table();

// The three tables back to their start.
void reset_collation_tables();

// The upper halves (128 to 255) of the three tables weigh and file the letters of one code page,
// and the case table's pairs its small and capital letters. Each of the four tables whose upper
// half is that of code page 437 or 850 takes the one of `page` (437 or 850; another page changes
// nothing): the program's code page was set, or tables were read from a file or handed over,
// made under another page. A table whose upper half was edited keeps it.
void tables_follow_code_page(int page);

// Every key must end with weight 0, so a table read from a file whose entry 0 is not 0 would
// let comparisons run on; loaders call this after reading the tables. True when it changed one.
bool repair_collation_tables();

}  // namespace veldor

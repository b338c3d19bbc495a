#pragma once
// The table of authorities in use: the heading tree that autocomplete offers, generated from the
// index, loaded from a ".toa" file, added to as entries are stored, and written beside the index
// when it is left.
//
// The ".toa" file is text, one heading a line: a main heading as its text, a subheading after
// "_, " once per level above it, depth first. Lines end with LF when written here. On reading,
// CR or LF end a line, empty lines are skipped, control characters dropped and a line longer
// than an entry is cut; each line is filed as an entry would be, so a "_" field continues the
// heading above it.

#include "authority/heading_tree.h"
#include "platform/files.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace veldor {

// Absent until a table is generated, loaded or first added to.
inline std::unique_ptr<HeadingTree> heading_tree;
// Set while a table is in use: autocomplete is offered only then.
inline bool heading_tree_present = false;
// Counts the tables made (generated, loaded or started empty), so that a screen that keeps a
// table up to date can tell it is still the one in use.
inline std::uint64_t authority_table_serial = 0;

// Set once the entries a table made on the way left out for want of a first letter have been
// named: the user is told once per opening of the index (a session resumed after another
// program starts with it set), not at every regeneration.
inline bool unlettered_entries_named = false;
inline const StartValues authority_table_start_values{unlettered_entries_named};

// No table, and the once-per-run flat-list question pending again.
void reset_authority_table();

// Rebuilds the tree's letter index and puts it in use.
void use_authority_table();

// Builds a new table from the entries numbered below `count` (0: all), stopping at the first
// query or keyword record. Unless `quiet`, an existing table is kept when the user says so. 1,
// or 0 when the old table was kept. The entries the code page files under no letter are left
// out and named in a box: every time for a table the user asked for, once per opening for one
// made `quiet`ly on the way.
int generate_authority_table(bool quiet, std::int32_t count);

// Replaces the table with the headings of `stream` (closed here); the caller puts the table in
// use. 0, or MSG_AUTHORITY_TABLE_NOT_LOADED (no table left) when the user abandoned at the
// flat-list question. Headings the code page files under no letter are left out and named as a
// generated table's entries are, `on_opening` taken as a table made on the way.
int load_authority_table(plat::fs::Stream& stream, bool on_opening);

// Writes the table in use to the index's ".toa" file, the old file staying whole until the new
// one is complete; failures are shown.
void save_index_authority_table(std::string_view index);

// After an entry is stored: adds it to the table (ADD_TO_AUTHORITY_TABLE), making one when none
// is in use, or regenerates the table from the entries below `count` (REGENERATE_AUTHORITY_TABLE,
// 0: all).
void add_to_authority_table(std::string_view entry, SortKeyFn key_builder, bool sorted,
                            std::int32_t count);

// A screen that stores new entries one after another regenerates the table for the first and
// then keeps it up to date, instead of reading the whole index after every entry: under
// automatic sort by giving it each entry's headings, as regenerating it would give them (a
// regeneration reads the new entries in their sorted places); without, Add only by filing its
// listed entries over the regeneration (authority/listed_headings.h). The screen keeps the
// serial of the table it regenerated (0: none): true when that table is still the one in use,
// and automatic regeneration (alone) on.
bool authority_table_kept(std::uint64_t kept);
// add_to_authority_table (sorted, with the sort-key builder in force), which returns the serial
// of the table it regenerated, 0 when it made none.
std::uint64_t regenerate_authority_table_to_keep(std::string_view entry, std::int32_t count);

}  // namespace veldor

#pragma once
// What the user does with the table of authorities by hand: saves it under a name, loads another
// ".toa" file in its place, and sorts it with the sort in force.

namespace veldor {

// Asks for a ".toa" file name and writes the table there (CR LF line ends); the old file of
// that name stays whole until the new one is complete. Without a table in use, "No table of
// authorities in use"; every failure is shown.
void save_authority_table();

// Offers the ".toa" files beside the index and loads the one chosen in place of the table in
// use, after asking whether to abandon it. The old table stays when nothing could be opened.
void choose_authority_table();

// Puts every level of the table in use in order with the sort-key builder in force. False,
// after "No table of authorities in use", when there is none.
bool sort_authority_table();

}  // namespace veldor

#pragma once
// The S command: the restyle table on the screen, its files, and the passes over the index
// that test and then restyle every entry.

#include <cstdint>
#include <string>

namespace veldor {

// Runs the command from the question about "default9.rsy" to the end of the restyling.
void restyle_index();

// Whether any bold face or Underlined cell asks for a change, which can lengthen entries.
bool restyle_changes_marks();

// The restyled text of a record, or the record itself when it is a marker or the restyled
// text would not fit `record_size`.
std::string restyled_record(const std::string& text, std::size_t record_size);

}  // namespace veldor

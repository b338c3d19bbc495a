#pragma once
// The record length read again from the index's definition before a job that depends on it.
// Nothing else is taken from the file: the run may hold settings it has not written yet (an
// HTML scan's hypertext mode and folder, the sort state after an import of the other program's
// files), which the definition and the hand-over file written later must keep.

#include <cstdint>

namespace veldor {

// The record length the definition file holds; RECSIZE when the file cannot be read.
std::uint16_t definition_record_length();

}  // namespace veldor

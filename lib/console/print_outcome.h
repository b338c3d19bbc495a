#pragma once
// Telling the user what became of a printed document when it did not simply go to the
// printer: the PDF file it was kept in, or why printing failed.

#include "platform/print_device.h"

#include <string>

namespace veldor {

// The note for `outcome`, lines separated by LF and none wider than `width`; empty when
// there is nothing to tell (nothing printed, or spooled).
std::string print_outcome_text(const plat::print::DocumentOutcome& outcome, int width);
// Shows the note in a box until a key is pressed; nothing when there is none. The box's top is
// on `top_row`, or the box is centred when it is negative. Whether a key was taken.
bool show_print_outcome(const plat::print::DocumentOutcome& outcome, int top_row = -1);

}  // namespace veldor

#pragma once
// What a printed line does besides printing bytes: type changes, a character printed in its
// own cell, a replacement code. On the printer each acts at once. A left column of a
// two-column page goes into the page file first, so there each is written among the line's
// bytes, to act when the line is printed beside its right column, just as it would have in one
// column.
//
// In the page file a step is ESC, the step's letter and its value in four hexadecimal digits;
// an ESC or a CR of the line's own bytes is written as a byte step, so that neither can be
// taken for a step or for the end of the line.

#include "platform/files.h"

#include <string>
#include <string_view>

namespace veldor {

enum class PrinterStep : char {
    weight = 'W',     // the type's weight
    caret = 'U',      // underline, or italics where the caret pair means italics: 1 on, 0 off
    character = 'C',  // a character printed in one cell
    code = 'P',       // the replacement code of that index
    byte = 'B',       // a byte of the line
};

// The printer does the step.
void apply_printer_step(PrinterStep step, int value);
// The step as the page file holds it.
std::string encoded_printer_step(PrinterStep step, int value);
// The line's own bytes as the page file holds them.
std::string encoded_printer_bytes(std::string_view bytes);
// Reads the step behind an ESC just read from `file` and lets the printer do it; false when
// the file holds no step there.
bool replay_printer_step(plat::fs::Stream& file);

}  // namespace veldor

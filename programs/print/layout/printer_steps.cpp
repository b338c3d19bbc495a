/*
 * Carries out the steps of a printed line, either at once or after a stay in the page file as
 * text. apply_printer_step does the work in both cases: the encoding functions write a form that
 * replay_printer_step reads back and hands to it. Writer and reader share VALUE_DIGITS and
 * HEX_DIGITS, so the two sides change together.
 */
#include "layout/printer_steps.h"

#include "codes/coded_text.h"
#include "codes/printer_codes.h"
#include "codes/replacement_codes.h"
#include "state/output_state.h"

#include "console/scoped_value.h"

#include <array>

namespace veldor {
namespace {

constexpr int VALUE_DIGITS = 4;
constexpr std::string_view HEX_DIGITS = "0123456789ABCDEF";

// Takes upper case alone, as the encoder writes it: 'B' gives 11, 'b' gives -1.
int hex_value(int c)
{
    const std::size_t at = HEX_DIGITS.find(static_cast<char>(c));
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

bool known_step(int letter)
{
    for (const PrinterStep step : {PrinterStep::weight, PrinterStep::caret, PrinterStep::character,
                                   PrinterStep::code, PrinterStep::byte})
        if (letter == static_cast<char>(step))
            return true;
    return false;
}

}  // namespace

void apply_printer_step(PrinterStep step, int value)
{
    OutputState& state = output_state;
    NTPrinter* printer = state.printer.get();
    switch (step) {
    case PrinterStep::byte: output_char(value, nullptr); return;
    case PrinterStep::code: {
        // The code acts on the printer; the type it notes belongs to the line that had it.
        const ScopedValue underline{state.underline_on, state.underline_on};
        send_printer_code(value, nullptr);
        return;
    }
    default: break;
    }
    // Byte and code steps were dealt with above and need no printer here; the rest are dropped
    // when there is none.
    if (!printer)
        return;
    switch (step) {
    case PrinterStep::weight: ntprinter_set_weight(*printer, value); break;
    case PrinterStep::caret:
        if (caret_italic == 1)
            ntprinter_set_italic(*printer, value);
        else
            ntprinter_set_underline(*printer, value);
        break;
    case PrinterStep::character:
        ntprinter_print_character(*printer, static_cast<char32_t>(value));
        break;
    default: break;
    }
}

std::string encoded_printer_step(PrinterStep step, int value)
{
    std::string text{CODE_ESCAPE, static_cast<char>(step)};
    // The low 16 bits fill the four digits, highest first: weight 700 is 0x02BC and is written as
    // ESC, W, 02BC. Values from 0 to 65535 come back unchanged.
    const auto bits = static_cast<unsigned>(value) & 0xFFFFu;
    for (int digit = VALUE_DIGITS - 1; digit >= 0; --digit)
        text.push_back(HEX_DIGITS[(bits >> (4 * digit)) & 0xFu]);
    return text;
}

std::string encoded_printer_bytes(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        if (c == CODE_ESCAPE || c == '\r')
            text += encoded_printer_step(PrinterStep::byte, static_cast<unsigned char>(c));
        else
            text.push_back(c);
    }
    return text;
}

// The step is done once its whole value has been read; after a false return the characters read so
// far stay consumed.
bool replay_printer_step(plat::fs::Stream& file)
{
    const int letter = file.get();
    if (!known_step(letter))
        return false;
    int value = 0;
    for (int digit = 0; digit < VALUE_DIGITS; ++digit) {
        const int nibble = hex_value(file.get());
        if (nibble < 0)
            return false;
        // For 02BC the value goes 0, 2, 43, 700.
        value = value * 16 + nibble;
    }
    apply_printer_step(static_cast<PrinterStep>(letter), value);
    return true;
}

}  // namespace veldor

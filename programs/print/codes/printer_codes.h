#pragma once
// Where every byte of the finished index leaves the output engine, and what a replacement code
// becomes there: for the printer a font change, a run in another character set or raw bytes;
// for a word-processor file the code's word-processor bytes. Also the built-in codes that begin
// and end the caret pair (underline or italics) and the backslash pair (bold) of each
// word-processor type.
//
// A null stream means the printer of the output state; any other stream is the file written.

#include "platform/files.h"

#include <string_view>

namespace veldor {

// To the stream, or with none to the printer, which moves on 8, 9, 10, 12 and 13 itself.
void output_char(int c, plat::fs::Stream* stream);
void write_bytes(std::string_view bytes, plat::fs::Stream* stream);
// The word-processor bytes of replacement code `index`.
void write_wp_codes(int index, plat::fs::Stream* stream);

// The printer names a code's printer bytes may hold, in the order they are tried.
enum class PrinterCodeName {
    underline_on,
    underline_off,
    italic_on,
    italic_off,
    ansi_charset,
    greek_charset,
    easteurope_charset,
    russian_charset,
    baltic_charset,
    turkish_charset,
    hebrew_charset,
    oem_charset,
    superscript_on,
    superscript_off,
    subscript_on,
    subscript_off,
    none,  // sent as raw bytes
};
// The first name the printer bytes match: a font name when the bytes are a leading part of it
// (so "NT_Underline_O" is the underline's), a character set when the bytes begin with it.
// Empty bytes match nothing.
PrinterCodeName match_printer_code(std::string_view printer_bytes);

// Acts on the name in the printer bytes of replacement code `index`, else writes them raw. A
// character-set name prints the bytes behind it in that set and returns to printer_charset.
void send_printer_code(int index, plat::fs::Stream* stream);
// What send_printer_code does to the output state's underline, without the printer.
void note_printer_code(int index);

// The current word-processor type's code for the caret pair (underline) and the backslash
// pair (bold): `off` 0 writes the code that begins the pair, 1 the one that ends it.
void wp_underline_code(int off, plat::fs::Stream* stream);
void wp_bold_code(int off, plat::fs::Stream* stream);

}  // namespace veldor

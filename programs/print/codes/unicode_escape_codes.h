#pragma once
// The characters of the unicode table written into a word-processor file as unicode escapes:
// before each line, temporary replacement codes for the table's code texts are added behind the
// user's codes, and taken away again once the line is written.
//
// The temporary texts and escapes live in the entry buffer behind both the code store and the
// output's pool texts, so that they never overwrite an entry waiting to be printed; the code
// store's free position moves past them while they exist.

#include "codes/coded_text.h"
#include "codes/replacement_codes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace veldor {

// What add_unicode_codes changed and remove_unicode_codes puts back.
struct UnicodeEscapeState {
    bool added = false;
    ReplacementCode end_row;         // the end row as it was
    std::int64_t store_free = 0;     // the code store's free position as it was
    // A user's code that writes the escape instead of its own word-processor codes while the
    // temporary codes exist, found again by its text.
    struct Borrowed {
        std::int32_t text = 0;
        std::int32_t wp_codes = 0;
        std::int16_t wp_length = 0;
    };
    std::vector<Borrowed> borrowed;
};
inline UnicodeEscapeState unicode_escape_state;

// Forgets the state and what the last lines' codes were (at the start of each output).
void reset_unicode_escape_codes();

// UNICODE_BEFORE_TEXT, the value in decimal (in lower-case hexadecimal with UNICODE_HEX 1),
// UNICODE_AFTER_TEXT.
std::string unicode_escape(std::uint16_t value);

// Adds a temporary code (printer length -1, printed length 1, the escape as its word-processor
// codes) for each code text of the unicode table that no user code has, while the table and the
// buffer have room; with UNICODE_PRECEDENCE 1 a user code with such a text writes the escape.
// Then orders the codes from 4 on by the length of their texts, longest first, so that a longer
// text is replaced before a shorter one inside it. The code count including the temporary ones.
//
// Every line does this to the same table, so a result is kept and given again while the input is
// unchanged: the rows, the end row, the free position, the pool's end, the settings and the
// unicode table's records (whose texts never change in place, and which no output changes).
int add_unicode_codes();
// The texts of the codes from 4 on while the temporary ones are in the table, else nullptr.
const CodeTexts* unicode_code_texts();

// Whether `line` needs the temporary codes: false only when adding and removing them would give
// the last line's codes again and leave the table and free position as they are now (the rows
// behind the end row are no part of the table), and no code text can begin in the line and no
// code stands in it, so that it is written the same without them.
bool unicode_codes_needed(std::string_view line);

// Takes the temporary codes away again (`n` as add_unicode_codes returned): the codes from 4
// on ordered by printer length, largest first (the temporary ones go behind the user's), the
// user's own codes back and the end row and free position as they were.
void remove_unicode_codes(int n);

}  // namespace veldor

#pragma once
// Characters outside the console code page are written in 8-bit text as replacement codes: a
// short run of ASCII such as "s{[v]}" for U+0161. Inside the 8-bit routines a character that
// arrived as unicode is carried as the negative of its value until it becomes a byte or a code,
// which is why the lookups below take negative values.
//
// This header holds the code tables, the byte tables of the three code pages and the
// conversions between 8-bit text with codes, 16-bit text and Windows (ANSI, 1252) text.

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

// One record of a code table. A table ends with a record whose value is 0.
struct UnicodeCode {
    const char* code;
    std::uint16_t value;
};

// The built-in tables, each ended by {"end", 0}: the programs' 297 codes, and the older 282
// that the backup-file tools are built with.
extern const std::array<UnicodeCode, 298> standard_unicode_codes;
extern const std::array<UnicodeCode, 283> tools_unicode_codes;

// The built-in table of the running build (see library_variant).
std::span<const UnicodeCode> default_unicode_codes();

// True once the codes in use are the records of unicode_table (unicode_table.h) rather than
// the built-in table.
inline bool unicode_codes_in_table = false;

// The codes in use, through their end record (empty when the table in use has no records).
std::span<const UnicodeCode> unicode_codes();

// Counts changes that may change unicode_codes(): records of a unicode table changed, or the
// codes put in use switched. While it stays the same, the codes in use are as they were.
inline std::uint64_t unicode_codes_changes = 0;

// The Windows 1252 characters that code page 850 lacks, with their codes (437 lacks them too).
struct AnsiCode {
    const char* code;
    std::uint8_t byte;  // its Windows 1252 byte
};
extern const std::array<AnsiCode, 10> ansi_code_table;

// Byte tables: every byte's unicode value. The 850 table differs from the published mapping at
// 196 (U+2013), 221 (U+2502) and 247 (a private-use value); 1252's undefined bytes give 0.
extern const std::array<std::uint16_t, 256> cp437_to_unicode;
extern const std::array<std::uint16_t, 256> cp850_to_unicode;
extern const std::array<std::uint16_t, 256> cp1252_to_unicode;

// The bytes 128 to 255 of code pages 850 and 437 as (value, byte) pairs: the inverse of the
// published mappings, with byte 196 paired with U+2013 in both.
struct CodePagePair {
    std::uint16_t value;
    std::uint8_t byte;
};
extern const std::array<CodePagePair, 128> cp850_pairs;
extern const std::array<CodePagePair, 128> cp437_pairs;

// A byte of the code page in force (437, else 850) as a Windows 1252 byte: the same character,
// the en dash for the range dash, or a look-alike for the vertical line, a box corner and the
// dotless i; 0 when 1252 has none of these.
std::uint8_t cp_to_ansi(std::uint8_t byte);
// A Windows 1252 byte as a byte of the code page in force: the same character, a look-alike for
// some of the punctuation from 128 to 159 (the others of that range stay as they are); 0 when
// the page lacks the character.
std::uint8_t ansi_to_cp(std::uint8_t byte);

// True when an earlier record of the codes in use (`record` being one of them) has the same
// code: a code means the character of its first row.
bool code_stands_earlier(const UnicodeCode& record);
// The code of the first record of unicode_codes with the value -negative_value; nullptr when
// none.
const char* unicode_code_text(int negative_value);
// The byte 128 to 255 whose entry in the byte table of code_page (437, else 850) is
// -negative_value; -1 when none.
int unicode_to_cp_byte(int negative_value);
// The byte paired with `value` in the pair table of code_page (437, else 850); 0 when none.
int cp_byte_of_unicode(std::uint32_t value);
// The code of a 1252 byte from ansi_code_table, nullptr when it has none.
const char* ansi_code_text(std::uint8_t byte);
// The replacement code of a character: its code in the codes in use, else "{[x<hex>]}".
std::string code_of_character(char16_t ch);
// A Windows 1252 byte as console text: its ansi_code_table code, else its byte in the code page
// in force, else the replacement code of its character.
std::string ansi_char_text(std::uint8_t byte);

// Replaces the bytes 128 to 255 of `text` that have a code by their code. Returns the new
// text's size counted with its terminator, or -1 (text unchanged) when a code would bring that
// count to limit - 2.
int chars_to_codes(std::string& text, int limit);

// Replaces codes by their byte where the code page has the character. A code that stands twice
// in the table means its first character. A code whose replacement would pass RECSIZE stays.
void codes_to_chars(std::string& text);

// codes_to_chars with the codes in use and the code page worked out once, for a caller that
// converts many texts while neither changes (the merge converts every entry).
class CodesToChars {
public:
    CodesToChars();
    void operator()(std::string& text) const;

private:
    struct Replacement {
        std::string_view code;
        std::string byte;
    };
    bool may_hold_code(std::string_view text) const;

    std::vector<Replacement> replacements_;
    // Two neighbouring bytes of each replaced code (its brace and the byte after, else its first
    // two; a one-byte code alone): a text holding none of them holds no code.
    std::bitset<256 * 256> anchor_pairs_;
    std::array<bool, 256> anchor_bytes_{};
    std::array<bool, 256> pair_starts_{};
};

// 8-bit text in `code_page` (437, 1252, else 850) with its codes turned into characters; the
// codes of "^", "\" and "~" stay as they are, since those characters have markup meanings.
// A byte that maps to 0 ends the text.
std::u16string& codes_to_unicode(std::u16string& output, std::string_view text, int code_page);
std::u16string codes_to_unicode(std::string_view text, int code_page);

// 16-bit text as 8-bit text with codes ("{[x4e00]}" for a character without one). The output
// with its terminator stays below limit - 2 bytes; when it would not, the conversion stops
// there and, without `status`, error -133 is shown. `status` (may be null) becomes limit when
// complete, -limit when stopped. `cursor` (may be null), a position in `text`, is moved to the
// matching position in the output.
std::string& unicode_to_codes(std::u16string_view text, std::string& output, int* status,
                              int limit, int* cursor);

// The longest ANSI text codes_to_ansi gives and the room ansi_to_codes works in.
inline constexpr std::size_t ANSI_TEXT_LIMIT = 3005;
inline constexpr std::size_t ANSI_CODES_LIMIT = 3003;

// Console text (the code page in force and codes) as Windows 1252 text: the codes of characters
// 1252 has and the page lacks become their bytes, and a character of the page that 1252 lacks
// (the Greek letters of 437, box drawing) its replacement code. 0, or -1 when the output would
// be longer than `limit` bytes.
int codes_to_ansi(std::string& output, std::string_view text, std::size_t limit = ANSI_TEXT_LIMIT);

// Windows 1252 text as console text with codes (ansi_char_text), in place. 0, or -1 when the
// text would reach `capacity` bytes; it then holds the part converted so far.
int ansi_to_codes(std::string& text, std::size_t capacity = ANSI_CODES_LIMIT);

// The position of the first occurrence of `sought` (0 for an empty one), -1 when none.
int wstr_find(std::u16string_view text, std::u16string_view sought);

// Replaces every occurrence of `sought`, left to right, without searching the replacements
// again. 0 (also when there is none), or -1 with the text unchanged when the result would be
// longer than `max_chars` characters.
int wstr_replace(std::u16string& text, std::u16string_view sought,
                 std::u16string_view replacement);
int wstr_replace(std::u16string& text, std::u16string_view sought,
                 std::u16string_view replacement, std::size_t max_chars);

}  // namespace veldor

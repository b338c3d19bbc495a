#pragma once
// Text as the line writers see it: a replacement code's text stands in a line as the byte ESC
// and the code's index as two little-endian bytes, so that a code is one unit when the line is
// measured, cut and written. The index bytes may be anything (0 and 10 included), so coded text
// is always handled with its length, never as a C string.
//
// Besides the codes, a few bytes steer the writers: the bold and italic markers, the braces
// (never printed), and the control bytes below.

#include "codes/replacement_codes.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace veldor {

inline constexpr char CODE_ESCAPE = 27;
// ESC and the two index bytes.
inline constexpr std::size_t CODE_BYTES = 3;

// The markup pairs: the backslash switches the alternative (bold) typeface, the caret
// underline or italics.
inline constexpr char BOLD_MARKER = '\\';
inline constexpr char ITALIC_MARKER = '^';
// Fills the gap up to the page-number margin.
inline constexpr char RIGHT_JUSTIFY_MARK = 1;
// A hyphen the user placed; printed as '-'.
inline constexpr char PLACED_HYPHEN = 2;
// Writes CR LF.
inline constexpr char CR_LF_MARK = 3;
// In a word-processor file: 7 and the page number less one in two bytes.
inline constexpr char PAGE_NUMBER_MARK = 7;

bool is_type_marker(char c);

// The index of the code that begins at `at`, or -1 when no code does. Inline: the writers ask
// it of every byte.
inline int code_index_at(std::string_view text, std::size_t at)
{
    if (at + CODE_BYTES > text.size() || text[at] != CODE_ESCAPE)
        return -1;
    return static_cast<unsigned char>(text[at + 1]) |
           (static_cast<unsigned char>(text[at + 2]) << 8);
}

// Replaces each text of codes 4 to `code_count` - 1, in table order, by its coded form. Codes
// already in the text are stepped over whole, so a match never begins inside one; an empty code
// text matches nothing. Every match is coded, however long the text grows: pending text of a
// long entry is coded whole before its first line is written, and a text left uncoded would be
// written as its raw bytes.
void code_replacement_texts(std::string& text, int code_count);

// The texts of codes 4 to `code_count` - 1 as the table holds them when made (they point into
// the code store), with the bytes they begin with, so that a line where none of them can begin
// is passed over whole instead of searched once for each.
class CodeTexts {
public:
    CodeTexts() = default;
    explicit CodeTexts(int code_count);
    // `texts` coded with the indices from `first_index` on, in the order given.
    CodeTexts(const std::vector<std::string_view>& texts, int first_index);

    const std::vector<std::string_view>& texts() const { return texts_; }
    // The same bytes of text `place` now stand at `at`.
    void move_text(std::size_t place, const char* at) { texts_[place] = {at, texts_[place].size()}; }
    // False only when no text begins anywhere in `line`.
    bool may_begin_in(std::string_view line) const;

private:
    friend void code_replacement_texts(std::string& text, const CodeTexts& codes);
    void add_text(std::string_view code);

    std::vector<std::string_view> texts_;
    int first_index_ = FIXED_CODE_ROWS;
    // What each byte can be: the byte of a one-byte text, or the second byte of the first two
    // bytes of a longer one. Most texts are a letter and a brace, so most bytes are neither and
    // a pair is looked up only where its second byte could end one.
    static constexpr std::uint8_t SINGLE_TEXT = 1;
    static constexpr std::uint8_t PAIR_END = 2;
    std::array<std::uint8_t, 256> byte_roles_{};
    // The first two bytes of each longer text.
    std::bitset<65536> first_pairs_;
    // The texts (by their place in texts_) that each of those bytes and pairs begins.
    std::unordered_map<std::size_t, std::vector<std::size_t>> texts_beginning_;
};
// As above, with the texts given.
void code_replacement_texts(std::string& text, const CodeTexts& codes);

// On the screen and the printer, a code of the unicode table left in a line once the
// replacement codes are coded stands for its character, shown and printed in one cell where the
// font has it (a word-processor file gets the table's escapes instead). Such a character code
// is coded as a replacement code is, with an index from CHARACTER_CODE_BASE on.
inline constexpr int CHARACTER_CODE_BASE = REPLACEMENT_CODE_ROWS;
// Codes the unicode table's texts left in `text` as character codes, the longest first, so
// that a text inside a longer one is not taken from it.
void code_unicode_characters(std::string& text);
// The character of the character code `index`; 0 when it is none.
char16_t code_character(int index);

// The width on the printed line of a byte that begins no code: the markers, braces, line feed
// and CR LF byte nothing, anything else 1.
inline constexpr std::array<std::uint8_t, 256> PLAIN_BYTE_WIDTH = [] {
    std::array<std::uint8_t, 256> widths{};
    widths.fill(1);
    for (const char c : {BOLD_MARKER, ITALIC_MARKER, '{', '}', '\n', CR_LF_MARK})
        widths[static_cast<unsigned char>(c)] = 0;
    return widths;
}();

// The width of the unit at `at` on the printed line and how many bytes it takes: a code its
// printed length, any other byte as PLAIN_BYTE_WIDTH. Inline: the line breaks measure every
// byte with it.
inline int unit_width(std::string_view text, std::size_t at, std::size_t& bytes)
{
    const int index = code_index_at(text, at);
    if (index >= 0) {
        bytes = CODE_BYTES;
        if (index >= REPLACEMENT_CODE_ROWS)
            return code_character(index) != 0 ? 1 : 0;
        return std::max<int>(0, replacement_codes[static_cast<std::size_t>(index)].printed_length);
    }
    bytes = 1;
    return PLAIN_BYTE_WIDTH[static_cast<unsigned char>(text[at])];
}
int printed_width(std::string_view text);

}  // namespace veldor

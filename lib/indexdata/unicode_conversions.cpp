/*
 * Converts entry text between code page bytes, bracketed codes, UTF-16 and Windows ANSI. Towards
 * characters, codes are mostly found and replaced over the whole text, one record after another in
 * table order; towards codes, the text is walked once and a character without a byte is spelled
 * out. The routines share the codes in force and, unless a page is passed in, the global
 * code_page, so both must be set first. Limits are reported by -1 or a negative status, and what
 * the text holds after a failure differs from routine to routine.
 */
#include "indexdata/unicode_codes.h"

#include "console/error_display.h"
#include "console/screen.h"
#include "console/string_helpers.h"
#include "indexdata/ansi_codes.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace veldor {

namespace {

// Everything before the first NUL: the text as the 8-bit routines see it.
std::string_view up_to_nul(std::string_view text)
{
    // The result is a view into the caller's text, so it is valid only as long as that text is
    // unchanged.
    const std::size_t end = text.find('\0');
    return end == std::string_view::npos ? text : text.substr(0, end);
}

std::u16string_view up_to_nul(std::u16string_view text)
{
    const std::size_t end = text.find(u'\0');
    return end == std::u16string_view::npos ? text : text.substr(0, end);
}

// Replaces every occurrence, building the result apart so that a failure leaves the text as it
// was.
template <typename String, typename View>
int replace_within(String& text, View sought, View replacement, std::size_t max_chars)
{
    // An empty text is found at every position, so the search below would never move on.
    if (sought.empty())
        return 0;
    // With no match the limit is not looked at: a text already longer than max_chars still gives
    // 0.
    std::size_t at = text.find(sought.data(), 0, sought.size());
    if (at == String::npos)
        return 0;
    String result;
    std::size_t from = 0;
    while (at != String::npos) {
        result.append(text, from, at - from);
        result.append(replacement);
        if (result.size() > max_chars)
            return -1;
        // The search goes on in the old text behind the match, so replacements are not searched
        // again: X to XX turns aXa into aXXa.
        from = at + sought.size();
        at = text.find(sought.data(), from, sought.size());
    }
    result.append(text, from, String::npos);
    // The tail can be what passes the limit. With aXbXc, X to --- and a limit of 8, the loop ends
    // at exactly 8 characters and the final c makes 9.
    if (result.size() > max_chars)
        return -1;
    text = std::move(result);
    return 0;
}

// The codes in use up to their end record.
template <typename Visit>
void for_each_code(Visit visit)
{
    // A visitor that returns early only skips its record; the walk goes on until the end record.
    for (const UnicodeCode& record : unicode_codes()) {
        if (record.value == 0)
            break;
        visit(record);
    }
}

// The byte that replaces a code: -1 when the code page lacks its character, or when an earlier
// record has the same code.
int replacement_byte(const UnicodeCode& record)
{
    // Without this check a repeated code could take a later character's byte. Under 850 the first
    // character of d{[-]}, U+0111, has no byte, so the code must stay as it is.
    if (code_stands_earlier(record))
        return -1;
    return unicode_to_cp_byte(-static_cast<int>(record.value));
}

// Gives an index from 0 to 65535. The casts matter where char is signed: 0x87 would otherwise
// extend to a huge value; x followed by 0x87 gives 0x7887.
std::size_t byte_pair(char first, char second)
{
    return static_cast<std::size_t>(static_cast<std::uint8_t>(first)) << 8 |
           static_cast<std::uint8_t>(second);
}

}  // namespace

// Returns the new length with its terminator, or -1 with the text untouched. For x and byte 0xD0
// under 850 the count is 1 + 7 = 8: limit 11 allows it and returns 9, limit 10 refuses it.
int chars_to_codes(std::string& text, int limit)
{
    const auto& table = code_page == 437 ? cp437_to_unicode : cp850_to_unicode;
    std::string work;
    int count = 0;
    // A text in which nothing is replaced is not refused, however long it is.
    bool replaced = false;
    for (const char c : up_to_nul(text)) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte >= 128) {
            if (const char* code = unicode_code_text(-static_cast<int>(table[byte]))) {
                count += static_cast<int>(std::strlen(code));
                if (count >= limit - 2)
                    return -1;
                work.append(code);
                replaced = true;
                continue;
            }
        }
        work.push_back(c);
        ++count;
    }
    // The characters after the last code count as well: a text that only grew past the limit
    // behind it would not fit either.
    if (replaced && count >= limit - 2)
        return -1;
    ++count;  // the terminator
    text = std::move(work);
    return count;
}

void codes_to_chars(std::string& text)
{
    for_each_code([&](const UnicodeCode& record) {
        // Absent codes are passed over before the search for earlier duplicates and the byte
        // lookup.
        if (text.find(record.code) == std::string::npos)
            return;
        if (const int byte = replacement_byte(record); byte >= 0)
            replace_all(text, record.code, std::string(1, static_cast<char>(byte)));
    });
}

// Works out the byte of each code once, for the page and codes in force now. The object does not
// follow later changes to either, so it must be built anew after one.
CodesToChars::CodesToChars()
{
    for_each_code([&](const UnicodeCode& record) {
        const std::string_view code = record.code;
        const int byte = replacement_byte(record);
        if (code.empty() || byte < 0)
            return;
        if (code.size() == 1) {
            anchor_bytes_[static_cast<std::uint8_t>(code[0])] = true;
        } else {
            // A code's brace is rarer in entries than its letters.
            std::size_t at = code.find('{');
            // The pair needs a byte after the brace. S{[v]} is marked by its {[, while ae, or a
            // code ending in its only brace, is marked by its first two bytes.
            if (at == code.npos || at + 1 == code.size())
                at = 0;
            pair_starts_[static_cast<std::uint8_t>(code[at])] = true;
            anchor_pairs_[byte_pair(code[at], code[at + 1])] = true;
        }
        replacements_.push_back({code, std::string(1, static_cast<char>(byte))});
    });
}

// A quick test that may say yes without cause, since {[ can begin an unknown code, but does not
// miss a listed code that the text holds.
bool CodesToChars::may_hold_code(std::string_view text) const
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        if (anchor_bytes_[byte] || (pair_starts_[byte] && i + 1 < text.size() &&
                                    anchor_pairs_[byte_pair(text[i], text[i + 1])]))
            return true;
    }
    return false;
}

void CodesToChars::operator()(std::string& text) const
{
    if (!may_hold_code(text))
        return;
    // Table order has to be kept, as one replacement can complete a later code: with the codes
    // {[c]} for 0x87 and x plus 0x87 for 0x80, x{[c]} ends as the single byte 0x80.
    for (const Replacement& replacement : replacements_)
        replace_all(text, replacement.code, replacement.byte);
}

// The parameter hides the global code_page, so the page in force plays no part in reading the
// bytes.
std::u16string& codes_to_unicode(std::u16string& output, std::string_view text, int code_page)
{
    const auto& table = code_page == 437    ? cp437_to_unicode
                        : code_page == 1252 ? cp1252_to_unicode
                                            : cp850_to_unicode;
    output.clear();
    for (const char c : text) {
        const std::uint16_t value = table[static_cast<std::uint8_t>(c)];
        // Ends at a NUL and also at a byte the page leaves undefined: under 1252, 0x81 after ab
        // leaves just ab.
        if (value == 0)
            break;
        output.push_back(static_cast<char16_t>(value));
    }
    for_each_code([&](const UnicodeCode& record) {
        // Their characters mean markup in entry texts, so these codes stay visible as codes.
        if (record.value == '^' || record.value == '\\' || record.value == '~')
            return;
        std::u16string code;
        widen_text(code, record.code);
        // The result is ignored on purpose of the limit: with RECSIZE 10, s{[v]} and ten letters
        // would still make 11 characters, so the code stays in the text.
        wstr_replace(output, code, std::u16string(1, static_cast<char16_t>(record.value)));
    });
    return output;
}

std::u16string codes_to_unicode(std::string_view text, int code_page)
{
    std::u16string output;
    codes_to_unicode(output, text, code_page);
    return output;
}

std::string& unicode_to_codes(std::u16string_view text, std::string& output, int* status,
                              int limit, int* cursor)
{
    output.clear();
    // A complete text must stay below this with its terminator: abcd counts 5, which fits limit 8
    // (below 6) but not limit 7, though all four letters are written.
    const int stop_at = limit - 2;
    const int cursor_start = cursor ? *cursor : 0;
    int shift = 0;
    int count = 0;
    bool complete = false;
    std::size_t position = 0;
    std::string piece;
    for (const char16_t ch : up_to_nul(text)) {
        piece.clear();
        if (ch < 128) {
            piece.push_back(static_cast<char>(ch));
        } else if (const int byte = cp_byte_of_unicode(ch)) {
            piece.push_back(static_cast<char>(byte));
        } else {
            piece = code_of_character(ch);
        }
        count += static_cast<int>(piece.size());
        // A code that would not fit is left out; a single byte is written and ends the text.
        if (count >= stop_at && piece.size() > 1)
            break;
        output += piece;
        // Only characters before the cursor move it, by their extra bytes: s{[v]} for U+0161 takes
        // a cursor at 1 to 6. Characters left out add nothing.
        if (static_cast<int>(position) < cursor_start)
            shift += static_cast<int>(piece.size()) - 1;
        ++position;
        if (count >= stop_at)
            break;
    }
    if (position == up_to_nul(text).size() && count < stop_at) {
        ++count;  // the terminator
        complete = count < stop_at;
    }
    if (cursor)
        *cursor = cursor_start + shift;
    // The sign of the status tells a complete text from a cut one; without a status, a cut text
    // raises the error box.
    if (complete) {
        if (status)
            *status = limit;
    } else if (status) {
        *status = -limit;
    } else {
        show_error(MSG_STRING_TOO_LONG, ERROR_BOX);
    }
    return output;
}

int codes_to_ansi(std::string& output, std::string_view text, std::size_t limit)
{
    const AnsiCodes& codes = ansi_codes_in_force();
    const auto& page = code_page == 437 ? cp437_to_unicode : cp850_to_unicode;
    output.clear();
    const std::string_view rest = up_to_nul(text);
    for (std::size_t at = 0; at < rest.size();) {
        // Codes are tried before single bytes at each position, and a match is skipped whole;
        // length 0 means that none begins here.
        if (const AnsiCodes::Match code = codes.match(rest.substr(at)); code.length > 0) {
            output.push_back(static_cast<char>(code.byte));
            at += code.length;
        } else {
            const auto byte = static_cast<std::uint8_t>(rest[at++]);
            // The text was cut at its first NUL, so a 0 here can only mean that 1252 lacks the
            // character.
            if (const std::uint8_t ansi = cp_to_ansi(byte))
                output.push_back(static_cast<char>(ansi));
            else
                output += code_of_character(static_cast<char16_t>(page[byte]));
        }
        // Exactly limit bytes still fit: under 437, ab and the pi byte give ab[pi], 6 bytes, for
        // limit 6. On failure the output keeps what was written, the piece that passed the limit
        // included.
        if (output.size() > limit)
            return -1;
    }
    return 0;
}

int ansi_to_codes(std::string& text, std::size_t capacity)
{
    std::string out;
    for (const char c : up_to_nul(text)) {
        const std::string piece = ansi_char_text(static_cast<std::uint8_t>(c));
        // One place is kept for the terminator: two codes of 6 bytes need a capacity of 13. At 12
        // the text becomes the first code alone, so a failure does not preserve the input.
        if (out.size() + piece.size() >= capacity) {
            text = std::move(out);
            return -1;
        }
        out += piece;
    }
    text = std::move(out);
    return 0;
}

int wstr_find(std::u16string_view text, std::u16string_view sought)
{
    const std::size_t at = text.find(sought);
    return at == std::u16string_view::npos ? -1 : static_cast<int>(at);
}

int wstr_replace(std::u16string& text, std::u16string_view sought,
                 std::u16string_view replacement)
{
    // RECSIZE is read at each call and counts characters here, not bytes.
    return wstr_replace(text, sought, replacement, RECSIZE);
}

int wstr_replace(std::u16string& text, std::u16string_view sought,
                 std::u16string_view replacement, std::size_t max_chars)
{
    return replace_within(text, sought, replacement, max_chars);
}

}  // namespace veldor

#pragma once
// The checks and the tidying an entry passes before it is stored. Each returns 0 (or the new
// length) or the negative message code of its first finding, and changes nothing then.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

// The bracket kinds still checked: round, angle, square, the angle quotes of the console code
// page (174 and 175) and double quotes. A kind found mismatched is switched off until the next
// reset, so that an entry stored again after the warning passes.
struct BracketCheck {
    std::array<bool, 5> checked{true, true, true, true, true};
};
void bracket_check_reset(BracketCheck& check);
// 0, or -91 to -95 for the first mismatched kind still checked.
int check_matched_brackets(BracketCheck& check, std::string_view text);

// Tidies `text` in place: leading and trailing spaces and commas dropped, runs of spaces made
// one, no space before a comma and one after it, doubled commas made one, a leading brace group
// followed by a space given that space. The new length, or an error code (text unchanged): -6
// too long for the record length, -2 a '}' alone, -1/-59/-69/-70/-97 a bad brace group, -3/-4/-5
// an unclosed ^, \ or ~ in a field. In a hypertext index the entry's link is kept as it is.
int tidy_entry(std::string& text);
// The same without the link protection.
int tidy_entry_text(std::string& text);
// The same into `out` (its room reused), `text` left as it is; on an error `out` holds nothing
// of use. For a load, which keeps the line as read to check it again.
int tidy_entry_text_into(std::string_view text, std::string& out);

// The hypertext link that protect_hypertext_link took out of an entry, and the letters that
// stand in its place until restore_hypertext_link puts it back.
inline std::string saved_link;
inline std::string link_placeholder;
inline void reset_hypertext_link()
{
    saved_link.clear();
    link_placeholder.clear();
}

// Fills `n` letters from 'A' to 'Y' (the generator is seeded once, from the clock).
std::string random_letters(std::size_t n);
// Swaps the entry's first hypertext link (from the first "<a href ... =" to the last "</a>")
// for a placeholder that does not occur in the entry. 0 when a link was replaced, 1 when there
// is none.
int protect_hypertext_link(std::string& text);
// Puts the link saved by protect_hypertext_link back in place of its placeholder.
void restore_hypertext_link(std::string& text);

// A program's own check of a typed or edited entry: `text` corrected in place, `entry` its
// number, `start` the editor's start code for a correction, `ask_page` 1 until an entry without
// page references has been refused once, `brackets` the bracket kinds still checked (none when
// null). 1 or another positive value accepts the entry; a negative message code refuses it.
using EntryCheck = int (*)(std::string& text, std::int32_t entry, int& start, int& ask_page,
                           BracketCheck* brackets);

// Runs `program_check` on the entry; in a hypertext index with the entry's link taken out
// meanwhile, so that the check neither tidies nor reads it, and put back afterwards.
int check_entry(std::string& text, std::int32_t entry, int& start, int& ask_page,
                BracketCheck* brackets, EntryCheck program_check);

// The punctuation of a page-reference part (it begins with its separating space): 0, or -48,
// -74, -76, -77, -78, -82, -3, -4, -5, -88 or -89.
int check_entry_markup(std::string_view page_part);

// -83 when FIELD_COUNT is set and the entry's heading fields are not that many; else 0.
int check_field_count(std::string_view text);

}  // namespace veldor

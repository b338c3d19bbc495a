#pragma once
// Adding a replacement code for a character that the code page lacks and no code stands for
// yet, so that entries can hold it: the user accepts or edits a proposed code, which must be
// new, plain ASCII, free of markup and keywords and unknown to the default word-processor
// definitions, and sees where it will sort before it is added to the unicode table and saved
// in "default9.uni" of the default folder.

#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

// The code first proposed: the character's base letter when it is one of A-Z and a-z, else
// "Z", then "{[", the value in four lower-case hexadecimal digits and "]}".
std::string proposed_unicode_code(std::uint16_t value);

// Runs the dialog for the character `value`: 0 when its code was added, -1 when the user gave
// up.
int new_unicode_character(std::uint16_t value);

// 1, or MSG_REPLACEMENT_CODE_NOT_STANDARD when the code is empty or a character is below 33
// or above 126, MSG_REPLACEMENT_CODE_HAS_MARKUP when one is "\", "^" or "_" (the first such
// decides).
int check_code_text(std::string_view code);

// Where a word-processor definition `name` defines the code: 1 the one in the index's folder,
// 2 (when that one does not) the one in the default folder, 0 neither.
int code_in_wp_file(std::string_view code, std::string_view name);

// 0, or the message of the first default word-processor definition (default9.vwp,
// rtfdefault.vwp, txtdefault.vwp) that defines the code, naming its folder.
int check_char_in_wp_defaults(std::string_view code);

// Shows the code among the two-letter texts "aa" to "zz" around where it sorts and asks
// whether to take it: 1 accept, 0 edit again, -1 abandon.
int show_char_sort_position(std::string_view code, char16_t character);

}  // namespace veldor

#pragma once
// Moving the editors' cursor through an entry by word and by field, in 8-bit and in 16-bit
// text. A position is an index into the text; none moves past its end.

#include <cstddef>
#include <string_view>

namespace veldor {

// To the next space (or a comma not followed by a space), then past every space and comma.
std::size_t next_word(std::string_view text, std::size_t pos);
std::size_t next_word_wide(std::u16string_view text, std::size_t pos);

// Back over spaces and commas, then to just after the previous space or comma.
std::size_t prev_word(std::string_view text, std::size_t pos);
std::size_t prev_word_wide(std::u16string_view text, std::size_t pos);

// The start of the heading field or the page-reference part that holds `pos`. From the start
// of a heading field (just after its separator) it is the start of the field before.
std::size_t field_start(std::string_view text, std::size_t pos);
std::size_t field_start_wide(std::u16string_view text, std::size_t pos);

}  // namespace veldor

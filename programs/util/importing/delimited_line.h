#pragma once
// A line of a database file (comma/quote delimited or tab delimited) made into an entry: its
// fields become the entry's headings, the last one its page references; the codes of the
// other firm's indexing program can be translated on the way.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

struct DelimitedLineForm {
    int file_type = 1;             // FILE_TYPE_COMMA_QUOTE or FILE_TYPE_TAB
    bool cindex_codes = false;     // translate the other program's codes
    std::size_t record_size = 100; // the longest text a translation may give
};

// The longest entry a line may become: an entry and its terminator in the entry buffers.
inline constexpr std::size_t DELIMITED_ENTRY_MAX = 3004;

// The fields of a comma/quote line: fields quoted with '"' (a doubled '"' inside stands for
// one) or bare, separated by commas; a quote in the middle of a quoted field that is not
// followed by a comma is kept. Nothing when a quoted field has no closing quote.
std::optional<std::vector<std::string>> split_comma_quote_line(std::string_view line);

// The other program's codes in `field` as this system's: braces as '~', angle brackets as
// braces, and the style codes \b \l \u \i \d \a \g \h (capital: off) as their markup. When a
// step would make the field longer than `record_size`, the field is left as it was.
void translate_cindex_codes(std::string& field, std::size_t record_size);

// Rewrites `line` as an entry. A comma/quote line that cannot be split becomes "+" and the line.
// 0, or -6 (the line unchanged) when the entry would be longer than DELIMITED_ENTRY_MAX.
int delimited_line_to_entry(std::string& line, const DelimitedLineForm& form);

}  // namespace veldor

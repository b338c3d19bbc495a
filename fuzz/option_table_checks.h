#pragma once
// What the fuzz targets of the real option tables share: every number row put at its default
// before a read (so that each starts where a read from a file may leave it), the check that a
// read left every setting within its row, and a snapshot of the whole table to compare a
// written and reread file with what was read.

#include "fuzz_support.h"
#include "indexdata/option_def.h"

#include <cstdint>
#include <string>

namespace veldor::fuzz {

inline bool is_number_row(const OptionDef& row)
{
    return row.type >= OPTION_INT64 && row.type <= OPTION_BYTE;
}

// The wide text of a row up to its terminator; false when it has none within the row.
inline bool wide_row_text(const OptionDef& row, std::u16string& text)
{
    const std::uint16_t* wide = std::get<std::uint16_t*>(row.target);
    text.clear();
    for (std::int64_t i = 0; i < row.maximum; ++i) {
        if (wide[i] == 0)
            return true;
        text += static_cast<char16_t>(wide[i]);
    }
    return false;
}

inline void set_number_rows_to_defaults(OptionTable table)
{
    for (const OptionDef& row : table)
        if (is_number_row(row))
            set_option_number(row, row.default_value);
}

// Every text fits its row without a NUL, every number lies within its row's range or is its
// default, and every wide text ends within its row.
inline void check_rows(OptionTable table)
{
    std::u16string wide;
    for (const OptionDef& row : table) {
        if (row.type > 0) {
            const std::string& text = *std::get<std::string*>(row.target);
            expect(text.size() < static_cast<std::size_t>(row.type));
            expect(text.find('\0') == std::string::npos);
        } else if (is_number_row(row)) {
            const std::int64_t value = option_number(row);
            expect((value >= row.minimum && value <= row.maximum) || value == row.default_value);
        } else if (row.type == OPTION_WIDE_STRING) {
            expect(wide_row_text(row, wide));
        }
    }
}

// Every setting of the table as text, one row a line. With `as_read_back`, each number as a
// text file written now gives it back to a reader that starts from the defaults: a number
// outside its row's range, or with a sign (never read), as the row's default.
inline std::string snapshot(OptionTable table, bool as_read_back = false)
{
    std::string out;
    std::u16string wide;
    for (const OptionDef& row : table) {
        out += row.mnemonic;
        out += ' ';
        if (row.type > 0) {
            out += *std::get<std::string*>(row.target);
        } else if (is_number_row(row)) {
            const std::int64_t value = option_number(row);
            const bool kept = value >= 0 && value >= row.minimum && value <= row.maximum;
            out += std::to_string(kept || !as_read_back ? value : row.default_value);
        } else if (row.type == OPTION_WIDE_STRING) {
            wide_row_text(row, wide);
            for (const char16_t c : wide)
                out += std::to_string(static_cast<unsigned>(c)) + ',';
        }
        out += '\n';
    }
    return out;
}

}  // namespace veldor::fuzz

#pragma once
// Code tables as rows of owned values, so that tests compare them with == and failures show
// the codes.

#include "indexdata/unicode_codes.h"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace veldor::testing {

struct Row {
    std::string code;
    std::uint16_t value;
    bool operator==(const Row&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Row& row)
{
    return out << '{' << row.code << ", 0x" << std::hex << row.value << std::dec << '}';
}

// Every record, the end record included.
inline std::vector<Row> rows_of(std::span<const UnicodeCode> records)
{
    std::vector<Row> rows;
    for (const UnicodeCode& record : records)
        rows.push_back({record.code, record.value});
    return rows;
}

// The codes of a table, the records before its end record.
inline std::vector<Row> code_rows_of(std::span<const UnicodeCode> table)
{
    std::vector<Row> rows = rows_of(table);
    rows.erase(std::find_if(rows.begin(), rows.end(), [](const Row& r) { return r.value == 0; }),
               rows.end());
    return rows;
}

}  // namespace veldor::testing

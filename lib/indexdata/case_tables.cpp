#include "indexdata/case_tables.h"

#include <algorithm>

namespace veldor {

namespace {

const bool tables_initialised = (reset_case_tables(), true);

}  // namespace

ByteTable initial_caps_table()
{
    ByteTable table;
    for (int b = 0; b < 256; ++b)
        table[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b);
    for (int b = 'a'; b <= 'z'; ++b)
        table[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b - 32);
    // The upper-case pairs of the upper half of code page 437.
    const std::pair<int, int> pairs[] = {{129, 154}, {130, 144}, {132, 142}, {134, 143},
                                         {135, 128}, {145, 146}, {148, 153}, {164, 165}};
    for (const auto& [lower, upper] : pairs)
        table[static_cast<std::size_t>(lower)] = static_cast<std::uint8_t>(upper);
    return table;
}

void reset_case_tables()
{
    caps_table = initial_caps_table();
}

int is_upper_case(std::uint8_t c) { return caps_table[c] == c ? 1 : 0; }

std::uint8_t to_upper(std::uint8_t c) { return caps_table[c]; }

void str_to_upper(std::string& text)
{
    for (char& c : text)
        c = static_cast<char>(to_upper(static_cast<std::uint8_t>(c)));
}

int is_lower_case(std::uint8_t c) { return caps_table[c] != c ? 1 : 0; }

std::uint8_t to_lower(std::uint8_t c)
{
    if (caps_table[c] != c)
        return c;
    for (int b = 97; b <= 255; ++b)
        if (caps_table[static_cast<std::size_t>(b)] == c && b != c)
            return static_cast<std::uint8_t>(b);
    return c;
}

void str_to_lower(std::string& text)
{
    for (char& c : text)
        c = static_cast<char>(to_lower(static_cast<std::uint8_t>(c)));
}

int compare_nocase(std::string_view a, std::string_view b)
{
    std::size_t i = 0;
    for (; i < a.size() && i < b.size(); ++i) {
        const auto ca = static_cast<std::uint8_t>(a[i]);
        const auto cb = static_cast<std::uint8_t>(b[i]);
        if (ca != cb && to_upper(ca) != to_upper(cb))
            return to_upper(ca) - to_upper(cb);
    }
    const int ra = i < a.size() ? static_cast<std::uint8_t>(a[i]) : 0;
    const int rb = i < b.size() ? static_cast<std::uint8_t>(b[i]) : 0;
    return ra - rb;
}

int is_allowed_code_page(int number)
{
    return std::find(allowed_code_pages.begin(), allowed_code_pages.end(), number) !=
                   allowed_code_pages.end()
               ? 1
               : 0;
}

}  // namespace veldor

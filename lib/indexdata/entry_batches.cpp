#include "indexdata/entry_batches.h"

#include "indexdata/batch_file.h"
#include "indexdata/case_tables.h"

#include <array>

namespace veldor {

namespace {

constexpr unsigned char query_letter = '[';

// The first-letter groups of batches 1 to 10.
constexpr std::array<std::string_view, 10> batch_letter_groups = {
    "A", "B", "C", "DEF", "GHI", "JKL", "MNO", "PQR", "S", "TUVWXYZ"};

bool is_markup(char c) { return c == '^' || c == '\\' || c == '~'; }

unsigned char sort_letter(char c) { return first_letter_table[static_cast<unsigned char>(c)]; }

}  // namespace

bool is_sorting_marker(std::string_view text) { return text.starts_with(MARKER_PREFIX); }

bool is_marker_record(std::string_view text)
{
    return is_sorting_marker(text) || text.starts_with(QUERY_DELETED_MARKER) ||
           text.starts_with(QUERY_MOVED_MARKER);
}

std::size_t skip_markup_prefix(std::string_view text)
{
    std::size_t p = 0;
    for (;;) {
        const std::size_t start = p;
        while (p < text.size() && is_markup(text[p]))
            ++p;
        if (p >= text.size())
            return std::string_view::npos;
        if (text[p] == '{') {
            const std::size_t close = text.find('}', p);
            if (close == std::string_view::npos)
                return std::string_view::npos;
            p = close + 1;
        }
        if (p < text.size() && (text[p] == '`' || text[p] == '"'))
            ++p;
        if (p >= text.size())
            return std::string_view::npos;
        if (p == start)
            return p;
    }
}

std::size_t first_sort_letter(std::string_view text)
{
    const std::size_t p = skip_markup_prefix(text);
    if (p == std::string_view::npos)
        return p;
    const unsigned char letter = sort_letter(text[p]);
    if (letter < 'A' || letter > query_letter)
        return std::string_view::npos;
    if (letter == query_letter && text.size() == 1 && !lone_query_has_batch)
        return std::string_view::npos;
    return p;
}

int letter_batch(unsigned char c)
{
    if (first_letter_table[c] == query_letter)
        return final_batch;
    for (std::size_t i = 0; i < batch_letter_groups.size(); ++i)
        if (batch_letter_groups[i].find(static_cast<char>(c)) != std::string_view::npos)
            return static_cast<int>(i) + 1;
    return -1;
}

int entry_batch(std::string_view text)
{
    const std::size_t p = first_sort_letter(text);
    if (p == std::string_view::npos)
        return -1;
    return letter_batch(sort_letter(text[p]));
}

}  // namespace veldor

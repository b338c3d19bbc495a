#include "indexdata/load_checks.h"

#include "indexdata/entry_structure.h"
#include "indexdata/file_primitives.h"

#include <algorithm>
#include <vector>

namespace veldor {

namespace {

constexpr int MSG_ENTRY_TOO_LONG = -6;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::size_t skip_digits(std::string_view text, std::size_t at)
{
    while (at < text.size() && is_digit(text[at]))
        ++at;
    return at;
}

// Past the digits, points and hyphens from `at`.
std::size_t skip_page_number(std::string_view text, std::size_t at)
{
    while (at < text.size() && (is_digit(text[at]) || text[at] == '.' || text[at] == '-'))
        ++at;
    return at;
}

std::vector<std::string> heading_fields(std::string text)
{
    const int count = split_heading_fields(text);
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (int i = 0; i < count; ++i) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        fields.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

}  // namespace

int split_heading_fields(std::string& text)
{
    std::ptrdiff_t page_part = NO_POSITION;
    bool comma_cut = false;
    return split_entry_fields(text, page_part, comma_cut, ',');
}

int duplicate_subheadings(std::string& entry, std::string previous)
{
    if (entry.find('_') == std::string::npos)
        return 1;
    const std::vector<std::string> fields = heading_fields(std::move(previous));
    std::string result;
    std::size_t field = 1;
    for (std::size_t i = 0; i < entry.size(); ++i) {
        const char c = entry[i];
        if (c == '{') {
            const std::ptrdiff_t close = skip_brace_group(entry, i);
            const std::size_t end = close < 0 ? entry.size() - 1 : static_cast<std::size_t>(close);
            result.append(entry, i, end - i + 1);
            i = end;
        } else if (c == ',') {
            result.push_back(c);
            ++field;
        } else if (c == '_') {
            if (field > fields.size())
                return MSG_CANT_DUPLICATE_FIELD;
            result.append(fields[field - 1]);
            // A "_" that does not stand alone in its field stands for that field and takes the
            // place of the next one too.
            if (i + 1 >= entry.size() || entry[i + 1] != ',')
                ++field;
        } else {
            result.push_back(c);
        }
        if (result.size() > static_cast<std::size_t>(ENTRY_BUFFER_SIZE))
            return MSG_CANT_DUPLICATE_LONG;
    }
    entry = std::move(result);
    return 1;
}

bool is_volume_prefix(std::string_view text, std::size_t at, bool four_digits_are_years)
{
    const std::size_t end = skip_digits(text, at);
    if (end == at || end >= text.size() || text[end] != '.')
        return false;
    return !(four_digits_are_years && end - at == 4);
}

std::size_t copy_volume_prefix(std::string_view text, std::size_t at, std::string& volume)
{
    const std::size_t point = skip_digits(text, at);
    volume.assign(text.substr(at, std::min(point + 1 - at, VOLUME_PREFIX_MAX)));
    return skip_page_number(text, point + 1);
}

int insert_volume_prefixes(std::string& entry, std::size_t page_part, bool four_digits_are_years,
                           std::size_t limit)
{
    std::string result = entry;
    std::string volume;
    std::size_t at = page_part;
    for (;;) {
        while (at < result.size() && !is_digit(result[at]))
            ++at;
        if (at >= result.size())
            break;
        if (is_volume_prefix(result, at, four_digits_are_years)) {
            at = copy_volume_prefix(result, at, volume);
            continue;
        }
        if (result.size() + volume.size() > limit)
            return MSG_ENTRY_TOO_LONG;
        result.insert(at, volume);
        at = skip_page_number(result, at + volume.size());
    }
    entry = std::move(result);
    return 0;
}

}  // namespace veldor

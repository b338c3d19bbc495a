// Ctrl-H on the entry line: the heading under the cursor goes, a comma keeping its place, so
// that the user types the new heading there.
#include "entry_line/entry_keys.h"

#include "console/edit_state.h"
#include "indexdata/entry_structure.h"
#include "indexdata/index_definition.h"
#include "platform/code_pages.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace veldor {

namespace {

// The editor's code page. Byte for byte, so that the editor's cursor offset holds in both.
constexpr int LINE_CODE_PAGE = 850;

std::u16string to_wide(std::string_view text)
{
    std::u16string wide;
    for (const char c : text)
        wide.push_back(plat::cp::to_unicode(LINE_CODE_PAGE, static_cast<std::uint8_t>(c)));
    return wide;
}

std::string from_wide(std::u16string_view wide)
{
    std::string text;
    for (const char16_t c : wide) {
        const std::optional<std::uint8_t> byte = plat::cp::from_unicode(LINE_CODE_PAGE, c);
        text.push_back(static_cast<char>(byte.value_or(static_cast<std::uint8_t>(c))));
    }
    return text;
}

}  // namespace

void drop_field_at_cursor(std::u16string& text, int& cursor)
{
    const std::size_t at = static_cast<std::size_t>(
        std::clamp(cursor, 0, static_cast<int>(std::min<std::size_t>(text.size(), INT32_MAX))));
    // A NUL in the text would pass for a field's end.
    std::u16string fields = text;
    std::replace(fields.begin(), fields.end(), u'\0', u'\x01');
    std::ptrdiff_t page_part = NO_POSITION;
    bool comma = false;
    const int count = split_entry_fields_wide(fields, page_part, comma, u',');
    // The headings end where the page part (or the comma before it) begins.
    const std::size_t headings_end = fields.size();

    std::u16string rebuilt;
    std::size_t start = 0;
    for (int i = 0; i < count; ++i) {
        const std::size_t end = std::min(fields.find(u'\0', start), headings_end);
        const bool separated = i > 0 && !rebuilt.empty();
        if (at >= start && at <= end) {
            if (separated)
                rebuilt += u',';
            cursor = static_cast<int>(rebuilt.size());
        } else {
            if (separated)
                rebuilt += u',';
            rebuilt.append(text, start, end - start);
        }
        start = end + 1;
    }
    if (page_part != NO_POSITION) {
        if (at > headings_end) {
            cursor = static_cast<int>(rebuilt.size());
        } else {
            if (comma)
                rebuilt += u',';
            rebuilt.append(text, static_cast<std::size_t>(page_part));
        }
    }
    text = std::move(rebuilt);
}

int normalise_entry(std::string& line)
{
    std::u16string wide = to_wide(line);
    int cursor = edit_offset;
    drop_field_at_cursor(wide, cursor);
    line = from_wide(wide).substr(0, RECSIZE);
    cursor = std::min(cursor, static_cast<int>(line.size()));
    return cursor == 0 ? KEY_HOME : -cursor;
}

}  // namespace veldor

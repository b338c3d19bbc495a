/*
 * Builds the list of replacement codes that stand for single 1252 bytes and finds the one a text
 * begins with. The constructor fills the lists, match searches just the list for the text's first
 * byte, and one shared set is kept until the code page or the code records change.
 */
#include "indexdata/ansi_codes.h"

#include "console/screen.h"
#include "indexdata/unicode_codes.h"

#include <optional>
#include <span>
#include <utility>

namespace veldor {

namespace {

// Latin-1: 1252's bytes from 160 up are these characters.
constexpr int LATIN1_FIRST = 160;

}  // namespace

AnsiCodes::AnsiCodes()
{
    // These go in first, and match takes the first row that fits, so they win over codes added
    // below with the same beginning.
    for (const AnsiCode& entry : ansi_code_table)
        add(entry.code, entry.byte);
    for (int byte = LATIN1_FIRST; byte < 256; ++byte) {
        if (ansi_to_cp(static_cast<std::uint8_t>(byte)) != 0)
            continue;
        // Every code that means the character, or the one a character without any is given.
        const auto value = static_cast<char16_t>(cp1252_to_unicode[static_cast<std::size_t>(byte)]);
        bool named = false;
        for (const UnicodeCode& record : unicode_codes()) {
            // A record with value 0 ends the codes in use.
            if (record.value == 0)
                break;
            if (record.value == value && record.code[0] != '\0' && !code_stands_earlier(record)) {
                add(record.code, static_cast<std::uint8_t>(byte));
                named = true;
            }
        }
        if (!named)
            add(code_of_character(value), static_cast<std::uint8_t>(byte));
    }
}

void AnsiCodes::add(std::string code, std::uint8_t byte)
{
    // The list is picked before the code is moved from. The cast keeps bytes above 127 from
    // becoming negative indexes where char is signed.
    auto& rows = rows_by_first_byte_[static_cast<std::uint8_t>(code[0])];
    rows.push_back({std::move(code), byte});
}

AnsiCodes::Match AnsiCodes::match(std::string_view text) const
{
    if (text.empty())
        return {};
    for (const Row& row : rows_by_first_byte_[static_cast<std::uint8_t>(text[0])])
        if (text.starts_with(row.code))
            return {row.code.size(), row.byte};
    return {};
}

const AnsiCodes& ansi_codes_in_force()
{
    struct Made {
        AnsiCodes codes;
        int page;
        const UnicodeCode* records;
        std::size_t count;
        std::uint64_t changes;
    };
    static std::optional<Made> made;
    const std::span<const UnicodeCode> records = unicode_codes();
    // The change counter catches records edited in place, which leave both address and count as
    // they were.
    if (!made || made->page != code_page || made->records != records.data() ||
        made->count != records.size() || made->changes != unicode_codes_changes)
        made.emplace(Made{AnsiCodes(), code_page, records.data(), records.size(),
                          unicode_codes_changes});
    return made->codes;
}

}  // namespace veldor

#include "start/edit_command_line.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace veldor {

namespace {

constexpr int CARET_OFFSET = 64;

unsigned char upper(unsigned char c)
{
    return static_cast<unsigned char>(std::toupper(c));
}

// -M's number times 1000, held within the 32-bit range either side of 0.
std::int32_t memory_budget_of_number(std::int64_t number)
{
    constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(number * 1000, -limit, limit));
}

}  // namespace

std::u16string parse_key_string(std::string_view text)
{
    std::u16string keys;
    for (std::size_t i = 0; i < text.size() && keys.size() < KEY_STRING_MAX; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c != '^' && c != '\\') {
            keys.push_back(static_cast<char16_t>(c));
            continue;
        }
        if (++i == text.size())
            break;
        const unsigned char next = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            keys.push_back(static_cast<char16_t>(next));
            continue;
        }
        // Below '@' a caret would give a key code of 0 or less, which no key has: such a pair
        // gives nothing rather than ending the keys or queueing a code of another meaning.
        const int code = upper(next) - CARET_OFFSET;
        if (code > 0)
            keys.push_back(static_cast<char16_t>(code));
    }
    return keys;
}

std::int32_t memory_budget_of(std::string_view text)
{
    return memory_budget_of_number(switch_number(text));
}

EditCommandLine read_edit_command_line(const std::vector<std::string_view>& arguments)
{
    EditCommandLine line;
    read_component_switches(arguments, line, [&line](char letter, std::string_view value) {
        switch (letter) {
        case 'A':
            line.automatic_sort_off = true;
            break;
        case 'B':
            line.start_keys = parse_key_string(value);
            break;
        case 'E':
            line.end_keys = parse_key_string(value).substr(0, END_KEYS_MAX);
            break;
        case 'K':
            line.backup_file = switch_path(value);
            break;
        case 'L':
            line.option_l = true;
            break;
        case 'S':
            line.general_options = true;
            break;
        default:
            break;
        }
    });
    line.memory_budget = memory_budget_of_number(line.memory_number);
    return line;
}

}  // namespace veldor

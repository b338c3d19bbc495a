/*
 * Converts code bytes to the typed notation and back. The check for text that reads back as typed
 * is simply both conversions in a row, so a change to either one also changes which entries cause
 * a warning.
 */
#include "features/code_notation.h"

#include "console/formatted_output.h"
#include "indexdata/colours.h"

namespace veldor {

namespace {

constexpr char NUMBER_START = '<';
constexpr char NUMBER_END = '>';

// Takes an unsigned char so that bytes above 127 do not arrive as negative numbers.
bool stands_for_itself(unsigned char byte)
{
    return byte >= 32 && byte <= 126 && byte != NUMBER_START && byte != NUMBER_END;
}

}  // namespace

std::string codes_to_text(std::string_view codes, std::size_t limit)
{
    std::string text;
    for (const char c : codes) {
        const auto byte = static_cast<unsigned char>(c);
        const std::string element = stands_for_itself(byte)
                                        ? std::string(1, c)
                                        : NUMBER_START + std::to_string(byte) + NUMBER_END;
        // Stops at the first element that does not fit, even if a shorter one follows, so the
        // result always stands for a leading part of the codes.
        if (text.size() + element.size() > limit)
            break;
        text += element;
    }
    return text;
}

std::string text_to_codes(std::string_view text)
{
    std::string codes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != NUMBER_START) {
            codes += text[i];
            continue;
        }
        // Kept modulo 256 as it goes: the byte is the same, and no number overflows.
        unsigned value = 0;
        // For <300> the value goes 3, 30, then 300 & 0xFF = 44.
        std::size_t end = i + 1;
        for (; end < text.size() && text[end] != NUMBER_END; ++end)
            value = (value * 10 + static_cast<unsigned char>(text[end]) - '0') & 0xFF;
        if (end == text.size())
            break;
        codes += static_cast<char>(value);
        // Leaves i on the closing bracket, which the loop's own step then passes.
        i = end;
    }
    return codes;
}

bool codes_round_trip_ok(std::string_view text, std::size_t limit)
{
    return codes_to_text(text_to_codes(text), limit) == text;
}

void show_code_help()
{
    cprintf("%nType required string of characters entering control characters as decimal codes\n"
            "eg <ESCAPE> as \x02<27>\x01, the brackets < and > as \x02<60>\x01 and "
            "\x02<62>\x01\n"
            "Ctrl-A as \x02<1>\x01, Ctrl-B as \x02<2>\x01\n"
            "so that <27>E is sent as the two characters ESCAPE and E\n\n",
            colour_question);
}

}  // namespace veldor

/*
 * Answers lookups of names, case forms and base letters for values below 0x10000, using ICU's
 * character data. Names and base letters are computed for the whole plane on the first call that
 * needs them, kept in function-local statics and from then on read by index, while case mappings
 * ask ICU on each call. The single-character, whole-string and pair-list forms of the base letters
 * read the same table, so they agree with each other. Pointers and references handed out point
 * into those statics, which do not change once built.
 */
#include "indexdata/unicode_properties.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>

#include <array>
#include <string_view>

namespace veldor {

namespace {

constexpr std::uint32_t plane_size = 0x10000;

// Every name in one block, each ended by a NUL, found through its offset.
struct NameTable {
    std::string text;
    // Positions rather than pointers, because the text block may move in memory while it grows
    // during the build.
    std::vector<std::uint32_t> offsets;
};

NameTable build_names()
{
    NameTable table;
    table.offsets.reserve(plane_size);
    table.text.reserve(plane_size * 16);
    std::array<char, 128> buffer;
    for (std::uint32_t value = 0; value < plane_size; ++value) {
        table.offsets.push_back(static_cast<std::uint32_t>(table.text.size()));
        const auto c = static_cast<UChar32>(value);
        std::string_view name;
        UErrorCode error = U_ZERO_ERROR;
        // Zero has to be tested first: it is a control character too and would otherwise be named
        // "[ctrl]".
        if (value == 0) {
            name = "0 = End";
        } else if (u_charType(c) == U_CONTROL_CHAR) {
            name = "[ctrl]";
        } else if (value == 0xFFFE || value == 0xFFFF) {
            name = "[not a character]";
        } else {
            const int32_t length = u_charName(c, U_UNICODE_CHAR_NAME, buffer.data(),
                                              static_cast<int32_t>(buffer.size()), &error);
            // ICU reports a character without a name as length 0 and no error, so the length is
            // tested along with the status.
            if (U_SUCCESS(error) && length > 0 && length < static_cast<int32_t>(buffer.size()))
                name = std::string_view(buffer.data(), static_cast<std::size_t>(length));
            else
                name = "UNKNOWN";
        }
        table.text.append(name);
        // The terminator lets unicode_name return a pointer into the block as an ordinary C
        // string.
        table.text.push_back('\0');
    }
    return table;
}

const NameTable& names()
{
    // Initialised once, even when several threads make the first call together.
    static const NameTable table = build_names();
    return table;
}

// The letter a "LATIN CAPITAL LETTER X WITH ..." or "LATIN SMALL LETTER X WITH ..." is built
// on (the letters with a stroke, hook or bar have no decomposition to find it by), and the
// dotless i and j.
int base_letter_from_name(std::string_view name)
{
    constexpr std::string_view capital = "LATIN CAPITAL LETTER ";
    constexpr std::string_view small = "LATIN SMALL LETTER ";
    bool is_small = false;
    if (name.starts_with(capital)) {
        name.remove_prefix(capital.size());
    } else if (name.starts_with(small)) {
        name.remove_prefix(small.size());
        is_small = true;
    } else {
        return 0;
    }
    // These two names have no " WITH " part, so the test below would refuse them; the last
    // character gives the letter, 'I' becoming 'i'.
    if (is_small && (name == "DOTLESS I" || name == "DOTLESS J"))
        return name.back() - 'A' + 'a';
    // Seven characters are one letter plus " WITH ". "O WITH STROKE" passes and gives 'O', or 'o'
    // for the small letter; "AE WITH ACUTE" fails because a second letter stands where the space
    // should be.
    if (name.size() < 7 || name[0] < 'A' || name[0] > 'Z' || !name.substr(1).starts_with(" WITH "))
        return 0;
    return is_small ? name[0] - 'A' + 'a' : name[0];
}

struct BaseLetters {
    std::vector<std::int16_t> by_value;  // 0 where none
    // The non-zero entries of by_value in rising order, then the end marker.
    std::vector<std::pair<std::uint32_t, std::int16_t>> pairs;
};

BaseLetters build_base_letters()
{
    BaseLetters letters;
    letters.by_value.assign(plane_size, 0);
    UErrorCode error = U_ZERO_ERROR;
    const UNormalizer2* nfd = unorm2_getNFDInstance(&error);
    std::array<UChar, 32> decomposition;
    std::array<char, 128> name;
    // ASCII values keep 0 here, so they map to themselves and never appear among the pairs.
    for (std::uint32_t value = 128; value < plane_size; ++value) {
        const auto c = static_cast<UChar32>(value);
        int base = 0;
        // Without the normalizer, the names alone supply the letters.
        if (U_SUCCESS(error)) {
            UErrorCode step = U_ZERO_ERROR;
            const int32_t length =
                unorm2_getDecomposition(nfd, c, decomposition.data(),
                                        static_cast<int32_t>(decomposition.size()), &step);
            // The length is negative when there is no decomposition. U+00E9 decomposes to 'e' and
            // an accent, so its base is 'e'; a Greek letter with an accent starts at 128 or above
            // and goes on to the name test, which finds nothing.
            if (U_SUCCESS(step) && length > 0 && decomposition[0] < 128)
                base = decomposition[0];
        }
        if (base == 0) {
            UErrorCode step = U_ZERO_ERROR;
            const int32_t length = u_charName(c, U_UNICODE_CHAR_NAME, name.data(),
                                              static_cast<int32_t>(name.size()), &step);
            if (U_SUCCESS(step) && length > 0 && length < static_cast<int32_t>(name.size()))
                base = base_letter_from_name(
                    std::string_view(name.data(), static_cast<std::size_t>(length)));
        }
        letters.by_value[value] = static_cast<std::int16_t>(base);
    }
    // The program's own entries.
    letters.by_value[0x00C6] = 'E';
    letters.by_value[0x00DF] = 's';
    letters.by_value[0x0184] = '6';
    // Collected only now, so that the entries set just above are among the pairs.
    for (std::uint32_t value = 0; value < plane_size; ++value)
        if (letters.by_value[value] != 0)
            letters.pairs.emplace_back(value, letters.by_value[value]);
    letters.pairs.emplace_back(0, 0);
    return letters;
}

const BaseLetters& base_letters()
{
    static const BaseLetters letters = build_base_letters();
    return letters;
}

}  // namespace

const char* unicode_name(std::uint32_t value)
{
    if (value >= plane_size)
        return "UNKNOWN";
    const NameTable& table = names();
    return table.text.c_str() + table.offsets[value];
}

std::uint32_t unicode_lower(std::uint32_t value)
{
    // These cases come before ICU is asked, which would give other answers. The result is not
    // mapped again: U+1E9E lowers to U+00DF, not to 's'.
    switch (value) {
    case 0x00B5: return 0x03BC;
    case 0x00DF: return 's';
    case 0x0130: return 0x0307;
    case 0x023A: return 'A';
    default: break;
    }
    if (value >= plane_size)
        return value;
    return static_cast<std::uint32_t>(u_tolower(static_cast<UChar32>(value)));
}

std::uint32_t unicode_upper(std::uint32_t value)
{
    if (value >= plane_size)
        return value;
    return static_cast<std::uint32_t>(u_toupper(static_cast<UChar32>(value)));
}

std::uint32_t unicode_base_letter(std::uint32_t value)
{
    if (value >= plane_size)
        return value;
    const std::int16_t base = base_letters().by_value[value];
    return base != 0 ? static_cast<std::uint32_t>(base) : value;
}

void base_letters_wide(std::u16string& text)
{
    // Works on one UTF-16 unit at a time. Surrogates have no base letter, so characters beyond the
    // plane pass through unchanged, and the length of the string stays the same.
    for (char16_t& ch : text)
        ch = static_cast<char16_t>(unicode_base_letter(ch));
}

const std::vector<std::pair<std::uint32_t, std::int16_t>>& base_letter_pairs()
{
    return base_letters().pairs;
}

}  // namespace veldor

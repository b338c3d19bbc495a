/*
 * Answers case tests, conversions and comparisons from one shared table that gives each byte its
 * capital. Capitals are read straight from it, while a small letter is found by searching for the
 * byte that maps to the capital. A change of code page rebuilds only the upper half, and a change
 * to the table counts from the next call on.
 */
#include "indexdata/case_tables.h"

#include "console/console_code_page.h"
#include "indexdata/unicode_properties.h"
#include "platform/code_pages.h"

#include <algorithm>
#include <optional>

namespace veldor {

namespace {

constexpr int CODE_PAGE_437 = 437;
constexpr int CODE_PAGE_850 = 850;
constexpr int UPPER_HALF = 128;
constexpr std::uint32_t LATIN_1_END = 0xFF;

// Fills the table during static initialisation. Until then it is all zeros, and the order between
// source files isn't fixed, so static initialisers elsewhere can't count on it.
const bool tables_initialised = (reset_case_tables(), true);

}  // namespace

ByteTable caps_table_with_pairs_of(const ByteTable& table, int page)
{
    ByteTable paired = table;
    // Each upper byte starts as its own capital, which drops the pairs of the former page and
    // leaves signs and unpaired letters unchanged.
    for (int b = UPPER_HALF; b < 256; ++b)
        paired[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b);
    // A Latin letter pairs with its capital where the page holds that capital in its upper half
    // too. The Greek letters of 437 stand for signs there (sigma for a standard deviation, phi
    // for an angle), and the lower half (dotless i's capital I among it) stays a-z with A-Z.
    for (int b = UPPER_HALF; b < 256; ++b) {
        // On page 437 byte 0x87 is U+00E7, its capital U+00C7 is byte 0x80 there, and so 0x87 maps
        // to 0x80.
        const char16_t letter = plat::cp::to_unicode(page, static_cast<std::uint8_t>(b));
        const std::uint32_t capital = unicode_upper(letter);
        if (capital == letter || capital > LATIN_1_END)
            continue;
        const std::optional<std::uint8_t> byte =
            plat::cp::from_unicode(page, static_cast<char16_t>(capital));
        if (byte && *byte >= UPPER_HALF)
            paired[static_cast<std::size_t>(b)] = *byte;
    }
    return paired;
}

ByteTable initial_caps_table()
{
    ByteTable table;
    for (int b = 0; b < UPPER_HALF; ++b)
        table[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b);
    for (int b = 'a'; b <= 'z'; ++b)
        table[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b - 32);
    return caps_table_with_pairs_of(table, CODE_PAGE_437);
}

void reset_case_tables()
{
    caps_table = initial_caps_table();
}

void case_table_follows_code_page(int page)
{
    if (!is_console_code_page(page))
        return;
    const ByteTable paired = caps_table_with_pairs_of(caps_table, page);
    // The rebuild copies the lower half, so this comparison depends on the upper half alone: a
    // changed 'q' doesn't stop the table from following, a changed 0x98 does.
    for (const int either : {CODE_PAGE_437, CODE_PAGE_850})
        if (caps_table == caps_table_with_pairs_of(caps_table, either)) {
            caps_table = paired;
            return;
        }
}

// A byte without a pair is its own capital, so digits and signs count as upper case too.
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
    // The test b != c passes over the capital's own entry. The lowest byte wins if several share a
    // capital, and a byte that none maps to comes back unchanged.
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
    // When one text runs out, the next byte of the longer one decides, as it stands and not as its
    // capital: "ab" against "abc" gives -99.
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

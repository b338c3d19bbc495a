/*
 * Turns a letter into the value the keyboard gives for it under the current code page. Three
 * tables, joined end to end, fix which character each slot stands for; that side is built once,
 * while the value side, keyboard_chars, is refilled when the code page changes. keyboard_char
 * searches the first and returns the entry at the same index of the second. The Alt+Shift table is
 * derived from those values, so each refill ends by rebuilding it; a slot changed on its own would
 * leave that table stale.
 */
#include "indexdata/keyboard_chars.h"

#include "console/key_codes.h"
#include "platform/code_pages.h"

#include <algorithm>

namespace veldor {

namespace {

// The code page 850 bytes whose letters have slots; their slots hold the byte in 437 and 850.
constexpr std::array<std::uint8_t, 63> cp850_slot_bytes = {
    128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143,
    144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 157, 160, 161, 162,
    163, 164, 165, 181, 182, 183, 198, 199, 208, 209, 210, 211, 212, 214, 215, 216,
    222, 224, 225, 226, 227, 228, 229, 230, 231, 232, 233, 234, 235, 236, 237};

// A Greek slot: its character, its value in 437 and its value before any code page is set
// (`own` standing for the character's own unicode value).
constexpr int own = -1;
// The mark own is -1, which no slot value here takes, so it cannot be confused with a byte or a
// letter. Capital psi gives its own 0x3A8 at first and 'C' in 437; final sigma, own in both, keeps
// its unicode value in each.
struct GreekSlot {
    char32_t ch;
    int in_437;
    int initial;
};
// The sharp s stands here as well as among the 850 bytes, where it is 225; this second slot gives
// 223 and is reached with occurrence 1.
constexpr std::array<GreekSlot, 68> greek_slots = {{
    {U'\u0391', 224, own}, {U'\u0392', 225, own}, {U'\u0394', 235, own}, {U'\u0395', 238, own},
    {U'\u0396', 'Z', own}, {U'\u0397', 'J', own}, {U'\u0399', 'I', own}, {U'\u039A', 'K', own},
    {U'\u039B', 'L', own}, {U'\u039C', 230, own}, {U'\u039D', 'N', own}, {U'\u039E', 'X', own},
    {U'\u039F', 'Q', own}, {U'\u03A0', 227, own}, {U'\u03A1', 'R', own}, {U'\u03A4', 'T', own},
    {U'\u03A5', 'U', own}, {U'\u03A7', 'H', own}, {U'\u03A8', 'C', own}, {U'\u0393', 226, 226},
    {U'\u03A3', 228, 228}, {U'\u03A6', 232, 232}, {U'\u0398', 233, 233}, {U'\u03A9', 234, 234},
    {U'\u03B1', 224, 224}, {U'\u03C0', 227, 227}, {U'\u03C3', 229, 229}, {U'\u03C4', 231, 231},
    {U'\u03B4', 235, 235}, {U'\u03C6', 237, 237}, {U'\u03B5', 238, 238}, {U'\u00DF', 223, 223},
    {U'\u03B3', 226, own}, {U'\u03B8', 233, own}, {U'\u03C9', 234, own}, {U'\u03B6', 'z', own},
    {U'\u03B7', 'j', own}, {U'\u03B9', 'i', own}, {U'\u03BA', 'k', own}, {U'\u03BB', 'l', own},
    {U'\u03BD', 'n', own}, {U'\u03BE', 'x', own}, {U'\u03BF', 'q', own}, {U'\u03C1', 'r', own},
    {U'\u03C5', 'u', own}, {U'\u03C7', 'h', own}, {U'\u03C8', 'c', own}, {U'\u03C2', own, own},
    {U'\u0386', own, own}, {U'\u0388', own, own}, {U'\u0389', own, own}, {U'\u038A', own, own},
    {U'\u038C', own, own}, {U'\u038E', own, own}, {U'\u038F', own, own}, {U'\u0390', own, own},
    {U'\u03AA', own, own}, {U'\u03AB', own, own}, {U'\u03AC', own, own}, {U'\u03AD', own, own},
    {U'\u03AE', own, own}, {U'\u03AF', own, own}, {U'\u03B0', own, own}, {U'\u03CA', own, own},
    {U'\u03CB', own, own}, {U'\u03CC', own, own}, {U'\u03CD', own, own}, {U'\u03CE', own, own},
}};

// An extended-Latin slot: its character and, in 437 and 850, the ASCII letter it is built on.
struct LatinSlot {
    char32_t ch;
    char base;
};
constexpr std::array<LatinSlot, 137> latin_slots = {{
    {U'\u0100', 'A'}, {U'\u0101', 'a'}, {U'\u0102', 'A'}, {U'\u0103', 'a'}, {U'\u0104', 'A'},
    {U'\u0105', 'a'}, {U'\u0106', 'C'}, {U'\u0107', 'c'}, {U'\u0108', 'C'}, {U'\u0109', 'c'},
    {U'\u010A', 'C'}, {U'\u010B', 'c'}, {U'\u010C', 'C'}, {U'\u010D', 'c'}, {U'\u010E', 'D'},
    {U'\u010F', 'd'}, {U'\u0110', 'D'}, {U'\u0110', 'D'}, {U'\u0111', 'd'}, {U'\u0112', 'E'},
    {U'\u0113', 'e'}, {U'\u0114', 'E'}, {U'\u0115', 'e'}, {U'\u0116', 'E'}, {U'\u0117', 'e'},
    {U'\u0118', 'E'}, {U'\u0119', 'e'}, {U'\u011A', 'E'}, {U'\u011B', 'e'}, {U'\u011C', 'G'},
    {U'\u011D', 'g'}, {U'\u011E', 'G'}, {U'\u011F', 'g'}, {U'\u0120', 'G'}, {U'\u0121', 'g'},
    {U'\u0122', 'G'}, {U'\u0123', 'g'}, {U'\u0124', 'H'}, {U'\u0125', 'h'}, {U'\u0126', 'H'},
    {U'\u0127', 'h'}, {U'\u0128', 'I'}, {U'\u0129', 'i'}, {U'\u012A', 'I'}, {U'\u012B', 'i'},
    {U'\u012C', 'I'}, {U'\u012D', 'i'}, {U'\u012E', 'I'}, {U'\u012F', 'i'}, {U'\u0130', 'I'},
    {U'\u0131', 'i'}, {U'\u0134', 'J'}, {U'\u0135', 'j'}, {U'\u0136', 'K'}, {U'\u0137', 'k'},
    {U'\u0139', 'L'}, {U'\u013A', 'l'}, {U'\u013B', 'L'}, {U'\u013C', 'l'}, {U'\u013D', 'L'},
    {U'\u013E', 'l'}, {U'\u013F', 'L'}, {U'\u0140', 'l'}, {U'\u0141', 'L'}, {U'\u0142', 'l'},
    {U'\u0143', 'N'}, {U'\u0144', 'n'}, {U'\u0145', 'N'}, {U'\u0146', 'n'}, {U'\u0147', 'N'},
    {U'\u0148', 'n'}, {U'\u014C', 'O'}, {U'\u014D', 'o'}, {U'\u0150', 'O'}, {U'\u0151', 'o'},
    {U'\u0154', 'R'}, {U'\u0155', 'r'}, {U'\u0156', 'R'}, {U'\u0157', 'r'}, {U'\u0158', 'R'},
    {U'\u0159', 'r'}, {U'\u015A', 'S'}, {U'\u015B', 's'}, {U'\u015C', 'S'}, {U'\u015D', 's'},
    {U'\u015E', 'S'}, {U'\u015F', 's'}, {U'\u0160', 'S'}, {U'\u0161', 's'}, {U'\u0162', 'T'},
    {U'\u0163', 't'}, {U'\u0165', 't'}, {U'\u0166', 'T'}, {U'\u0167', 't'}, {U'\u0168', 'U'},
    {U'\u0169', 'u'}, {U'\u016A', 'U'}, {U'\u016B', 'u'}, {U'\u016C', 'U'}, {U'\u016D', 'u'},
    {U'\u016E', 'U'}, {U'\u016F', 'u'}, {U'\u0170', 'U'}, {U'\u0171', 'u'}, {U'\u0172', 'U'},
    {U'\u0173', 'u'}, {U'\u0174', 'W'}, {U'\u0175', 'w'}, {U'\u0176', 'Y'}, {U'\u0177', 'y'},
    {U'\u0178', 'Y'}, {U'\u0179', 'Z'}, {U'\u017A', 'z'}, {U'\u017B', 'Z'}, {U'\u017C', 'z'},
    {U'\u017D', 'Z'}, {U'\u017E', 'z'}, {U'\u0180', 'b'}, {U'\u0197', 'I'}, {U'\u01B5', 'Z'},
    {U'\u01B6', 'z'}, {U'\u01E4', 'G'}, {U'\u01E5', 'g'}, {U'\u023A', 'A'}, {U'\u023B', 'C'},
    {U'\u023C', 'c'}, {U'\u0243', 'B'}, {U'\u0246', 'E'}, {U'\u0247', 'e'}, {U'\u0248', 'J'},
    {U'\u0249', 'j'}, {U'\u024C', 'R'}, {U'\u024D', 'r'}, {U'\u024E', 'Y'}, {U'\u024F', 'y'},
    {U'\u2C63', 'P'}, {U'\u2C65', 'a'},
}};

// Slots 0 to 62 are the 850 bytes, 63 to 130 the Greek table and 131 to 267 the Latin one: 63 + 68
// + 137 = 268.
constexpr std::size_t greek_start = cp850_slot_bytes.size();
constexpr std::size_t latin_start = greek_start + greek_slots.size();
// The fill loops run to the tables' sizes without a bounds check, so an added row must come with a
// larger KEYBOARD_SLOTS.
static_assert(latin_start + latin_slots.size() == KEYBOARD_SLOTS);

// Y with diaeresis is the one letter whose slot holds a byte of its own in 850, not its base.
constexpr char32_t capital_y_diaeresis = U'\u0178';
constexpr int y_diaeresis_byte = 168;

// The first 63 entries are translated from code page 850, so byte 130 becomes U+00E9; lookups are
// by unicode value whatever page is in use.
std::array<char32_t, KEYBOARD_SLOTS> build_slot_chars()
{
    std::array<char32_t, KEYBOARD_SLOTS> chars{};
    for (std::size_t i = 0; i < cp850_slot_bytes.size(); ++i)
        chars[i] = plat::cp::to_unicode(850, cp850_slot_bytes[i]);
    for (std::size_t i = 0; i < greek_slots.size(); ++i)
        chars[greek_start + i] = greek_slots[i].ch;
    for (std::size_t i = 0; i < latin_slots.size(); ++i)
        chars[latin_start + i] = latin_slots[i].ch;
    return chars;
}

void rebuild_alt_shift_letter_chars()
{
    constexpr std::string_view letters_with_characters = "ACDEINOSTUXY";
    // Matched to the letters by position, so both must change together: S is eighth and gives
    // U+00C6.
    constexpr char32_t their_characters[] = {U'\u00C4', U'\u00C7', U'\u00D0', U'\u00CB',
                                              U'\u00CF', U'\u00D1', U'\u00D6', U'\u00C6',
                                              U'\u00DE', U'\u00DC', U'\u00D8', U'\u0178'};
    // A letter's place here is added to KEY_ALT_SHIFT_B, so J, at index 4, gives KEY_ALT_SHIFT_B +
    // 4; the key codes have to run on in this order up to Z at 13.
    constexpr std::string_view letters_with_codes = "BFGHJKLMPQRVWZ";
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        int value = 0;
        // These letters follow the code page: A looks up U+00C4 and gets 142 in 850 but 196 in
        // unicode editing.
        if (const auto at = letters_with_characters.find(letter); at != std::string_view::npos)
            value = keyboard_char(their_characters[at]);
        else if (const auto code = letters_with_codes.find(letter); code != std::string_view::npos)
            value = KEY_ALT_SHIFT_B + static_cast<int>(code);
        alt_shift_letter_chars[static_cast<std::size_t>(letter - 'A')] =
            static_cast<std::uint16_t>(value);
    }
    alt_shift_letter_chars[26] = 0;
}

}  // namespace

// Must stay above slots_initialised, as variables of one file are initialised in the order they
// stand. keyboard_chars has no initialiser and is merely zeroed beforehand, so nothing overwrites
// what the start-up reset puts there. Start-up code in another file has no such order to rely on.
const std::array<char32_t, KEYBOARD_SLOTS> keyboard_slot_chars = build_slot_chars();

namespace {

// After the slot characters, which it reads.
const bool slots_initialised = (reset_keyboard_chars(), true);

}  // namespace

int keyboard_char(char32_t ch, int occurrence)
{
    // The count is lowered only on a match, as the second test is skipped otherwise: with
    // occurrence 1 the first sharp s takes it from 1 to 0 and the second is returned.
    for (std::size_t i = 0; i < keyboard_slot_chars.size(); ++i)
        if (keyboard_slot_chars[i] == ch && occurrence-- == 0)
            return keyboard_chars[i];
    // A 0 can also come from a slot whose value is 0, as the extended Latin ones are before a code
    // page is set.
    return 0;
}

void reset_keyboard_chars()
{
    for (std::size_t i = 0; i < cp850_slot_bytes.size(); ++i)
        keyboard_chars[i] = cp850_slot_bytes[i];
    for (std::size_t i = 0; i < greek_slots.size(); ++i) {
        const GreekSlot& slot = greek_slots[i];
        keyboard_chars[greek_start + i] =
            slot.initial == own ? static_cast<int>(slot.ch) : slot.initial;
    }
    for (std::size_t i = 0; i < latin_slots.size(); ++i)
        keyboard_chars[latin_start + i] = 0;
    rebuild_alt_shift_letter_chars();
}

// The blocks are not alternatives: 437 runs the first two, 850 the first alone, so under 850 the
// Greek slots keep what was last put there. After unicode editing small sigma stays 0x3C3;
// straight after a reset it would be 229.
void set_codepage_tables(int code_page)
{
    if (code_page == 850 || code_page == 437) {
        for (std::size_t i = 0; i < cp850_slot_bytes.size(); ++i)
            keyboard_chars[i] = cp850_slot_bytes[i];
        for (std::size_t i = 0; i < latin_slots.size(); ++i) {
            const LatinSlot& slot = latin_slots[i];
            keyboard_chars[latin_start + i] =
                slot.ch == capital_y_diaeresis ? y_diaeresis_byte : slot.base;
        }
    }
    if (code_page == 437) {
        for (std::size_t i = 0; i < greek_slots.size(); ++i) {
            const GreekSlot& slot = greek_slots[i];
            keyboard_chars[greek_start + i] =
                slot.in_437 == own ? static_cast<int>(slot.ch) : slot.in_437;
        }
    }
    if (code_page == UNICODE_EDITING) {
        for (std::size_t i = 0; i < keyboard_slot_chars.size(); ++i)
            keyboard_chars[i] = static_cast<int>(keyboard_slot_chars[i]);
    }
    rebuild_alt_shift_letter_chars();
}

}  // namespace veldor

/*
 * Maps key presses to codes, characters or actions by searching constant tables, so no call
 * changes any state or depends on an earlier one. The lookups start from a scan code, a
 * virtual-key code or a letter, and modifiers then pick a row, a column or a rule within it. The
 * letter tables are keyed by capitals, the form letter_of_scan returns, so a scan code is turned
 * into a letter before they are searched. An accent takes two steps: one lookup gives a state
 * number for the first key, and a second gives the character for that state and the next letter. A
 * key with no entry yields 0, a null pointer or an action of kind none.
 */
#include "console/key_tables.h"

#include "indexdata/keyboard_chars.h"

#include <algorithm>
#include <array>

namespace veldor::key_tables {

namespace {

// In order: Caps Lock, left and right Shift, Ctrl, Alt, Num Lock and Scroll Lock.
constexpr std::array<int, 7> modifier_scans = {58, 42, 54, 29, 56, 69, 70};

// Letter rows of the keyboard by first scan code.
constexpr std::string_view top_letters = "QWERTYUIOP";     // 16..25
constexpr std::string_view middle_letters = "ASDFGHJKL";   // 30..38
constexpr std::string_view bottom_letters = "ZXCVBNM";     // 44..50

// Characters of one key in both layouts. Values above 127 may turn negative in a plain char, so
// readers have to go through unsigned char before widening to int.
struct CapsRow {
    int vk;
    char us, us_shift, uk, uk_shift;
};

// Values above 127 are code page 850 characters: 156 the pound sign, 170 the not sign.
constexpr CapsRow caps_rows[] = {
    {189, '-', '_', '-', '_'},   {187, '=', '+', '=', '+'},
    {219, '[', '{', '[', '{'},   {221, ']', '}', ']', '}'},
    {222, '\'', '"', '#', '~'},  {186, ';', ':', ';', ':'},
    {192, '`', '~', '\'', '@'},  {188, ',', '<', ',', '<'},
    {190, '.', '>', '.', '>'},   {191, '/', '?', '/', '?'},
    {223, '`', '~', '`', static_cast<char>(170)}, {220, '\\', '|', '\\', '|'},
};
constexpr std::string_view us_shifted_digits = ")!@#$%^&*(";
// Both strings are indexed by the digit itself, so the shifted 0 comes first and the shifted 9
// last. The UK row differs at 2 and 3: index 2 is the double quote and index 3 is \x9c, the 156 of
// the pound sign.
constexpr std::string_view uk_shifted_digits = ")!\"\x9c$%^&*(";

// The state is an index into dead_key_letters, so the numbers here and the order of the strings
// there must change together.
struct DeadKey {
    int scan;
    int state;
    bool without_shift;  // also starts with Ctrl alone
};

// Two keys may lead to one state: = and backslash both give 9, the first only with Shift, the
// second with or without it.
constexpr DeadKey dead_keys[] = {
    {7, 1, true},    // 6
    {51, 2, false},  // comma
    {39, 3, true},   // semicolon
    {40, 4, true},   // apostrophe
    {41, 5, true},   // grave accent
    {47, 6, false},  // V
    {12, 7, false},  // minus
    {24, 8, false},  // O
    {13, 9, false},  // =
    {43, 9, true},   // backslash
    {53, 10, false}, // slash
    {52, 11, false}, // full stop
    {3, 12, false},  // 2
    {33, 13, false}, // F
};

// Letter and result, pair by pair, for each dead-key state.
constexpr std::array<std::u32string_view, 14> dead_key_letters = {
    U"",
    U"A\u00C2C\u0108E\u00CAG\u011CH\u0124I\u00CEJ\u0134O\u00D4S\u015CU\u00DBW\u0174Y\u0176"
    U"a\u00E2c\u0109e\u00EAg\u011Dh\u0125i\u00EEj\u0135o\u00F4s\u015Du\u00FBw\u0175y\u0177",
    U"A\u0104C\u00C7E\u0118G\u0122I\u012EK\u0136L\u013BN\u0145R\u0156S\u015ET\u0162U\u0172"
    U"a\u0105c\u00E7e\u0119g\u0123i\u012Fk\u0137l\u013Cn\u0146r\u0157s\u015Ft\u0163u\u0173",
    U"A\u00C4E\u00CBI\u00CFO\u00D6U\u00DCY\u0178a\u00E4e\u00EBi\u00EFo\u00F6u\u00FCy\u00FF",
    U"A\u00C1C\u0106E\u00C9I\u00CDL\u0139N\u0143O\u00D3R\u0154S\u015AU\u00DAY\u00DDZ\u0179"
    U"a\u00E1c\u0107e\u00E9i\u00EDl\u013An\u0144o\u00F3r\u0155s\u015Bu\u00FAy\u00FDz\u017A",
    U"A\u00C0E\u00C8I\u00CCO\u00D2U\u00D9a\u00E0e\u00E8i\u00ECo\u00F2u\u00F9",
    U"C\u010CD\u010EE\u011AL\u013DN\u0147R\u0158S\u0160U\u016CZ\u017D"
    U"c\u010Dd\u010Fe\u011Bl\u013En\u0148r\u0159s\u0161t\u0165u\u016Dz\u017E",
    U"A\u0100D\u0110E\u0112I\u012AO\u014CU\u016Aa\u0101e\u0113i\u012Bo\u014Du\u016B",
    U"A\u00C5U\u016Ea\u00E5u\u016F",
    U"A\u00C3I\u0128N\u00D1O\u00D5U\u0168a\u00E3i\u0129n\u00F1o\u00F5u\u0169",
    U"A\u023AB\u0243C\u023BD\u0110E\u0246G\u01E4H\u0126I\u0197J\u0248L\u0141O\u00D8P\u2C63"
    U"R\u024CT\u0166Y\u024EZ\u01B5a\u2C65b\u0180c\u023Cd\u0111e\u0247g\u01E5h\u0127j\u0249"
    U"l\u0142o\u00F8r\u024Dt\u0167y\u024Fz\u01B6",
    U"C\u010AE\u0116G\u0120I\u0130L\u013FZ\u017Bc\u010Be\u0117g\u0121i\u0131l\u0140z\u017C",
    U"O\u0150U\u0170o\u0151u\u0171",
    U"A\u0102E\u0114G\u011EI\u012Ca\u0103e\u0115g\u011Fi\u012D",
};

// In these tables the letter is the key's capital, followed by the small and then the capital
// result. Swapping the last two would compile without complaint and reverse the case.
constexpr LetterChar grave_table[] = {
    {'E', U'\u00E8', U'\u00C8'}, {'U', U'\u00F9', U'\u00D9'}, {'I', U'\u00EC', U'\u00CC'},
    {'O', U'\u00F2', U'\u00D2'}, {'A', U'\u00E0', U'\u00C0'},
};
constexpr LetterChar circumflex_table[] = {
    {'W', U'\u0175', U'\u0174'}, {'E', U'\u00EA', U'\u00CA'}, {'Y', U'\u0177', U'\u0176'},
    {'U', U'\u00FB', U'\u00DB'}, {'I', U'\u00EE', U'\u00CE'}, {'O', U'\u00F4', U'\u00D4'},
    {'A', U'\u00E2', U'\u00C2'}, {'C', U'\u0109', U'\u0108'},
};
// B and M read the sharp s and micro sign slots for their small letters; Y (a second sharp s)
// and C (final sigma) give one character whatever the case.
constexpr LetterChar greek_table[] = {
    {'Q', U'\u03BF', U'\u039F'}, {'W', U'\u03C8', U'\u03A8'}, {'E', U'\u03B5', U'\u0395'},
    {'R', U'\u03C1', U'\u03A1'}, {'T', U'\u03C4', U'\u03A4'}, {'U', U'\u03C5', U'\u03A5'},
    {'I', U'\u03B9', U'\u0399'}, {'O', U'\u03C9', U'\u03A9'}, {'P', U'\u03C0', U'\u03A0'},
    {'A', U'\u03B1', U'\u0391'}, {'S', U'\u03C3', U'\u03A3'}, {'D', U'\u03B4', U'\u0394'},
    {'F', U'\u03C6', U'\u03A6'}, {'G', U'\u03B3', U'\u0393'}, {'H', U'\u03C7', U'\u03A7'},
    {'J', U'\u03B7', U'\u0397'}, {'K', U'\u03BA', U'\u039A'}, {'L', U'\u03BB', U'\u039B'},
    {'Z', U'\u03B6', U'\u0396'}, {'X', U'\u03BE', U'\u039E'}, {'V', U'\u03B8', U'\u0398'},
    {'N', U'\u03BD', U'\u039D'}, {'B', U'\u00DF', U'\u0392'}, {'M', U'\u00B5', U'\u039C'},
    {'Y', U'\u00DF', U'\u00DF', 1}, {'C', U'\u03C2', U'\u03C2'},
};
constexpr LetterChar greek_tonos_table[] = {
    {'Q', U'\u03CC', U'\u038C'}, {'E', U'\u03AD', U'\u0388'}, {'U', U'\u03CD', U'\u038E'},
    {'I', U'\u03AF', U'\u038A'}, {'O', U'\u03CE', U'\u038F'}, {'A', U'\u03AC', U'\u0386'},
    {'J', U'\u03AE', U'\u0389'},
};
constexpr LetterChar greek_dialytika_table[] = {
    {'U', U'\u03CB', U'\u03AB'}, {'I', U'\u03CA', U'\u03AA'},
};
constexpr LetterChar acute_table[] = {
    {'E', U'\u00E9', U'\u00C9'}, {'R', U'\u0155', U'\u0154'}, {'Y', U'\u00FD', U'\u00DD'},
    {'U', U'\u00FA', U'\u00DA'}, {'I', U'\u00ED', U'\u00CD'}, {'O', U'\u00F3', U'\u00D3'},
    {'A', U'\u00E1', U'\u00C1'}, {'S', U'\u015B', U'\u015A'}, {'Z', U'\u017A', U'\u0179'},
    {'C', U'\u0107', U'\u0106'}, {'N', U'\u0144', U'\u0143'},
};
// These twelve letters and the fourteen in alt_codes together cover the alphabet without overlap.
// A letter moved into alt_codes must leave this table, because alt_letter_key looks at alt_codes
// first and would hide the row here.
constexpr LetterChar alt_table[] = {
    {'E', U'\u00EB', U'\u00CB'}, {'T', U'\u00FE', U'\u00DE'}, {'Y', U'\u00FF', U'\u0178'},
    {'U', U'\u00FC', U'\u00DC'}, {'I', U'\u00EF', U'\u00CF'}, {'O', U'\u00F6', U'\u00D6'},
    {'A', U'\u00E4', U'\u00C4'}, {'S', U'\u00E6', U'\u00C6'}, {'D', U'\u00F0', U'\u00D0'},
    {'X', U'\u00F8', U'\u00D8'}, {'C', U'\u00E7', U'\u00C7'}, {'N', U'\u00F1', U'\u00D1'},
};

struct LetterCode {
    char letter;
    int code;
};
constexpr LetterCode alt_codes[] = {
    {'Q', 57362}, {'W', 57365}, {'R', 57363}, {'P', 57361}, {'F', 57354}, {'G', 57355},
    {'H', 57356}, {'J', 57357}, {'K', 57358}, {'L', 57359}, {'Z', 57366}, {'V', 57364},
    {'B', 57353}, {'M', 57360},
};
// The position in the string is the offset from the first code, so the order is part of the data:
// B gives 57367, F 57368 and Z, at index 13, 57380. Inserting a letter anywhere but at the end
// would shift the codes of those after it.
constexpr std::string_view alt_shift_code_letters = "BFGHJKLMPQRVWZ";  // 57367 onwards
constexpr int first_alt_shift_code = 57367;

// Function keys F1..F10 have scan codes 59..68, F11 and F12 87 and 88.
int function_key_index(int scan)
{
    if (scan >= 59 && scan <= 68)
        return scan - 59;
    // Closes the gap in the scan codes: 87 becomes 10 and 88 becomes 11, following straight on
    // from F10 at 9.
    if (scan == 87 || scan == 88)
        return scan - 77;
    return -1;
}

// A kind of none in the last two columns means "no special result", and function_key_action then
// falls through to its later tests.
struct FunctionKeyRow {
    FunctionKeyAction plain;
    FunctionKeyAction ctrl;       // none: as plain
    FunctionKeyAction alt_ctrl;   // none: as the other modifiers say
};

using K = FunctionKeyAction::Kind;
constexpr FunctionKeyAction code(int value) { return {K::code, value}; }
constexpr FunctionKeyAction none{};

// Row 0 is F1 and row 11 is F12, as function_key_index numbers them. The rows must stay in that
// order, as nothing in them names the key.
constexpr std::array<FunctionKeyRow, 12> function_keys = {{
    {code(17), {K::record_macro, 0}, code(64998)},
    {code(3), {K::repeat_macro, 0}, none},
    {code(26), code(64998), code(57401)},
    {code(2), none, none},
    {code(6), none, none},
    {code(20), none, code(57408)},
    {code(126), none, none},
    {code(126), none, none},
    {code(14), none, none},
    {code(95), none, code(64998)},
    {code(64994), none, none},
    {code(64995), none, none},
}};

// One modifier test and the code it gives. The test asks only that its own modifiers are down and
// ignores others, so alt also matches Alt+Shift.
struct CursorRule {
    enum Mod { alt_shift, alt, ctrl, shift };
    Mod mod;
    int code;
};
struct CursorKey {
    int scan;
    int plain;
    std::array<CursorRule, 4> rules;  // in precedence order
    // Needed because unused entries of rules are zero-filled, and zero reads as an alt_shift rule
    // with code 0. Without the count, Alt+Shift+Home would match such an entry and return 0
    // instead of the plain code.
    int rule_count;
};

// The first matching rule wins, so alt_shift must stand before alt and shift. The order also
// settles mixed presses: Alt+Ctrl+Up gives the alt code 64993, while Alt+Ctrl+End gives the ctrl
// code 64989.
constexpr CursorKey cursor_keys[] = {
    {72, 5, {{{CursorRule::alt_shift, 57349}, {CursorRule::alt, 64993}, {CursorRule::ctrl, 26}, {CursorRule::shift, 64999}}}, 4},
    {80, 24, {{{CursorRule::alt_shift, 57350}, {CursorRule::alt, 64992}, {CursorRule::ctrl, 64996}, {CursorRule::shift, 65000}}}, 4},
    {75, 19, {{{CursorRule::alt_shift, 57351}, {CursorRule::alt, 64990}, {CursorRule::ctrl, 12}}}, 3},
    {77, 4, {{{CursorRule::alt_shift, 57352}, {CursorRule::alt, 64991}, {CursorRule::ctrl, 18}}}, 3},
    {71, 64981, {{{CursorRule::ctrl, 64997}}}, 1},
    {79, 64982, {{{CursorRule::ctrl, 64989}, {CursorRule::alt, 64984}, {CursorRule::shift, 57398}}}, 3},
    {73, 64979, {{{CursorRule::ctrl, 64997}, {CursorRule::shift, 57400}}}, 2},
    {81, 64996, {{{CursorRule::ctrl, 64989}, {CursorRule::shift, 57399}}}, 2},
    {82, 22, {{{CursorRule::ctrl, 64983}, {CursorRule::alt, 57345}}}, 2},
};

bool rule_applies(CursorRule::Mod mod, const Mods& m)
{
    switch (mod) {
    case CursorRule::alt_shift: return m.alt && m.shift;
    case CursorRule::alt: return m.alt;
    case CursorRule::ctrl: return m.ctrl;
    case CursorRule::shift: return m.shift;
    }
    return false;
}

// Indexed by scan code minus 4, which puts 0 last. The values do not run on evenly (65004 is
// followed by 65007), so they cannot be computed from the digit.
constexpr std::array<int, 8> alt_digit_codes = {65001, 65002, 65003, 65004,
                                                 65007, 65534, 65535, 57344};  // 3..9, 0

}  // namespace

bool is_modifier_scan(int scan)
{
    return std::find(modifier_scans.begin(), modifier_scans.end(), scan) != modifier_scans.end();
}

// Each row is a run of consecutive scan codes, so the offset from its first code is the index: 18
// gives top_letters[2], which is E. Codes between the rows, such as 26 to 29, fall through to 0.
char letter_of_scan(int scan)
{
    if (scan >= 16 && scan < 16 + static_cast<int>(top_letters.size()))
        return top_letters[static_cast<std::size_t>(scan - 16)];
    if (scan >= 30 && scan < 30 + static_cast<int>(middle_letters.size()))
        return middle_letters[static_cast<std::size_t>(scan - 30)];
    if (scan >= 44 && scan < 44 + static_cast<int>(bottom_letters.size()))
        return bottom_letters[static_cast<std::size_t>(scan - 44)];
    return 0;
}

// Virtual-key codes of the digit keys equal the ASCII digits, so an unshifted digit is returned as
// it came. Shift with 3, code 51, reads index 3 of the row: 35 for US, 156 for UK.
int caps_lock_character(int vk, bool uk, bool shift)
{
    if (vk >= '0' && vk <= '9') {
        if (!shift)
            return vk;
        const std::string_view row = uk ? uk_shifted_digits : us_shifted_digits;
        return static_cast<unsigned char>(row[static_cast<std::size_t>(vk - '0')]);
    }
    for (const CapsRow& r : caps_rows) {
        if (r.vk == vk) {
            const char c = uk ? (shift ? r.uk_shift : r.uk) : (shift ? r.us_shift : r.us);
            // Without this cast the not sign, 170, would come out as -86 where char is signed.
            return static_cast<unsigned char>(c);
        }
    }
    return 0;
}

// Shift satisfies any row, but without it only rows marked without_shift match: scan code 51 gives
// 2 with Shift and 0 without, while 39 gives 3 either way.
int dead_key_state_for(int scan, bool shift)
{
    for (const DeadKey& d : dead_keys)
        if (d.scan == scan && (shift || d.without_shift))
            return d.state;
    return 0;
}

// The case of c matters, since capitals and small letters have their own pairs. State 8 with 'U'
// passes over the pair for A and returns U+016E. State 0 and numbers past the last string give 0
// before the array is touched.
char32_t dead_key_result(int state, int c)
{
    if (state < 1 || state >= static_cast<int>(dead_key_letters.size()))
        return 0;
    const std::u32string_view pairs = dead_key_letters[static_cast<std::size_t>(state)];
    // Stepping by two compares c with letters only, not with results, and the bound keeps pairs[i
    // + 1] inside the string.
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
        if (static_cast<int>(pairs[i]) == c)
            return pairs[i + 1];
    return 0;
}

// The spans refer to constants that live as long as the program, so callers may keep them, and the
// row pointers find_letter takes from them.
std::span<const LetterChar> grave_letters() { return grave_table; }
std::span<const LetterChar> circumflex_letters() { return circumflex_table; }
std::span<const LetterChar> greek_letters() { return greek_table; }
std::span<const LetterChar> greek_tonos_letters() { return greek_tonos_table; }
std::span<const LetterChar> greek_dialytika_letters() { return greek_dialytika_table; }
std::span<const LetterChar> acute_letters() { return acute_table; }
std::span<const LetterChar> alt_letters() { return alt_table; }

// Compares exactly, so a small letter finds nothing in these tables. The pointer refers into the
// caller's table and lasts no longer than it does.
const LetterChar* find_letter(std::span<const LetterChar> table, char letter)
{
    for (const LetterChar& row : table)
        if (row.letter == letter)
            return &row;
    return nullptr;
}

// Q has a code of its own and gives 57362. E has none, so its small character, U+00EB, goes
// through keyboard_char.
int alt_letter_key(char letter)
{
    if (const int code = alt_letter_code(letter))
        return code;
    if (const LetterChar* row = find_letter(alt_table, letter))
        return keyboard_char(row->small);
    return 0;
}

int alt_letter_code(char letter)
{
    for (const LetterCode& row : alt_codes)
        if (row.letter == letter)
            return row.code;
    return 0;
}

// The 0 that letter_of_scan gives for a key without a letter is passed on as 0.
int alt_shift_letter_code(char letter)
{
    const auto at = alt_shift_code_letters.find(letter);
    return at == std::string_view::npos || letter == 0
               ? 0
               : first_alt_shift_code + static_cast<int>(at);
}

// The order of the tests sets the precedence. Macro slots come in blocks of twelve: Alt from 0,
// Shift from 12, Alt+Shift from 24 and Ctrl+Shift from 36, so Shift+F3 is slot 14.
FunctionKeyAction function_key_action(int scan, const Mods& m, bool swap)
{
    int index = function_key_index(scan);
    if (index < 0)
        return none;
    const FunctionKeyRow& row = function_keys[static_cast<std::size_t>(index)];
    // Must come before the slot tests, or Alt+Ctrl+F1 would be taken as Alt+F1. Where the row has
    // no such entry the press does go on to them: Alt+Ctrl+F2 ends as slot 1.
    if (m.alt && m.ctrl && row.alt_ctrl.kind != K::none)
        return row.alt_ctrl;
    if (m.alt && m.shift)
        return {K::slot, 24 + index};
    if (m.ctrl && m.shift)
        return {K::slot, 36 + index};
    if (m.alt)
        return {K::slot, index};
    if (m.shift)
        return {K::slot, 12 + index};
    // F9 and F11 change places when the function keys are swapped.
    if (swap && (index == 8 || index == 10))
        index = index == 8 ? 10 : 8;
    // Read again because the index may have been exchanged. With swap on, F9 reads row 10 and
    // gives 64994. Macro slots and Alt+Ctrl results were settled above, so they keep to the key
    // actually pressed.
    const FunctionKeyRow& plain_row = function_keys[static_cast<std::size_t>(index)];
    if (m.ctrl && plain_row.ctrl.kind != K::none)
        return plain_row.ctrl;
    return plain_row.plain;
}

// A modifier without a rule for the key is ignored, so Shift+Left gives the plain 19.
int cursor_key_code(int scan, const Mods& m)
{
    for (const CursorKey& key : cursor_keys) {
        if (key.scan != scan)
            continue;
        for (int i = 0; i < key.rule_count; ++i)
            if (rule_applies(key.rules[static_cast<std::size_t>(i)].mod, m))
                return key.rules[static_cast<std::size_t>(i)].code;
        return key.plain;
    }
    return 0;
}

int alt_digit_code(int scan)
{
    // 3..9 are scan codes 4..10, 0 is 11.
    if (scan >= 4 && scan <= 11)
        return alt_digit_codes[static_cast<std::size_t>(scan - 4)];
    return 0;
}

}  // namespace veldor::key_tables

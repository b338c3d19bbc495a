/*
 * Turns replacement codes and plain bytes into output for either a file or the printer of the
 * output state. A code index is first resolved to its row in the shared table, then the row's
 * printer bytes are looked up in a fixed list of names, and the rule found decides between a font
 * change, a run in another character set and raw bytes. Raw bytes and character-set runs end in
 * write_bytes, while font changes go straight to the printer and the underline flag.
 */
#include "codes/printer_codes.h"

#include "state/output_state.h"
#include "codes/replacement_codes.h"

#include "platform/print_charsets.h"

#include <array>

namespace veldor {

namespace {

enum class Comparison {
    leading_part,  // the printer bytes are the name's first bytes
    begins_with,   // the printer bytes begin with the name
};

struct NameRule {
    std::string_view name;
    Comparison comparison;
    PrinterCodeName code;
    int charset;  // for the character-set names
};

// The order decides ties, because find_rule stops at the first match. The bytes "NT_" are a
// leading part of eight names and give underline_on, and "NT_Underline_O" fits both On and Off but
// gives On.
constexpr std::array<NameRule, 16> name_rules = {{
    {"NT_Underline_On", Comparison::leading_part, PrinterCodeName::underline_on, 0},
    {"NT_Underline_Off", Comparison::leading_part, PrinterCodeName::underline_off, 0},
    {"NT_Italic_On", Comparison::leading_part, PrinterCodeName::italic_on, 0},
    {"NT_Italic_Off", Comparison::leading_part, PrinterCodeName::italic_off, 0},
    {"ANSI_CHARSET", Comparison::begins_with, PrinterCodeName::ansi_charset,
     plat::print::ANSI_CHARSET},
    {"GREEK_CHARSET", Comparison::begins_with, PrinterCodeName::greek_charset,
     plat::print::GREEK_CHARSET},
    {"EASTEUROPE_CHARSET", Comparison::begins_with, PrinterCodeName::easteurope_charset,
     plat::print::EASTEUROPE_CHARSET},
    {"RUSSIAN_CHARSET", Comparison::begins_with, PrinterCodeName::russian_charset,
     plat::print::RUSSIAN_CHARSET},
    {"BALTIC_CHARSET", Comparison::begins_with, PrinterCodeName::baltic_charset,
     plat::print::BALTIC_CHARSET},
    {"TURKISH_CHARSET", Comparison::begins_with, PrinterCodeName::turkish_charset,
     plat::print::TURKISH_CHARSET},
    {"HEBREW_CHARSET", Comparison::begins_with, PrinterCodeName::hebrew_charset,
     plat::print::HEBREW_CHARSET},
    {"OEM_CHARSET", Comparison::begins_with, PrinterCodeName::oem_charset,
     plat::print::OEM_CHARSET},
    {"NT_Superscript_On", Comparison::leading_part, PrinterCodeName::superscript_on, 0},
    {"NT_Superscript_Off", Comparison::leading_part, PrinterCodeName::superscript_off, 0},
    {"NT_Subscript_On", Comparison::leading_part, PrinterCodeName::subscript_on, 0},
    {"NT_Subscript_Off", Comparison::leading_part, PrinterCodeName::subscript_off, 0},
}};

// The two comparisons run in opposite directions. "NT_Sub" matches the longer name
// NT_Subscript_On, whereas "GREEK_CHARSE" fails because a character set must be spelled out before
// any text follows it.
bool matches(const NameRule& rule, std::string_view bytes)
{
    if (rule.comparison == Comparison::leading_part)
        return bytes.size() <= rule.name.size() && rule.name.starts_with(bytes);
    return bytes.starts_with(rule.name);
}

const NameRule* find_rule(std::string_view bytes)
{
    // Nothing to compare: an empty code would otherwise be a leading part of every name.
    if (bytes.empty())
        return nullptr;
    for (const NameRule& rule : name_rules)
        if (matches(rule, bytes))
            return &rule;
    return nullptr;
}

// Checks the index against the array's full size, not against the number of rows in use, so -1 and
// 10000 give nullptr while an index behind the last code gives whatever that row holds.
const ReplacementCode* code_row(int index)
{
    if (index < 0 || index >= REPLACEMENT_CODE_ROWS)
        return nullptr;
    return &replacement_codes[static_cast<std::size_t>(index)];
}

// Prints `bytes` in `charset`, then returns to the printer definition's set.
void print_in_charset(int charset, std::string_view bytes, plat::fs::Stream* stream)
{
    // Without a printer there is no set to switch, but the bytes are still written, which matters
    // when the output is a file.
    NTPrinter* printer = output_state.printer.get();
    if (printer)
        ntprinter_set_charset(*printer, charset);
    write_bytes(bytes, stream);
    if (printer)
        ntprinter_set_charset(*printer, printer_charset);
}

// The underline the line writer keeps switching on for the characters that follow.
void note_underline(PrinterCodeName code)
{
    if (code == PrinterCodeName::underline_on)
        output_state.underline_on = 1;
    else if (code == PrinterCodeName::underline_off)
        output_state.underline_on = 0;
}

void apply_font_change(PrinterCodeName code)
{
    // Comes before the printer check so that the output state follows the underline even when no
    // printer exists.
    note_underline(code);
    NTPrinter* printer = output_state.printer.get();
    if (!printer)
        return;
    switch (code) {
    case PrinterCodeName::underline_on: ntprinter_set_underline(*printer, 1); break;
    case PrinterCodeName::underline_off: ntprinter_set_underline(*printer, 0); break;
    case PrinterCodeName::italic_on: ntprinter_set_italic(*printer, 1); break;
    case PrinterCodeName::italic_off: ntprinter_set_italic(*printer, 0); break;
    case PrinterCodeName::superscript_on: ntprinter_begin_large(*printer); break;
    case PrinterCodeName::superscript_off: ntprinter_end_large(*printer); break;
    case PrinterCodeName::subscript_on: ntprinter_begin_large_type(*printer); break;
    case PrinterCodeName::subscript_off: ntprinter_end_large_type(*printer); break;
    // Character-set names never get here from send_printer_code, which hands them to
    // print_in_charset.
    default: break;
    }
}

}  // namespace

void output_char(int c, plat::fs::Stream* stream)
{
    if (stream) {
        stream->put(static_cast<char>(c));
        return;
    }
    // The cast keeps bytes above 127 positive: 0xFF arrives as 255, not as -1 where char is
    // signed.
    if (output_state.printer)
        ntprinter_print_char(*output_state.printer, static_cast<unsigned char>(c));
}

void write_bytes(std::string_view bytes, plat::fs::Stream* stream)
{
    if (stream) {
        stream->write(bytes);
        return;
    }
    // The printer takes one character at a time, and the length of the view rather than a NUL ends
    // the loop.
    for (const char c : bytes)
        output_char(static_cast<unsigned char>(c), stream);
}

void write_wp_codes(int index, plat::fs::Stream* stream)
{
    if (const ReplacementCode* row = code_row(index))
        write_bytes(wp_codes_of(*row), stream);
}

PrinterCodeName match_printer_code(std::string_view printer_bytes)
{
    const NameRule* rule = find_rule(printer_bytes);
    return rule ? rule->code : PrinterCodeName::none;
}

void send_printer_code(int index, plat::fs::Stream* stream)
{
    const ReplacementCode* row = code_row(index);
    if (!row)
        return;
    const std::string_view bytes = printer_codes_of(*row);
    // An empty code finds no rule and falls to write_bytes with nothing to write. For
    // "GREEK_CHARSETabg" the rule's name is 13 bytes long, so substr(13) leaves "abg" to be
    // printed in the Greek set.
    const NameRule* rule = find_rule(bytes);
    if (!rule)
        write_bytes(bytes, stream);
    else if (rule->comparison == Comparison::begins_with)
        print_in_charset(rule->charset, bytes.substr(rule->name.size()), stream);
    else
        apply_font_change(rule->code);
}

void note_printer_code(int index)
{
    const ReplacementCode* row = code_row(index);
    if (!row)
        return;
    // Goes through the same lookup as send_printer_code, so both agree on abbreviated names. Names
    // other than the two underline ones leave the flag alone.
    if (const NameRule* rule = find_rule(printer_codes_of(*row)))
        note_underline(rule->code);
}

void wp_underline_code(int off, plat::fs::Stream* stream)
{
    // Looked up on each call, so a change of wp_type, or of the fixed rows for the user-defined
    // type, takes effect at once.
    const WpPairCodes codes = wp_pair_codes(wp_type);
    write_bytes(off ? codes.caret_off : codes.caret_on, stream);
}

void wp_bold_code(int off, plat::fs::Stream* stream)
{
    const WpPairCodes codes = wp_pair_codes(wp_type);
    write_bytes(off ? codes.backslash_off : codes.backslash_on, stream);
}

}  // namespace veldor

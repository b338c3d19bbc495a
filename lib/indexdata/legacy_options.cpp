#include "indexdata/legacy_options.h"

#include "console/keyboard_macros.h"
#include "console/message_printer.h"
#include "indexdata/colours.h"
#include "indexdata/file_primitives.h"
#include "indexdata/handover_file.h"
#include "indexdata/option_def.h"
#include "indexdata/program_options.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

namespace veldor {

namespace {

using plat::fs::File;

constexpr std::int64_t i16min = std::numeric_limits<std::int16_t>::min();
constexpr std::int64_t i16max = std::numeric_limits<std::int16_t>::max();

// How a field is stored: a number of 16 or 32 bits, a counted string, the 17 legacy bytes, or a
// 16-bit number that is read only to keep the following fields in line.
enum class Form : std::uint8_t { i16, i32, text, legacy_bytes, ignored };

struct Field {
    Form form = Form::ignored;
    // The setting and the range a number must keep to be taken.
    OptionDef row;
    bool all_values_only = false;
};

Field option(const char* key, Form form = Form::i16)
{
    const OptionTable table = mega_options();
    const int index = find_option(key, table);
    if (index < 0)
        throw std::logic_error("no program option row for a legacy field");
    return {form, table[static_cast<std::size_t>(index)]};
}
Field all_values_option(const char* key)
{
    Field field = option(key);
    field.all_values_only = true;
    return field;
}
// Any 16-bit value is an attribute.
Field colour(int role)
{
    return {Form::i16, {"", 0, "", OPTION_SHORT, &colour_role(role), i16min, i16max}};
}
Field word(std::int16_t* variable)
{
    return {Form::i16, {"", 0, "", OPTION_SHORT, variable, i16min, i16max}};
}
Field pitch(std::int16_t* variable)
{
    return {Form::i16,
            {"", 0, "", OPTION_SHORT, variable, LEGACY_PITCH_MIN, LEGACY_PITCH_MAX}};
}
Field ignored() { return {}; }
Field legacy_bytes() { return {Form::legacy_bytes, {}}; }

// Version 7 fields 3 to 56, in file order: version7_fields()[n - 3] is field n.
constexpr int FIRST_NUMBERED = 3;
const std::vector<Field>& version7_fields()
{
    static const std::vector<Field> fields = {
        option("INSERT_FLAG"),
        word(&legacy_option_word_2),
        option("FLIP_CAP"),
        option("QUERY_DELETE"),
        ignored(),  // a word nothing reads
        ignored(),  // the old roman-number switch
        option("TRACKING"),
        colour(0), colour(1), colour(2), colour(3), colour(4), colour(5), colour(6), colour(7),
        colour(9),   // question
        colour(8),   // error
        colour(10), colour(11), colour(12), colour(13),
        colour(17),  // option setting
        ignored(),   // screen width
        ignored(),   // screen height
        colour(14),  // entry caret
        option("BEEP_ON"),
        all_values_option("PAGE_INCREMENT"),
        all_values_option("INSTAMERGE"),
        colour(18),  // yank
        colour(19),  // emphasis
        word(&legacy_option_word),
        option("INTELIFLIP"),
        colour(20),  // found text
        all_values_option("FORMATTED_LIST"),
        colour(15),  // heading comma
        colour(16),  // page separator
        option("SAVE_INTERVAL", Form::i32),
        legacy_bytes(),
        option("KEEP_SCROLL_BUFFER"),
        pitch(&list_printer_lines_per_inch),
        pitch(&list_printer_chars_per_inch),
        option("CHECK_PAGE_RANGES"),
        colour(21),  // pop-up
        colour(22),  // menu hot letter
        colour(23),  // menu selected
        option("CUMULATIVE_BACKUP"),
        option("CAPS_LOCK_CORRECTION"),
        option("COUNTRY_CODE"),
        option("GROUP_NUMBERS"),
        colour(23),  // menu selected again
        colour(26),  // autocomplete pick
        colour(25),  // autocomplete list
        option("BACKUP_ON_EXIT"),
        option("NUMBER_OF_CUMULATIVE_BACKUPS"),
    };
    return fields;
}

// Version 8 fields 3 to 42, in file order.
const std::vector<Field>& version8_fields()
{
    static const std::vector<Field> fields = [] {
        const std::vector<Field>& v7 = version7_fields();
        // Fields 3 to 9 are those of version 7.
        std::vector<Field> f(v7.begin(), v7.begin() + (9 - FIRST_NUMBERED + 1));
        const std::vector<Field> rest = {
            option("BEEP_ON"),
            all_values_option("PAGE_INCREMENT"),
            all_values_option("INSTAMERGE"),
            word(&legacy_option_word),
            option("INTELIFLIP"),
            colour(20),  // found text
            all_values_option("FORMATTED_LIST"),
            option("SAVE_INTERVAL", Form::i32),
            legacy_bytes(),
            option("KEEP_SCROLL_BUFFER"),
            pitch(&list_printer_lines_per_inch),
            pitch(&list_printer_chars_per_inch),
            option("CHECK_PAGE_RANGES"),
            option("CUMULATIVE_BACKUP"),
            option("CAPS_LOCK_CORRECTION"),
            option("COUNTRY_CODE"),
            option("GROUP_NUMBERS"),
            option("BACKUP_ON_EXIT"),
            option("NUMBER_OF_CUMULATIVE_BACKUPS"),
            option("CHANGE_IDENTICAL_HEADINGS"),
            option("HELP_BROWSER", Form::text),
            option("FLAG_TEXT", Form::text),
            option("FUNCTION_KEY_SWAP"),
            option("BLOCK_DELETE"),
            option("REPLACE_PRCS"),
            option("BLOCK_DELETE_WARNING_THRESHOLD"),  // 16 bits, widened
            option("CHANGED_HEADINGS_TO_SCROLL_BUFFER", Form::i32),  // its low 16 bits kept
            option("IGNORE_NUM_LOCK"),
            option("TRANSLATE_TO_ANSI_FOR_CLIPBOARD"),
            ignored(),  // the old end-key switch
            option("IGNORE_DIACRITICS"),
            option("WARN_FOR_GREEK_CHARS"),
            option("WARN_FOR_NUMLOCK"),
        };
        f.insert(f.end(), rest.begin(), rest.end());
        return f;
    }();
    return fields;
}

std::optional<std::int64_t> read_number(File& file, Form form)
{
    if (form == Form::i32) {
        if (const auto value = read_i32(file))
            return *value;
        return std::nullopt;
    }
    if (const auto value = read_i16(file))
        return *value;
    return std::nullopt;
}

// A text as a fixed buffer would hold it: cut to the setting's size and ended at a NUL.
void read_text(File& file, const OptionDef& row)
{
    std::string text;
    if (!read_counted_string_to(file, text, static_cast<std::size_t>(row.type)))
        return;
    if (auto* const* target = std::get_if<std::string*>(&row.target))
        **target = std::move(text);
}

void read_field(File& file, const Field& field, bool all_values)
{
    switch (field.form) {
    case Form::text:
        read_text(file, field.row);
        return;
    case Form::legacy_bytes: {
        std::array<std::uint8_t, 17> bytes{};
        if (file.read(bytes.data(), bytes.size()) == static_cast<long>(bytes.size()))
            legacy_option_bytes = bytes;
        return;
    }
    case Form::ignored:
        read_i16(file);
        return;
    case Form::i16:
    case Form::i32:
        break;
    }
    const auto value = read_number(file, field.form);
    if (!value || (field.all_values_only && !all_values))
        return;
    std::int64_t number = *value;
    // A 16-bit setting keeps the low 16 bits of a wider field.
    if (field.row.type == OPTION_SHORT)
        number = static_cast<std::int16_t>(number);
    if (number >= field.row.minimum && number <= field.row.maximum)
        set_option_number(field.row, number);
}

// Version 7 fields `first` to `last`.
void read_version7_fields(File& file, int first, int last, bool all_values)
{
    const std::vector<Field>& fields = version7_fields();
    for (int n = first; n <= last; ++n)
        read_field(file, fields[static_cast<std::size_t>(n - FIRST_NUMBERED)], all_values);
}

void read_description(File& file) { read_text(file, option("MEGA_DESCRIPTION").row); }

// Macros of 8-bit key codes, widened into the first `count` slots.
void read_macros(File& file, int count, bool all_values)
{
    for (int slot = 0; slot < count; ++slot) {
        std::string keys;
        if (read_counted_string(file, keys, ENTRY_BUFFER_SIZE) < 0 || !all_values)
            continue;
        MacroSlot& macro = macro_table[static_cast<std::size_t>(slot)];
        const std::size_t kept = std::min(keys.size(), macro.size() - 1);
        for (std::size_t i = 0; i < kept; ++i)
            macro[i] = static_cast<unsigned char>(keys[i]);
        macro[kept] = 0;
    }
}

// The forms before version 7's last: macros in the middle, and fewer colours at the end.
void read_older_form(File& file, const std::string& header, bool all_values)
{
    int macros = MACRO_SLOTS;
    const bool headerless =
        header != "7.00 option definition" && header != "5.00 option definition";
    if (header == "5.00 option definition")
        macros = 10;
    if (headerless)
        file.seek(0, plat::fs::Origin::begin);
    else
        read_description(file);
    read_version7_fields(file, 3, 28, all_values);
    if (headerless)
        read_description(file);
    read_version7_fields(file, 29, 34, all_values);
    read_macros(file, macros, all_values);
    read_version7_fields(file, 35, 47, all_values);
    read_version7_fields(file, 52, 54, all_values);
}

}  // namespace

int load_version7_options(File& file, int all_values)
{
    std::string header;
    read_counted_string(file, header, ENTRY_BUFFER_SIZE);
    if (header == MEGA_DEF) {
        read_description(file);
        read_version7_fields(file, 3, 56, all_values != 0);
    } else {
        read_older_form(file, header, all_values != 0);
    }
    return file.close() ? 0 : -1;
}

int load_version8_options(File& file, int all_values)
{
    std::string header;
    read_counted_string(file, header, ENTRY_BUFFER_SIZE);
    read_description(file);
    for (const Field& field : version8_fields())
        read_field(file, field, all_values != 0);
    return file.close() ? 0 : -1;
}

int load_version7_file(File& file) { return load_version7_options(file, 1); }
int load_version8_file(File& file) { return load_version8_options(file, 1); }

}  // namespace veldor

/*
 * Loads and saves the settings of a merge, which are globals written in place. The table
 * merge_rows ties each mnemonic to its setting, default and range; the text form is read and
 * written by handing that table to the option file functions. The binary form is read here field
 * by field in the order of mrg_fields, each field finding its row in merge_rows by mnemonic, so
 * that both forms share the same targets and the binary numbers are held to the same ranges. Both
 * loads end by bringing the case table in line with the code page.
 */
#include "sortmerge/merge_definition.h"

#include "console/screen.h"
#include "indexdata/case_tables.h"
#include "indexdata/file_primitives.h"
#include "indexdata/option_text_file.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/sort_settings.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace veldor {

namespace {

// The full 64-bit range lets the amounts BY and VOLBY be negative, to renumber downwards.
constexpr std::int64_t i64min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t i64max = std::numeric_limits<std::int64_t>::max();
// The type of a text row is also its size: read_text_field keeps at most one character less, 79 or
// 254.
constexpr std::int32_t TEXT_80 = 80;
constexpr std::int32_t TEXT_255 = 255;
// The longest counted string the binary reader takes before cutting it to its setting.
constexpr int MRG_STRING_LIMIT = 3005;

// The mnemonic is also the key by which the binary reader finds a row, so one renamed here must be
// renamed in mrg_fields too. The array's size has to follow the number of rows: too large a size
// would compile and leave empty rows at the end.
const std::array<OptionDef, 43> merge_rows = {{
    {"MERGE_DEF", 0, "Definition of version number for merge", TEXT_255, &MERGE_DEF},
    {"MERGE_DESCRIPTION", 0, "description of merge settings", TEXT_255, &MERGE_DESCRIPTION},
    {"SEE_TEXT", 0, "Text used for see also references", TEXT_80, &SEE_TEXT},
    {"SEE_TYPE", 0, "defines the cross ref. format", OPTION_SHORT, &SEE_TYPE, 0, 2},
    {"BEFORE_SEE_ALSO", 0, "text inserted before see also ref", TEXT_80, &BEFORE_SEE_ALSO},
    {"SEE_SEPARATOR", 0, "text between multiple cross refs", TEXT_80, &SEE_SEPARATOR},
    {"ROMAN_POS", 1, "position of roman numerals vs arabic", OPTION_SHORT, &ROMAN_POS, 0, 3},
    {"FIRST", 65, "First letter to be merged", OPTION_SHORT, &FIRST, 65, 93},
    {"LAST", 90, "Last letter to be merged", OPTION_SHORT, &LAST, 65, 93},
    {"PRINT_MESSAGE", 0, "If non-zero print messages about merge ", OPTION_SHORT, &PRINT_MESSAGE,
     0, 1},
    {"NEW_FILE", 1, "If non-zero merge to a new file", OPTION_SHORT, &NEW_FILE, 0, 1},
    {"COMPRESS", 0, "If non-zero compress 1,2,3 to 1-3", OPTION_SHORT, &COMPRESS, 0, 1},
    {"SQUASH", 1, "If non zero squash page runs", OPTION_SHORT, &SQUASH, 0, 1},
    {"RENUM", 0, "If non-zero renumber page references", OPTION_SHORT, &RENUM, 0, 3},
    {"FROM", 0, "First page number to renumber", OPTION_INT64, &FROM, 0, i64max},
    {"TO", 0, "Last page number to renumber", OPTION_INT64, &TO, 0, i64max},
    {"BY", 0, "Amount by which to renumber pages", OPTION_INT64, &BY, i64min, i64max},
    {"SQUASH_TYPE", 3, "Type of squash for page numbers", OPTION_SHORT, &SQUASH_TYPE, 0, 6},
    {"PRESERVE_VOLUME", 0, "If non-zero vol num preserved in page run", OPTION_SHORT,
     &PRESERVE_VOLUME, 0, 1},
    {"CONSUME", 0, "If non-zero consume internal page refs", OPTION_SHORT, &CONSUME, 0, 1},
    {"ANNOTATE", 3, "Position of annotated page refernces", OPTION_SHORT, &ANNOTATE, 0, 3},
    {"RESPECT_CASE", 0, "If non-zero merge respects case", OPTION_SHORT, &RESPECT_CASE, 0, 1},
    {"RE_MERGE", 0, "If non-zero used to change style of see alsos", OPTION_SHORT, &RE_MERGE, 0,
     1},
    {"MERGE_UNSORTED", 0, "If non-zero unsorted batches are merged", OPTION_SHORT,
     &MERGE_UNSORTED, 0, 1},
    {"BOLD_POS", 3, "Position of bold page refs", OPTION_SHORT, &BOLD_POS, 0, 3},
    {"UNL_POS", 3, "Position of italic/underlined page refs", OPTION_SHORT, &UNL_POS, 0, 3},
    {"SORT_WIGGLE", 1, "If non-zero merge accounts for curly brackets", OPTION_SHORT,
     &SORT_WIGGLE, 0, 1},
    {"SEE", 0, "Text for see references", TEXT_80, &SEE},
    {"CROSS_REFERENCE", 0, "sets if and how to check cross references", OPTION_SHORT,
     &CROSS_REFERENCE, 0, 2},
    {"TAG_XREF", 0, "If non-zero tags missing cross references", OPTION_SHORT, &TAG_XREF, 0, 2},
    {"XREF_TAG", 0, "Text for tagging bad cross references", TEXT_80, &XREF_TAG},
    {"INSERT_VOLUME_NUMBER", 0, "Sets for insert, remove or not change", OPTION_SHORT,
     &INSERT_VOLUME_NUMBER, 0, 3},
    {"NEW_VOLUME_TEXT", 0, "Text for new volume to insert", TEXT_80, &NEW_VOLUME_TEXT, 0, 1},
    {"ACCOUNT_FOR_MINUS", 0, "If non-zero sort -nn as negative page number", OPTION_SHORT,
     &ACCOUNT_FOR_MINUS, 0, 1},
    {"TAG_BAD_PAGE_RANGES", 0, "If non-zero tag bad page ranges", OPTION_SHORT,
     &TAG_BAD_PAGE_RANGES, 0, 1},
    {"TAG_PAGES_OUT_OF_RANGE", 0, "If non-zero tag pages out of range", OPTION_SHORT,
     &TAG_PAGES_OUT_OF_RANGE, 0, 1},
    {"VOLUME_TO_RENUMBER", 0, "Sets volume within which to renumber pages", OPTION_INT64,
     &VOLUME_TO_RENUMBER, 0, i64max},
    {"CAPS_CODE_PAGE", 850, "Sets the code page - will be obsolete w v9", OPTION_SHORT,
     &CAPS_CODE_PAGE, 437, 850},
    {"CAPS_TABLE", 0, "Saves the tranlsation table for capitals", OPTION_HEX_ARRAY,
     caps_table.data(), 0, 256},
    {"VOL_RENUM", 0, "If non-zero renumber volume numbers", OPTION_SHORT, &VOL_RENUM, 0, 3},
    {"VOL_FROM", 0, "First volume number to renumber", OPTION_INT64, &VOL_FROM, 0, i64max},
    {"VOL_TO", 0, "Last volume number to renumber", OPTION_INT64, &VOL_TO, 0, i64max},
    {"VOLBY", 0, "Amount by which to renumber volumes numbers", OPTION_INT64, &VOLBY, i64min,
     i64max},
}};

// The fields of a binary definition after its version text, description and see-also text.
// page_number: 32-bit in version 5, 64-bit later; number64: 64-bit in every version.
enum class Field { text, number16, page_number, number64, description, caps_table };
// The mnemonic must be one of merge_rows, and the kind must suit that row: a text field needs a
// row whose target is a string.
struct MrgField {
    Field kind;
    const char* mnemonic;
};

// The order is that of the file, which carries no names or markers between fields: an entry added,
// dropped or given another width shifts the reading of everything after it. MERGE_DESCRIPTION
// takes bytes at this place only in the oldest form; the later forms have it near the start.
constexpr std::array<MrgField, 37> mrg_fields = {{
    {Field::number16, "SEE_TYPE"},
    {Field::text, "BEFORE_SEE_ALSO"},
    {Field::text, "SEE_SEPARATOR"},
    {Field::number16, "ROMAN_POS"},
    {Field::number16, "FIRST"},
    {Field::number16, "LAST"},
    {Field::number16, "PRINT_MESSAGE"},
    {Field::number16, "NEW_FILE"},
    {Field::number16, "COMPRESS"},
    {Field::number16, "SQUASH"},
    {Field::number16, "RENUM"},
    {Field::page_number, "FROM"},
    {Field::page_number, "TO"},
    {Field::page_number, "BY"},
    {Field::number16, "SQUASH_TYPE"},
    {Field::number16, "PRESERVE_VOLUME"},
    {Field::number16, "CONSUME"},
    {Field::number16, "ANNOTATE"},
    {Field::number16, "RESPECT_CASE"},
    {Field::number16, "RE_MERGE"},
    {Field::number16, "MERGE_UNSORTED"},
    {Field::number16, "BOLD_POS"},
    {Field::number16, "UNL_POS"},
    {Field::number16, "SORT_WIGGLE"},
    {Field::text, "SEE"},
    {Field::description, "MERGE_DESCRIPTION"},
    {Field::number16, "CROSS_REFERENCE"},
    {Field::number16, "TAG_XREF"},
    {Field::text, "XREF_TAG"},
    {Field::number16, "INSERT_VOLUME_NUMBER"},
    {Field::text, "NEW_VOLUME_TEXT"},
    {Field::number16, "CAPS_CODE_PAGE"},
    {Field::caps_table, "CAPS_TABLE"},
    {Field::number16, "ACCOUNT_FOR_MINUS"},
    {Field::number16, "TAG_BAD_PAGE_RANGES"},
    {Field::number16, "TAG_PAGES_OUT_OF_RANGE"},
    {Field::number64, "VOLUME_TO_RENUMBER"},
}};

// Told apart by the first string of the file. The oldest form has no version text and begins with
// the see-also text.
enum class MrgForm { oldest, version5, version8 };

// The binary definition is read through the stream the file dialogs hand over: numbers
// little-endian, nothing when the file ends first.
template <typename T>
std::optional<T> read_number(plat::fs::Stream& stream)
{
    std::array<char, sizeof(T)> bytes{};
    // A number cut short by the end of the file counts as missing, so its bytes read so far never
    // become a value.
    if (stream.read(bytes.data(), bytes.size()) != bytes.size())
        return std::nullopt;
    return load_le<T>(bytes.data());
}

// A counted string of at most `limit` - 2 characters: -1 (nothing kept) for a negative length,
// a longer one (which is passed over) or a file that ends first.
int read_counted(plat::fs::Stream& stream, std::string& text, int limit)
{
    // Cleared first, so that after any failure the caller holds an empty text and not an earlier
    // one.
    text.clear();
    const auto length = read_number<std::int16_t>(stream);
    if (!length || *length < 0)
        return -1;
    std::string bytes(static_cast<std::size_t>(*length), '\0');
    // The read has to come before the test of the length: a string that is too long is then
    // already passed over, and the next field starts at the right byte. With a limit of 3005, 3003
    // characters are kept and 3004 refused.
    if (stream.read(bytes.data(), bytes.size()) != bytes.size() || *length > limit - 2)
        return -1;
    text = std::move(bytes);
    return *length;
}

// The result of the search is used as an index unchecked, so only mnemonics present in merge_rows
// may be asked for.
const OptionDef& row_of(const char* mnemonic)
{
    return merge_rows[static_cast<std::size_t>(find_option(mnemonic, merge_rows))];
}

// A number read from the file: as the text form treats one outside its row's range.
void store_number(const OptionDef& row, std::int64_t value)
{
    // A value outside the range gives way to the row's default, not to the nearest limit: a FIRST
    // of 100, with the range 65 to 93, becomes 65, and a LAST of 100 becomes 90.
    set_option_number(row, value >= row.minimum && value <= row.maximum ? value
                                                                         : row.default_value);
}

// A counted string into a text row's setting, cut to the setting's size.
void read_text_field(plat::fs::Stream& file, const OptionDef& row)
{
    std::string text;
    // A string that could not be taken leaves the setting as it was.
    if (read_counted(file, text, MRG_STRING_LIMIT) < 0)
        return;
    // A text as long as the size is cut too: 80 characters for a TEXT_80 row become 79.
    if (text.size() >= static_cast<std::size_t>(row.type))
        text.resize(static_cast<std::size_t>(row.type) - 1);
    *std::get<std::string*>(row.target) = std::move(text);
}

// Reads one field in the width its kind and the form call for. What the file cannot supply leaves
// its setting unchanged, so a file that ends early still loads the fields before its end.
void read_field(plat::fs::Stream& file, const MrgField& field, MrgForm form)
{
    const OptionDef& row = row_of(field.mnemonic);
    switch (field.kind) {
    case Field::text:
        read_text_field(file, row);
        return;
    case Field::description:
        // In the later forms load_v8_merge_definition has read the description before the fields,
        // and nothing may be consumed here.
        if (form == MrgForm::oldest)
            read_text_field(file, row);
        return;
    case Field::number16:
        if (const auto value = read_number<std::int16_t>(file))
            store_number(row, *value);
        return;
    case Field::page_number:
        // Version 5 holds four bytes here; reading eight would swallow half of the next page
        // number and put all later fields out of step.
        if (form == MrgForm::version5) {
            if (const auto value = read_number<std::int32_t>(file))
                store_number(row, *value);
            return;
        }
        [[fallthrough]];
    case Field::number64:
        if (const auto value = read_number<std::int64_t>(file))
            store_number(row, *value);
        return;
    // Read into a table of its own first, so that a file ending inside it does not leave
    // caps_table half overwritten.
    case Field::caps_table: {
        ByteTable table;
        if (file.read(table.data(), table.size()) == table.size())
            caps_table = table;
        return;
    }
    }
}

}  // namespace

OptionTable merge_definition_options() { return merge_rows; }

void load_merge_definition(plat::fs::Stream& stream)
{
    option_def_read(stream, merge_rows, MERGE_DESCRIPTION, TEXT_255);
    // Comes after the read, since the definition's CAPS_TABLE row writes to caps_table. The page
    // passed is code_page, not the CAPS_CODE_PAGE the definition may have set.
    case_table_follows_code_page(code_page);
}

int save_merge_definition(std::string_view file_name)
{
    return option_def_write(file_name, merge_rows, MERGE_DESCRIPTION);
}

// Reads the first string to settle the form, then the texts at the head, then the fields of
// mrg_fields in turn. The stream must stand at the start of the definition, and it is closed on
// return.
void load_v8_merge_definition(plat::fs::Stream& file)
{
    std::string first;
    MrgForm form = MrgForm::oldest;
    const bool first_read = read_counted(file, first, MRG_STRING_LIMIT) >= 0;
    if (first_read) {
        if (first == MERGE_VERSION5_TEXT)
            form = MrgForm::version5;
        else if (first == MERGE_DEF)
            form = MrgForm::version8;
    }
    // Here the first string is no version text but the see-also text itself, so it is stored from
    // `first`; reading again would take the next field's bytes. It is cut to 79 characters as
    // read_text_field would do.
    if (form == MrgForm::oldest) {
        if (first_read) {
            if (first.size() >= static_cast<std::size_t>(TEXT_80))
                first.resize(TEXT_80 - 1);
            SEE_TEXT = first;
        }
    } else {
        // The later forms put the description before the see-also text, so these two reads cannot
        // change places.
        read_text_field(file, row_of("MERGE_DESCRIPTION"));
        read_text_field(file, row_of("SEE_TEXT"));
    }
    for (const MrgField& field : mrg_fields)
        read_field(file, field, form);
    file.close();
    // Set after the fields, so that whatever RENUM the file held is dropped and loading a
    // definition does not turn page renumbering on; FROM, TO and BY keep what was read.
    RENUM = 0;
    case_table_follows_code_page(code_page);
}

}  // namespace veldor

/*
 * Passes the settings and state of one program to the next through a file beside the index. A
 * single ordered list of fields describes the file, and both writing and reading walk that list,
 * so the two cannot disagree about the order. Each field points at a global variable, which is
 * read on writing and set on reading if the value is acceptable. There are two ways to read: one
 * takes every field and ends the program if the file can't be opened, the other takes only the
 * leading fields, spares a few variables and deletes the file afterwards.
 */
#include "indexdata/handover_file.h"

#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/keyboard_macros.h"
#include "console/message_printer.h"
#include "console/program_exit.h"
#include "console/screen.h"
#include "console/start_values.h"
#include "indexdata/authority_settings.h"
#include "indexdata/case_tables.h"
#include "indexdata/char_pickers.h"
#include "indexdata/disk_space.h"
#include "indexdata/file_primitives.h"
#include "indexdata/folders.h"
#include "indexdata/index_change.h"
#include "indexdata/index_definition.h"
#include "indexdata/launcher_codes.h"
#include "indexdata/memory_pool.h"
#include "indexdata/program_options.h"
#include "indexdata/session.h"
#include "sortmerge/collation_tables.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sort_settings.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <variant>
#include <vector>

namespace veldor {

namespace {

using plat::fs::File;

// The form settles how a field lies in the file. Three are numbers of fixed width, text and wide
// are strings stored with a count, bytes is a raw table, and zeros is filler without a variable.
// The status also has no variable: its value comes from the caller on writing and goes back to the
// caller on reading.
enum class Form { i16, i32, i64, text, wide, bytes, zeros, status };

using Target = std::variant<std::monostate, std::int16_t*, std::uint16_t*, bool*, std::int32_t*,
                            std::int64_t*, std::string*, std::u16string*, MacroSlot*,
                            std::uint8_t*>;

// One field: its form, its variable, and for numbers the range a value read must lie in (a
// value outside leaves the variable as it was); for texts the variable's size with its
// terminator, for byte fields their count.
struct Field {
    Form form;
    Target target;
    std::int64_t min = 0;
    std::int64_t max = 0;
    std::size_t size = 0;
};

// A field bounded by the limits of its own type accepts whatever number the file holds.
constexpr std::int64_t i16min = std::numeric_limits<std::int16_t>::min();
constexpr std::int64_t i16max = std::numeric_limits<std::int16_t>::max();
constexpr std::int64_t i32max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t i64min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t i64max = std::numeric_limits<std::int64_t>::max();
constexpr std::size_t TEXT_80 = 80;

// Only 0 and 1 are taken from the file; any other number leaves the switch as it is.
Field switch16(std::int16_t* v) { return {Form::i16, v, 0, 1}; }
Field short16(std::int16_t* v, std::int64_t min, std::int64_t max) { return {Form::i16, v, min, max}; }
Field int32(std::int32_t* v, std::int64_t min, std::int64_t max) { return {Form::i32, v, min, max}; }
// Negative values are refused on reading, though they would be written.
Field int64(std::int64_t* v) { return {Form::i64, v, 0, i64max}; }
Field text(std::string* v, std::size_t size) { return {Form::text, v, 0, 0, size}; }
// The field points into the table itself, and its length in the file is the table's size, so
// resizing a table changes the file's layout.
Field table(ByteTable& t) { return {Form::bytes, t.data(), 0, 0, t.size()}; }

// Fields 1 to 95 in file order.
std::vector<Field> fields()
{
    // The order here is the file format. A field added, dropped or moved shifts everything behind
    // it, for the programs on both sides, and the positions and the count kept further down have
    // to follow. INDEX_DESCRIPTION stands in the list twice; a full read takes both, so the later
    // one decides.
    std::vector<Field> f = {
        {Form::i16, &RECSIZE, SMALLEST_RECSIZE, LARGEST_RECSIZE},
        text(&INDEX_DESCRIPTION, 255),
        text(&SEE_TEXT, TEXT_80),
        short16(&SEE_TYPE, 0, 2),
        text(&BEFORE_SEE_ALSO, TEXT_80),
        text(&SEE_SEPARATOR, TEXT_80),
        short16(&ROMAN_POS, 0, 3),
        switch16(&SEE_POS),
        switch16(&INSERT_FLAG),
        switch16(&NO_ROMAN),
        {Form::status, {}, 0, 0, 0},
        {Form::i64, &session_start_time, i64min, i64max},
        switch16(&INSTASORT),
        switch16(&BEEP_ON),
        table(FIRST_LETTER_TABLE),
        short16(&legacy_option_word, i16min, i16max),
        {Form::wide, &key_buffer, 0, 0, KEY_BUFFER_SIZE},
    };
    // Each macro slot is a field of its own, so the length of the list depends on MACRO_SLOTS.
    for (MacroSlot& slot : macro_table)
        f.push_back({Form::wide, &slot});
    // These come after the macros in the file, which is why they are a second list joined on at
    // the end.
    const std::vector<Field> rest = {
        int32(&SAVE_INTERVAL, 0, i32max),
        int64(&TIME_SO_FAR),
        short16(&FORMATTED_LIST, 0, 2),
        short16(&ALLOW_SORT, 0, 3),
        switch16(&VERSION5_PAGE_CHECK),
        switch16(&VERSION6_PAGE_CHECK),
        {Form::zeros, {}, 0, 0, 17},
        short16(&FIELD_COUNT, 0, 20),
        switch16(&ADD_HYPERTEXT_MARKINGS),
        text(&HTEXT_BEFORE, 100),
        text(&HTEXT_AFTER, 100),
        text(&CLIP_HTEXT_BEFORE, 100),
        text(&CLIP_HTEXT_AFTER, 100),
        short16(&NUMERICAL_FIELD_WIDTH, 0, 20),
        switch16(&USE_AUTHORITY_TABLE),
        switch16(&AUTOCOMPLETE_ON),
        switch16(&ADD_TO_AUTHORITY_TABLE),
        switch16(&REGENERATE_AUTHORITY_TABLE),
        switch16(&NON_HIERARCHICAL_LIST),
        switch16(&DISPLAY_ON_LINE),
        switch16(&LINK_CURRENT_TABLE_OF_AUTHORITIES),
        short16(&PAGE_INCREMENT, 0, i16max),
        switch16(&OLD_INSTASORT),
        switch16(&OLD_INSTAMERGE),
        int64(&LOWEST_ACCEPTABLE_PAGE),
        int64(&HIGHEST_ACCEPTABLE_PAGE),
        int64(&LOWEST_ACCEPTABLE_VOLUME),
        int64(&HIGHEST_ACCEPTABLE_VOLUME),
        int32(&LOWEST_ACCEPTABLE_ROMAN_PAGE, 0, i32max),
        int32(&HIGHEST_ACCEPTABLE_ROMAN_PAGE, 0, i32max),
        int32(&LOWEST_ACCEPTABLE_ROMAN_VOLUME, 0, i32max),
        int32(&HIGHEST_ACCEPTABLE_ROMAN_VOLUME, 0, i32max),
        short16(&USING_VOLUME_NUMBERS, 0, 2),
        int32(&STORE_LINE_NUMBER, 0, i32max),
        short16(&HTML_INDEX, 0, 2),
        text(&HTML_FOLDER, 256),
        // 0 until start-up places the box.
        int32(&AUTOCOMPLETE_BOX_X, 0, 200),
        int32(&AUTOCOMPLETE_BOX_Y, 0, 200),
        int32(&AUTOCOMPLETE_BOX_H, 0, 200),
        int32(&AUTOCOMPLETE_BOX_W, 0, 200),
        table(WBW_TABLE),
        table(LBL_TABLE),
        switch16(&SORT_NUMBERS),
        short16(&NUM_LENGTH, 2, 10),
        switch16(&SORT_ROMAN),
        switch16(&WIGGLY_MOVE),
        text(&see_also_sort_text, TEXT_80),
        switch16(&PREP_FLAG),
        switch16(&SORT_FLAG),
        short16(&FIRST, 'A', 'Z'),
        short16(&LAST, 'A', 'Z'),
        table(caps_table),
        text(&SELECT_PATTERN, 80),
        {Form::zeros, {}, 0, 0, 4},
        int64(&STORE_PAGES),
        switch16(&INSTAMERGE),
        // 0 until the entries' average is known.
        short16(&AV_LENGTH, 0, LARGEST_RECSIZE),
        text(&INDEX_DESCRIPTION, 255),
        {Form::i16, &list_on_printer, 0, 1},
        text(&LIST_NAME, 256),
        switch16(&option_l_flag),
        {Form::bytes, legacy_option_bytes.data(), 0, 0, legacy_option_bytes.size()},
        text(&SEE, TEXT_80),
        switch16(&COUNTRY_CODE),
        short16(&legacy_option_word_2, i16min, i16max),
        text(&default_dir, 256),
        switch16(&SQUASH),
        switch16(&REPLACE_SOFT_COMMAS),
        text(&SOFT_COMMA_REPLACEMENT_TEXT, TEXT_80),
        text(&SEE_ALSO_REPLACEMENT_TEXT, TEXT_80),
        switch16(&REPLACE_PRCS),
        switch16(&IGNORE_NUM_LOCK),
        switch16(&TRANSLATE_TO_ANSI_FOR_CLIPBOARD),
        switch16(&EXPAND_PRCS),
        int32(&unicode_picker_first, 0, 1),
        int32(&last_unicode_char, 128, 65535),
        int32(&last_codepage_char, 32, 255),
        // Whether the merge reads page references before a see also: the other programs read
        // entries as the merge does. Last, so that a file without it leaves the setting off.
        switch16(&RE_MERGE),
    };
    f.insert(f.end(), rest.begin(), rest.end());
    return f;
}

const std::vector<Field>& all_fields()
{
    // Built at the first call and kept. It holds addresses rather than values, so a later write
    // still finds the variables as they are at that moment.
    static const std::vector<Field> once = fields();
    return once;
}

// The fields the editing program reads back (the first 58, the macros counted as one), and
// those of them it keeps as its own.
constexpr std::size_t RESUMED_FIELDS = 58 + MACRO_SLOTS - 1;
// Positions in the list counted from 0: BEEP_ON is the fourteenth field and so has 13. All three
// lie before the macros, so the number of macro slots doesn't move them, but a field put in ahead
// of them does.
constexpr std::size_t OWN_BEEP_ON = 13, OWN_FIRST_LETTER_TABLE = 14, OWN_LEGACY_WORD = 15;

// Widens whichever number the target points at, so that writing needs one path per width in the
// file and not one per variable type. A target that is no number gives 0.
std::int64_t number_of(const Target& target)
{
    if (auto* p = std::get_if<std::int16_t*>(&target))
        return **p;
    if (auto* p = std::get_if<std::uint16_t*>(&target))
        return **p;
    if (auto* p = std::get_if<bool*>(&target))
        return **p ? 1 : 0;
    if (auto* p = std::get_if<std::int32_t*>(&target))
        return **p;
    if (auto* p = std::get_if<std::int64_t*>(&target))
        return **p;
    return 0;
}

// The narrowing casts rely on the caller having checked the field's range first. A target that is
// no number is left alone.
void set_number(const Target& target, std::int64_t value)
{
    if (auto* p = std::get_if<std::int16_t*>(&target))
        **p = static_cast<std::int16_t>(value);
    else if (auto* p = std::get_if<std::uint16_t*>(&target))
        **p = static_cast<std::uint16_t>(value);
    else if (auto* p = std::get_if<bool*>(&target))
        **p = value != 0;
    else if (auto* p = std::get_if<std::int32_t*>(&target))
        **p = static_cast<std::int32_t>(value);
    else if (auto* p = std::get_if<std::int64_t*>(&target))
        **p = value;
}

// Brings both kinds of wide field to one string type. A macro slot is a fixed array ended by 0, so
// copying stops at the first 0 and the unused rest of the slot isn't written.
std::u16string wide_text(const Target& target)
{
    if (auto* p = std::get_if<std::u16string*>(&target))
        return **p;
    std::u16string out;
    if (auto* p = std::get_if<MacroSlot*>(&target))
        for (const std::uint16_t key : **p) {
            if (key == 0)
                break;
            out += static_cast<char16_t>(key);
        }
    return out;
}

// Gives false as soon as the file does not take the whole field. The bounds in the field are not
// looked at here; they count only on reading.
bool write_field(File& file, const Field& field, std::int16_t status)
{
    switch (field.form) {
    case Form::i16:
        return write_i16(file, static_cast<std::int16_t>(number_of(field.target)));
    case Form::i32:
        return write_i32(file, static_cast<std::int32_t>(number_of(field.target)));
    case Form::i64:
        return write_i64(file, number_of(field.target));
    case Form::status:
        return write_i16(file, status);
    case Form::text:
        return write_counted_string(file, *std::get<std::string*>(field.target)) >= 0;
    case Form::wide:
        return write_counted_wstring(file, wide_text(field.target)) >= 0;
    case Form::bytes:
        return file.write(std::get<std::uint8_t*>(field.target), field.size) ==
               static_cast<long>(field.size);
    case Form::zeros: {
        // The filler is written in full because the reader skips exactly this many bytes.
        const std::string zeros(field.size, '\0');
        return file.write(zeros.data(), zeros.size()) == static_cast<long>(zeros.size());
    }
    }
    // Reached only by a form outside the enumeration, since every case above returns.
    return false;
}

// Reads one field; `keep` reads past it without taking it. The status field gives its value.
void read_field(File& file, const Field& field, bool keep, std::int16_t& status)
{
    // Only the three number forms get as far as the range check at the end; the other forms return
    // from inside the switch. While this is empty the variable keeps its value.
    std::optional<std::int64_t> number;
    switch (field.form) {
    case Form::i16:
        number = read_i16(file);
        break;
    case Form::i32:
        number = read_i32(file);
        break;
    case Form::i64:
        number = read_i64(file);
        break;
    case Form::status:
        // The present status is passed along as the fallback, and `keep` has no bearing on this
        // field.
        status = read_i16(file, status);
        return;
    case Form::text: {
        std::string scratch;
        // The read stands first in the condition so that the text is consumed even with `keep`;
        // the other way round the next field would start in the wrong place. The scratch string
        // keeps a failed read away from the variable.
        if (read_counted_string_to(file, scratch, field.size) && !keep)
            *std::get<std::string*>(field.target) = std::move(scratch);
        return;
    }
    case Form::wide: {
        std::u16string scratch;
        // Here too the read comes before `keep`, so that the position in the file moves on either
        // way.
        if (read_counted_wstring(file, scratch) < 0 || keep)
            return;
        if (auto* p = std::get_if<std::u16string*>(&field.target)) {
            // The size includes the terminator, so the text is cut to one unit less.
            scratch.resize(std::min(scratch.size(), field.size - 1));
            **p = std::move(scratch);
        } else {
            MacroSlot& slot = *std::get<MacroSlot*>(field.target);
            // One place is held back for the closing 0: a slot of n keys takes at most n - 1, and
            // the 0 after them still lies inside the slot. Keys left over from a longer macro may
            // remain behind it, but reading a slot stops at the 0.
            const std::size_t kept = std::min(scratch.size(), slot.size() - 1);
            std::copy_n(scratch.begin(), kept, slot.begin());
            slot[kept] = 0;
        }
        return;
    }
    case Form::bytes: {
        // The table is read into scratch first, so a file that ends in the middle of it leaves the
        // old table whole and not half replaced.
        std::string scratch(field.size, '\0');
        if (file.read(scratch.data(), field.size) == static_cast<long>(field.size) && !keep)
            std::memcpy(std::get<std::uint8_t*>(field.target), scratch.data(), field.size);
        return;
    }
    case Form::zeros:
        skip(file, static_cast<std::int64_t>(field.size));
        return;
    }
    // Both bounds belong to the range. SEE_TYPE with 0 to 2 takes a 2, while a 3 leaves the
    // variable as it was.
    if (number && !keep && *number >= field.min && *number <= field.max)
        set_number(field.target, *number);
}

}  // namespace

const StartValues handover_file_start_values{legacy_option_word, legacy_option_bytes,
    legacy_option_word_2, option_l_flag};

// Puts back just the four variables named above; the others in the field list are not touched
// here.
void reset_handover_file()
{
    handover_file_start_values.restore();
}

std::string handover_file_name(std::string_view index_path)
{
    // The ending is added to the path as it stands, so an index path ending in BOOK gives
    // BOOK.tmp.
    return std::string(index_path) + ".tmp";
}

std::int16_t handover_status_on_leaving(int code)
{
    // Leaving for one of these three jobs is recorded as a pending job; every other code is itself
    // the status, narrowed to the 16 bits the field has.
    return code == EXIT_TO_PAGE_ORDER || code == EXIT_PRINT || code == EXIT_UTILITIES
               ? JOB_PENDING_STATUS
               : static_cast<std::int16_t>(code);
}

int write_handover_file(std::string_view index_path, std::int16_t status)
{
    return write_handover_file_named(handover_file_name(index_path), status);
}

// Writes all fields into a replacement and commits it only after the last one has gone through. A
// failure at any step leaves by way of disk_full_exit, whose result is handed to the caller; 0
// means the file is in place.
int write_handover_file_named(std::string_view file_name, std::int16_t status)
{
    const std::string name(file_name);
    plat::fs::Replacement replacement(name);
    if (!replacement.file()) {
        cprintf("Can't write %s: %s\n\n", name, std::strerror(errno));
        await_key();
        return disk_full_exit();
    }
    for (const Field& field : all_fields())
        if (!write_field(replacement.file(), field, status))
            return disk_full_exit();
    if (!replacement.commit())
        return disk_full_exit();
    return 0;
}

std::int16_t read_handover_file(std::string_view index_path)
{
    // An index change left unfinished is dealt with before the settings are read.
    recover_index_change(index_path);
    const std::string name = handover_file_name(index_path);
    plat::fs::OpenFlags flags;
    flags.share = plat::fs::Share::deny_all;
    File file = plat::fs::open(name, flags);
    if (!file) {
        cprintf("Can't open %s: %s\n\n", name, std::strerror(errno));
        program_exit(1);
    }
    // Stays 0 if the file ends before its status field.
    std::int16_t status = 0;
    for (const Field& field : all_fields())
        read_field(file, field, false, status);
    // The editing program's tables are those of the code page it ran in, which it may not have
    // saved in veldor.ini for this program to run in.
    tables_follow_code_page(code_page);
    return status;
}

// The lenient counterpart of the full read: without a file there is nothing to resume, and the
// caller gets nullopt instead of a message and an exit.
std::optional<std::int16_t> resume_from_handover_file(std::string_view index_path)
{
    recover_index_change(index_path);
    const std::string name = handover_file_name(index_path);
    plat::fs::OpenFlags flags;
    flags.share = plat::fs::Share::deny_all;
    File file = plat::fs::open(name, flags);
    if (!file)
        return std::nullopt;
    std::int16_t status = 0;
    // The last field taken is the width of the autocomplete box; the sort tables and everything
    // behind them stay unread.
    for (std::size_t i = 0; i < RESUMED_FIELDS; ++i) {
        // These are read past rather than left out, because the fields behind them can only be
        // found by consuming them.
        const bool own = i == OWN_BEEP_ON || i == OWN_FIRST_LETTER_TABLE || i == OWN_LEGACY_WORD;
        read_field(file, all_fields()[i], own, status);
    }
    // Closed before the removal, as some platforms refuse to delete a file that is still open.
    file.close();
    // The file serves one resumption: with it gone, the next call finds nothing until a new one is
    // written.
    plat::fs::remove(name);
    return status;
}

}  // namespace veldor

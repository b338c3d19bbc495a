// The binary definition of the previous version (".vd8"), read and converted into the current
// settings. Each field follows the one before with no framing; the earliest forms hold some
// numbers in 32 bits. Texts are cut to their variables' sizes.

#include "console/error_display.h"
#include "console/keyboard_macros.h"
#include "console/message_printer.h"
#include "console/program_exit.h"
#include "indexdata/index_definition.h"
#include "indexdata/memory_pool.h"
#include "indexdata/message_codes.h"
#include "indexdata/old_key_codes.h"
#include "indexdata/program_options.h"
#include "indexdata/session.h"

namespace veldor {

namespace {

using plat::fs::File;

// The first version whose macros hold today's key codes.
constexpr double OLD_KEY_CODES_BEFORE = 8.1021;

void read_short(File& file, std::int16_t& variable) { variable = read_i16(file, variable); }
void read_int(File& file, std::int32_t& variable) { variable = read_i32(file, variable); }
void read_long(File& file, std::int64_t& variable) { variable = read_i64(file, variable); }

// A 64-bit number, or a 32-bit one widened with its sign in the early forms.
void read_wide_number(File& file, std::int64_t& variable, bool as_32_bits)
{
    // The present value is cut to 32 bits only to serve as the argument; the number read is
    // widened again, so -1 stored in four bytes stays -1 in 64 bits.
    variable = as_32_bits ? read_i32(file, static_cast<std::int32_t>(variable))
                          : read_i64(file, variable);
}

void read_head_fields(File& file, bool form_700, bool form_800)
{
    read_counted_string_to(file, INDEX_DESCRIPTION, 255);
    // RECSIZE is unsigned but read_short takes a signed variable, so it passes through a copy. The
    // 16 bits survive both casts: 40000 is -25536 in the copy and 40000 again afterwards.
    std::int16_t recsize = static_cast<std::int16_t>(RECSIZE);
    read_short(file, recsize);
    RECSIZE = static_cast<std::uint16_t>(recsize);
    std::int16_t on_printer = list_on_printer ? 1 : 0;
    read_short(file, on_printer);
    list_on_printer = on_printer != 0;
    read_short(file, FILE_FLAG);
    read_counted_string_to(file, LIST_NAME, 256);
    read_short(file, INSTASORT);
    read_short(file, AV_LENGTH);
    read_short(file, INSTAMERGE);
    read_wide_number(file, STORE_PAGES, form_700);
    // These four bytes go to no setting, but must be passed over for NO_ROMAN to be read from its
    // own place.
    skip(file, 4);
    read_short(file, NO_ROMAN);
    read_counted_string_to(file, SELECT_PATTERN, 80);
    read_wide_number(file, TIME_SO_FAR, form_800);
}

// Macros of files before version 8.1021 hold the old key codes.
void read_session_fields(File& file, bool old_key_codes)
{
    // The read stands first in the condition because it moves the file on: with old_key_codes
    // tested first, files with new codes would leave the macros unread and every later field
    // misplaced.
    for (MacroSlot& slot : macro_table)
        if (read_counted_wstring_to(file, slot.data(), slot.size()) && old_key_codes)
            translate_old_keys(slot);
    // The order of this list, and of those below, is the order in the file; swapping two names
    // would swap their values.
    for (std::int16_t* v :
         {&FORMATTED_LIST, &ALLOW_SORT, &VERSION5_PAGE_CHECK, &FIELD_COUNT, &ADD_HYPERTEXT_MARKINGS})
        read_short(file, *v);
    for (std::string* text : {&HTEXT_BEFORE, &HTEXT_AFTER, &CLIP_HTEXT_BEFORE, &CLIP_HTEXT_AFTER})
        read_counted_string_to(file, *text, 100);
    for (std::int16_t* v : {&NUMERICAL_FIELD_WIDTH, &PAGE_INCREMENT, &VERSION6_PAGE_CHECK,
                            &OLD_INSTASORT, &OLD_INSTAMERGE})
        read_short(file, *v);
    for (std::int64_t* v : {&LOWEST_ACCEPTABLE_PAGE, &HIGHEST_ACCEPTABLE_PAGE,
                            &LOWEST_ACCEPTABLE_VOLUME, &HIGHEST_ACCEPTABLE_VOLUME})
        read_long(file, *v);
    for (std::int32_t* v : {&LOWEST_ACCEPTABLE_ROMAN_PAGE, &HIGHEST_ACCEPTABLE_ROMAN_PAGE,
                            &LOWEST_ACCEPTABLE_ROMAN_VOLUME, &HIGHEST_ACCEPTABLE_ROMAN_VOLUME,
                            &STORE_LINE_NUMBER})
        read_int(file, *v);
    read_short(file, HTML_INDEX);
    read_counted_string_to(file, HTML_FOLDER, 256);
    read_short(file, USING_VOLUME_NUMBERS);
}

}  // namespace

int read_old_definition(std::string_view file_name)
{
    plat::fs::OpenFlags flags;
    flags.share = plat::fs::Share::deny_all;
    File file = plat::fs::open(file_name, flags);
    if (!file)
        return -1;
    std::string version;
    read_counted_string(file, version, ENTRY_BUFFER_SIZE);
    const bool form_700 = version.starts_with("7.00 inf file");
    const bool form_800 = version.starts_with("8.00 inf file");
    // Versions 7.00 and 8.00 lie below the limit of 8.1 and get in by their opening text alone,
    // the same text that selects the narrow fields.
    if (version_number(version) < 8.1 && !form_700 && !form_800) {
        file.close();
        fatal_error(MSG_WRONG_VERSION, ERROR_BOX);
    }
    read_head_fields(file, form_700, form_800);
    // After a hand-over start the session fields keep the values they have; as they come last,
    // nothing behind them needs the file position.
    if (start_mode != START_FROM_HANDOVER)
        read_session_fields(file, version_number(version) < OLD_KEY_CODES_BEFORE);
    // Values outside 0 to 2 become 0, so 3 or -1 does too; this also checks a value that was not
    // read here.
    if (USING_VOLUME_NUMBERS < 0 || USING_VOLUME_NUMBERS > 2)
        USING_VOLUME_NUMBERS = 0;
    file.close();
    return 0;
}

}  // namespace veldor

/*
 * Saves and loads the markup, macros and authority settings by passing a file to the functions
 * that know each format. The two binary formats share save_binary_file, which replaces the old
 * file only after every field is written. The authority options go through the option text
 * functions instead and report a failed save with an error box. Loading a binary file gives only
 * the result of closing it, so a file that ends early is not reported as an error.
 */
#include "files/settings_files.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/program_exit.h"
#include "files/authority_options.h"
#include "files/macros_file.h"
#include "files/markup_file.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"
#include "indexdata/option_text_file.h"

namespace veldor {

namespace {

constexpr int SAVING_ROW = 21;

// Writes a binary settings file whole through `write_fields`, or tells the user it failed.
int save_binary_file(std::string_view file_name, bool (*write_fields)(plat::fs::File&))
{
    // The row goes in the high byte of the position: 21 << 8 is 5376, with a low byte of 0.
    cprintf("%hSaving to file \x02%s\x01 ...", SAVING_ROW << 8, file_name);
    plat::fs::Replacement replacement(file_name);
    // The order matters: && stops at the first failure, so commit is reached only when the file
    // was opened and its fields were all written.
    if (replacement.file() && write_fields(replacement.file()) && replacement.commit())
        return 0;
    return press_any_key("Can't save\n");
}

int close_result(plat::fs::File& file)
{
    return file.close() ? 0 : -1;
}

}  // namespace

int save_markup_file(std::string_view file_name)
{
    return save_binary_file(file_name, write_markup_fields);
}

int load_markup_file(plat::fs::File& file)
{
    read_markup_fields(file);
    return close_result(file);
}

int save_macros_file(std::string_view file_name)
{
    return save_binary_file(file_name, write_macros_fields);
}

int load_macros_file(plat::fs::File& file)
{
    read_macros_fields(file);
    return close_result(file);
}

int save_authority_options(std::string_view file_name)
{
    if (option_def_write(file_name, authority_options(), AUTHORITY_DESCRIPTION) == 0)
        return 0;
    show_error(MSG_DISK_FULL, ERROR_BOX, file_name);
    return -1;
}

int load_authority_options(plat::fs::Stream& stream)
{
    return option_def_read(stream, authority_options(), AUTHORITY_DESCRIPTION,
                           AUTHORITY_DESCRIPTION_SIZE);
}

int load_v8_authority_options(plat::fs::File& file)
{
    // Either check being on is enough to skip the reading; the file is closed in both cases.
    const bool old_page_checks = VERSION5_PAGE_CHECK != 0 || VERSION6_PAGE_CHECK != 0;
    if (!old_page_checks)
        read_v8_authority_options(file);
    file.close();
    return old_page_checks ? MSG_AUTOCOMPLETE_WARNING : 0;
}

void reset_settings_files()
{
    reset_markup_settings();
    reset_macros_settings();
    reset_authority_options();
}

}  // namespace veldor

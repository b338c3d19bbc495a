/*
 * Reads fixed-size records from a batch file and answers questions about file size and free space
 * for the utilities. A record that cannot be read ends the program, whereas a size or free space
 * that cannot be found is reported as 0. The drive prompt builds on the free-space routine.
 */
#include "indexdata/utility_routines.h"

#include "console/formatted_output.h"
#include "console/program_exit.h"
#include "console/screen.h"
#include "console/string_helpers.h"
#include "indexdata/colours.h"
#include "indexdata/index_definition.h"

#include <algorithm>

namespace veldor {

namespace {

constexpr int DRIVE_PROMPT_COLUMN = 29;
constexpr int DRIVE_PROMPT_ROW = 4;

// Keeps the last slash: "a/b.idx" gives "a/", and a path without a slash gives an empty view.
std::string_view index_folder_of(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash + 1);
}

}  // namespace

std::int64_t read_record_at(plat::fs::File& file, std::string_view name, std::int32_t record,
                            std::string& text)
{
    // Widened before multiplying, so a high record number does not overflow 32 bits.
    const std::int64_t offset = std::int64_t{record} * RECSIZE;
    text.assign(RECSIZE, '\0');
    if (file.seek(offset, plat::fs::Origin::begin) != offset ||
        file.read(text.data(), text.size()) != static_cast<long>(text.size())) {
        end_on_failure("Can't read file " + std::string(name), colour_error);
    }
    // Without a NUL find returns npos, and min then keeps the full RECSIZE characters.
    text.resize(std::min(text.size(), text.find('\0')));
    return offset;
}

std::int64_t file_size(std::string_view name)
{
    plat::fs::File file = plat::fs::open(name, plat::fs::OpenFlags{});
    if (!file)
        return 0;
    const std::int64_t size = file.size();
    return size < 0 ? 0 : size;
}

std::int64_t index_drive_free_bytes(int drive_number)
{
    if (drive_number == NETWORK_DRIVE_NUMBER)
        return drive_free_space(drive_number);
    const std::int64_t free = plat::fs::free_bytes(index_folder_of(index_path));
    return free < 0 ? 0 : free;
}

// Whatever letter the caller starts from names no drive here: the one drive, the root, is
// shown and taken.
int choose_drive_showing_space(int /*letter*/)
{
    const int drive = plat::fs::root_drive;
    cprintf("%n%c", colour_option_setting, drive);
    // drive - 64 turns a capital letter into its number, 'C' (67) into 3.
    cprintf("%h%nSpace on drive %c is %w Kbytes\x06", (screen_rows - 1) << 8, colour_question,
            drive, index_drive_free_bytes(drive - 64) / 1000);
    set_cursor(DRIVE_PROMPT_COLUMN, DRIVE_PROMPT_ROW);
    return drive;
}

}  // namespace veldor

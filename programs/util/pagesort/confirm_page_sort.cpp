/*
 * Stands between the menu and the page sort: refuses records too long to grow, shows the space
 * needed beside the space there is, and asks. The two figures are not compared here, so the
 * decision is the user's. The sort itself is not done here; a Y ends the program with the code
 * that asks for it.
 */
#include "pagesort/confirm_page_sort.h"

#include "state/util_state.h"

#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/option_keys.h"
#include "console/screen.h"
#include "console/text_window.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/index_definition.h"
#include "indexdata/launcher_codes.h"
#include "indexdata/utility_routines.h"

namespace veldor {

namespace {

void refuse_long_records()
{
    TextWindow box;
    // Locals are destroyed in reverse order, so the guard goes before the box it was made for.
    const WindowGuard guard{window_open(box, 4, 8, 76, 15, colour_error, 1)};
    window_printf_inner(
        box,
        "%hRecord length too long for page sort. Page sorting needs to increase\nthe record "
        "length by three characters. \x02Index Statistics\x01 shows the record\nlength; "
        "\x02" "Change maximum length of entries\x01 reduces it.\n\nPress any Key ==> ",
        0);
    await_key();
}

// The batches grow by three characters a record; the definition file is copied.
std::int64_t page_sort_space_needed()
{
    std::int64_t batches = 0;
    for (int batch = 1; batch <= final_batch; ++batch)
        batches += file_size(batch_file_name(index_path, batch));
    // Multiplied before dividing, since (RECSIZE + 3) / RECSIZE alone would be 1 in whole numbers
    // for longer records. At length 100, 50,000 bytes become 50,000 * 103 / 100 = 51,500.
    return batches * (RECSIZE + 3) / RECSIZE + file_size(index_path + ".vd9");
}

}  // namespace

void confirm_page_sort()
{
    // A length of 3000 still passes and grows to 3003; 3001 is refused.
    if (RECSIZE > PAGE_SORT_LONGEST_RECSIZE) {
        refuse_long_records();
        return;
    }
    const std::int64_t needed = page_sort_space_needed();
    const std::int64_t available = index_drive_free_bytes(util_drive_number(index_drive));
    clear_screen();
    // The division by 1000 drops the rest, so 51,500 bytes show as 51.
    cprintf("%h%nW A R N I N G ! !\n\n"
            "The index will be sorted into page number order. Entries with multiple page\n"
            "references will be \"un-merged\". You are advised to make a backup file first.\n\n"
            "An index in page number order needs more disk space, because each page reference\n"
            "has its own entry. The minimum needed is shown below; several times this amount\n"
            "is normally needed. If the disk space runs out you will be returned to the\n"
            "alphabetical index.\n\n"
            "Minimum disk space needed = \x02%w\x01 kbytes\n"
            "Disk space available on drive \x02%c\x01 = \x02%w\x01 kbytes\n\n"
            "Continue with page sort (Y or N)? ",
            1 << 8, colour_information, needed / 1000, index_path.empty() ? ' ' : index_path[0],
            available / 1000);
    if (wait_option_key("YN\x11\r", 'N') == 'Y')
        util_exit(UTILITY_EXIT_PAGE_ORDER);
}

}  // namespace veldor

// Entries of any index through the restyling: the first bytes choose the table's cells for
// levels 1 and 2, the cross-reference targets and the pages (a code a cell may not hold leaves
// it N), the rest (at most an entry's 3004 characters) is the entry. Restyling must end within
// the bounds of its marks: each field or reference gains at most two marks a row and the blank
// after its comma.

#include "console/screen.h"
#include "fuzz_support.h"
#include "platform/memory_device.h"
#include "restyle/restyle_table.h"
#include "restyle/restyle_text.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace veldor;

void console_once()
{
    static plat::con::MemoryDevice device({80, 25});
    static const bool ready = [] {
        plat::con::set_device(&device);
        console_init();
        return true;
    }();
    (void)ready;
}

constexpr std::size_t ENTRY_MAX = 3004;
constexpr int CHOSEN_COLUMNS[] = {1, 2, RESTYLE_XR, RESTYLE_PAGES};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    console_once();
    reset_restyle_table();
    std::size_t at = 0;
    for (const int column : CHOSEN_COLUMNS)
        for (int row = 0; row < RESTYLE_ROWS; ++row) {
            const std::int32_t code = at < size ? data[at++] % 9 : 0;
            if (restyle_code_allowed(column, row, code))
                restyle_table[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)] =
                    code;
        }
    std::string entry(reinterpret_cast<const char*>(data) + at, size - at);
    entry.resize(std::min(entry.size(), ENTRY_MAX));
    entry.resize(std::char_traits<char>::length(entry.c_str()));
    const std::string restyled = restyle_entry(entry);
    // A reference of one character and its comma gain at most four marks in each of two rows
    // and a blank.
    fuzz::expect(restyled.size() <= 6 * entry.size() + 16);
    see_after_comma = false;
    return 0;
}

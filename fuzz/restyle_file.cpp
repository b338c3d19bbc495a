// Restyle files (".RSY") as a user may load any file: the reader must refuse what is too short,
// a text longer than its buffer or a code its cell may not hold, leaving the table and its
// description as they were, and whatever it takes must come back byte for byte when written.

#include "fuzz_support.h"
#include "indexdata/message_codes.h"
#include "restyle/restyle_table.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace veldor;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    RestyleTable table{};
    table[1][ROW_BOLD] = STYLE_HEADING;
    const RestyleTable before = table;
    std::string description = "before";
    const int result = parse_restyle_file(bytes, table, description);
    fuzz::expect(result == 0 || result == MSG_CANT_LOAD_FILE);
    if (result != 0) {
        fuzz::expect(table == before && description == "before");
        return 0;
    }
    fuzz::expect(description.size() < RESTYLE_TEXT_MAX);
    for (int column = 0; column < RESTYLE_COLUMNS; ++column)
        for (int row = 0; row < RESTYLE_CELLS; ++row)
            fuzz::expect(restyle_code_allowed(
                column, row,
                table[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)]));
    RestyleTable again{};
    std::string again_description;
    fuzz::expect(parse_restyle_file(restyle_file_bytes(table, description), again,
                                    again_description) == 0);
    fuzz::expect(again == table && again_description == description);
    return 0;
}

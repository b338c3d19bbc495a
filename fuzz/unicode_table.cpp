// Unicode table files: any input reads into a table that ends with its end record and only
// there, with no NUL in a code (a code kept cut at one would not be the code read); saved and
// read back, it gives the same records, and the same description but for a
// leading "; ", which saving drops.

#include "fuzz_support.h"
#include "indexdata/unicode_table.h"
#include "unicode_rows.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool ends_once(const std::vector<veldor::testing::Row>& rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        if ((rows[i].value == 0) != (i + 1 == rows.size()))
            return false;
    return !rows.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace veldor;
    using testing::rows_of;
    const testing::TempFolder& folder = fuzz::scratch_folder();
    folder.write("in.uni", std::string_view(reinterpret_cast<const char*>(data), size));

    reset_unicode_codes();
    auto in = plat::fs::fopen(folder / "in.uni", "r");
    unicode_table_load(unicode_table, in);
    const auto rows = rows_of(unicode_table.records);
    std::string_view description = unicode_table_description;
    if (!ends_once(rows) || description.size() > UNICODE_DESCRIPTION_MAX)
        std::abort();
    for (const std::string& text : unicode_table.texts)
        if (text.find('\0') != std::string::npos)
            std::abort();
    if (description.starts_with("; "))
        description.remove_prefix(2);
    const std::string saved_description(description);

    if (unicode_table_save(unicode_table, folder / "out.uni") != 0)
        std::abort();
    reset_unicode_codes();
    auto out = plat::fs::fopen(folder / "out.uni", "r");
    unicode_table_load(unicode_table, out);
    if (rows_of(unicode_table.records) != rows || unicode_table_description != saved_description)
        std::abort();
    return 0;
}

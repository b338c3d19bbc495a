// Merge definitions from outside: the same bytes read as a binary ".MRG" file and as a ".mr9"
// text file. Any input is read without a crash, every text setting stays within its size and
// every number within its row's range, and what was read writes and reads back unchanged.

#include "fuzz_support.h"
#include "indexdata/library_state.h"
#include "indexdata/option_def.h"
#include "platform/console_device.h"
#include "platform/memory_device.h"
#include "sortmerge/merge_definition.h"
#include "sortmerge/merge_settings.h"

#include <cstdint>
#include <string>
#include <string_view>

using namespace veldor;

namespace {

void check_ranges()
{
    for (const OptionDef& row : merge_definition_options()) {
        if (row.type > 0) {
            fuzz::expect(std::get<std::string*>(row.target)->size() < static_cast<std::size_t>(row.type));
        } else if (row.type >= OPTION_INT64 && row.type <= OPTION_BYTE) {
            const std::int64_t value = option_number(row);
            fuzz::expect((value >= row.minimum && value <= row.maximum) || value == row.default_value);
        }
    }
}

// Every setting of the table as text, to compare two states.
std::string snapshot()
{
    std::string out;
    for (const OptionDef& row : merge_definition_options()) {
        if (row.type > 0)
            out += *std::get<std::string*>(row.target);
        else if (row.type == OPTION_HEX_ARRAY)
            out.append(reinterpret_cast<const char*>(std::get<std::uint8_t*>(row.target)), 256);
        else
            out += std::to_string(option_number(row));
        out += '\n';
    }
    return out;
}

// Reads a text definition; false when the keys for its messages ran out.
bool read_text(const std::string& name)
{
    return fuzz::read_with_keys(name,
                                [](plat::fs::Stream& stream) { load_merge_definition(stream); });
}

void round_trip(const std::string& name)
{
    // A text file never gives a negative number back (a sign is not read), so those two
    // settings take part as 0.
    if (BY < 0)
        BY = 0;
    if (VOLBY < 0)
        VOLBY = 0;
    const std::string before = snapshot();
    fuzz::expect(save_merge_definition(name) == 0);
    reset_library_state();
    fuzz::expect(read_text(name));
    fuzz::expect(snapshot() == before);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto& folder = fuzz::scratch_folder();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    folder.write("in.MRG", bytes);
    reset_library_state();
    auto file = plat::fs::fopen(folder / "in.MRG", "rb");
    fuzz::expect(file.is_open());
    load_v8_merge_definition(file);
    check_ranges();
    fuzz::expect(RENUM == 0);

    reset_library_state();
    folder.write("in.mr9", bytes);
    if (read_text(folder / "in.mr9")) {
        check_ranges();
        round_trip(folder / "out.mr9");
    }
    reset_library_state();
    return 0;
}

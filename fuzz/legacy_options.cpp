// Option files of earlier versions from outside: any input is read in each form without a
// crash, and afterwards every setting lies within its size and range or is as it was; the
// settings these files do not carry are untouched.

#include "console/keyboard_macros.h"
#include "console/message_printer.h"
#include "fuzz_support.h"
#include "indexdata/colours.h"
#include "indexdata/handover_file.h"
#include "indexdata/index_definition.h"
#include "indexdata/legacy_options.h"
#include "indexdata/program_options.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace veldor;

namespace {

// The numbers of the program option rows before a load.
std::vector<std::int64_t> numbers_before()
{
    std::vector<std::int64_t> numbers;
    for (const OptionDef& row : mega_options())
        numbers.push_back(option_number(row));
    return numbers;
}

void check_variables(const std::vector<std::int64_t>& before, const std::string& version)
{
    using fuzz::expect;
    const OptionTable rows = mega_options();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const OptionDef& row = rows[i];
        if (row.type > 0) {
            const auto* const* text = std::get_if<std::string*>(&row.target);
            expect(text && (*text)->size() < static_cast<std::size_t>(row.type));
            expect((*text)->find('\0') == std::string::npos);
            continue;
        }
        const std::int64_t value = option_number(row);
        expect(value == before[i] || (value >= row.minimum && value <= row.maximum));
    }
    // Settings the files carry only to pass over.
    expect(MEGA_DEF == version && NO_ROMAN == 1 && USE_END_TO_SELECT == 1);
    for (const std::int16_t pitch : {list_printer_chars_per_inch, list_printer_lines_per_inch})
        expect(pitch >= LEGACY_PITCH_MIN && pitch <= LEGACY_PITCH_MAX);
    for (const MacroSlot& slot : macro_table) {
        bool ended = false;
        for (const std::uint16_t key : slot)
            ended = ended || key == 0;
        expect(ended);
    }
}

// Only the parts the loaders write, so that each input runs quickly.
void reset_settings()
{
    reset_program_options();
    reset_index_definition();
    reset_colours();
    reset_keyboard_macros();
    reset_handover_file();
    reset_message_printer();
}

void load(std::string_view input, int (*loader)(plat::fs::File&, int), int all_values)
{
    const auto& folder = fuzz::scratch_folder();
    reset_settings();
    folder.write("options.opt", input);
    plat::fs::File file = plat::fs::open(folder / "options.opt", plat::fs::OpenFlags{});
    fuzz::expect(file.is_open());
    const std::string version = MEGA_DEF;
    const std::vector<std::int64_t> before = numbers_before();
    fuzz::expect(loader(file, all_values) == 0);
    fuzz::expect(!file.is_open());
    check_variables(before, version);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (const int all_values : {0, 1}) {
        load(input, load_version7_options, all_values);
        load(input, load_version8_options, all_values);
    }
    return 0;
}

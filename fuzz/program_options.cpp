// Program option files (".op9") from outside, through the real table of the 39 program
// options: any input is read without a crash, and afterwards every setting lies within its row;
// what was read writes and reads back unchanged.

#include "indexdata/library_state.h"
#include "indexdata/program_options.h"
#include "option_table_checks.h"

#include <cstdint>
#include <string>
#include <string_view>

using namespace veldor;

namespace {

// Reads the options file `name` from the defaults; false when the keys for its messages ran
// out.
bool read_options(const std::string& name)
{
    reset_library_state();
    fuzz::set_number_rows_to_defaults(mega_options());
    const bool read = fuzz::read_with_keys(
        name, [](plat::fs::Stream& stream) { fuzz::expect(load_program_options(stream) == 0); });
    fuzz::check_rows(mega_options());
    return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto& folder = fuzz::scratch_folder();
    folder.write("in.op9", std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read_options(folder / "in.op9"))
        return 0;
    const std::string read = fuzz::snapshot(mega_options());
    fuzz::expect(save_program_options(folder / "out.op9") == 0);
    fuzz::expect(read_options(folder / "out.op9"));
    fuzz::expect(fuzz::snapshot(mega_options()) == read);
    return 0;
}

// Index definitions (".vd9") from outside, through the real table of the definition's 94 rows:
// any input is read without a crash (a version below 9 ends the program, as it should), and
// afterwards every setting lies within its row; a file reads whole only with a record length a
// batch can have and a last line that ends; what was read writes and reads back unchanged, and
// whole.

#include "console/program_exit.h"
#include "indexdata/index_definition.h"
#include "indexdata/library_state.h"
#include "option_table_checks.h"

#include <cstdint>
#include <string>
#include <string_view>

using namespace veldor;

namespace {

// Reads the definition `name` from the defaults; false when the program ended (a version
// below 9) or the keys for its messages ran out.
bool read_definition(const std::string& name, int& result)
{
    reset_library_state();
    fuzz::set_number_rows_to_defaults(index_definition_options());
    bool read = false;
    try {
        read = fuzz::run_with_keys([&] { result = read_index_definition_text(name); });
    } catch (const ProgramExit& e) {
        fuzz::expect(e.code == 1 && version_number(INF_DEF9) < 9.0);
        return false;
    }
    fuzz::check_rows(index_definition_options());
    fuzz::expect(INDEX_DESCRIPTION.size() < 255);
    fuzz::expect(RECSIZE >= SMALLEST_RECSIZE && RECSIZE <= LARGEST_RECSIZE);
    return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto& folder = fuzz::scratch_folder();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    folder.write("in.vd9", bytes);
    int result = -2;
    if (!read_definition(folder / "in.vd9", result))
        return 0;
    fuzz::expect(result == 0 || result == DEFINITION_DAMAGED);
    if (result == 0)
        fuzz::expect(bytes.find("RECSIZE") != std::string_view::npos &&
                     (bytes.back() == '\n' || bytes.back() == '\r'));
    const std::string read = fuzz::snapshot(index_definition_options());
    write_index_definition(folder / "out.vd9");
    fuzz::expect(read_definition(folder / "out.vd9", result) && result == 0);
    fuzz::expect(fuzz::snapshot(index_definition_options()) == read);
    return 0;
}

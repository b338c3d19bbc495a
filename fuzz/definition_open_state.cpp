// The launcher's open-state readers over any definition file, ".vd9" and ".vd8": each gives
// -1, 0 or 1 without a crash and changes no setting; a ".vd9" file has an answer only when it
// names both the version and the marker, and a ".vd8" file is open only with "OPEN: " in it.

#include "indexdata/definition_open_state.h"
#include "indexdata/index_definition.h"
#include "indexdata/library_state.h"
#include "option_table_checks.h"

#include <cstdint>
#include <string>
#include <string_view>

using namespace veldor;

namespace {

// Runs `reader` on `name`; its result, or -2 when the keys for its messages ran out.
int open_state(int (*reader)(std::string_view), const std::string& name)
{
    reset_library_state();
    const std::string before = fuzz::snapshot(index_definition_options());
    int state = -2;
    fuzz::run_with_keys([&] { state = reader(name); });
    fuzz::expect(fuzz::snapshot(index_definition_options()) == before);
    return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto& folder = fuzz::scratch_folder();
    folder.write("in.vd9", bytes);
    folder.write("in.vd8", bytes);

    const int text_state = open_state(read_definition_open_state, folder / "in.vd9");
    fuzz::expect(text_state >= -2 && text_state <= 1);
    // The line reader drops control characters, so a key may have them inside.
    std::string shown;
    for (const char c : bytes)
        if (c == '\n' || c == '\r' || static_cast<unsigned char>(c) >= 32)
            shown += c;
    if (text_state >= 0)
        fuzz::expect(shown.find("INF_DEF9") != std::string::npos &&
                     shown.find("CURRENTLY_OPEN_STRING") != std::string::npos);

    const int binary_state = open_state(read_v8_definition_open_state, folder / "in.vd8");
    fuzz::expect(binary_state >= -2 && binary_state <= 1);
    if (binary_state == 1)
        fuzz::expect(bytes.find("OPEN: ") != std::string_view::npos);
    return 0;
}

// Older ".AUT" authority files from outside: any input is read without a crash, and afterwards
// the description holds at most 254 characters and no control character, and every switch is
// 0 or 1. The options read then write as an ".au9" file and read back to the same settings.

#include "files/authority_options.h"
#include "files/settings_files.h"
#include "fuzz_support.h"
#include "indexdata/authority_settings.h"
#include "indexdata/library_state.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

using namespace veldor;

namespace {

struct Settings {
    std::string description;
    std::array<std::int16_t, 7> switches;
    bool operator==(const Settings&) const = default;
};

Settings settings()
{
    return {AUTHORITY_DESCRIPTION,
            {USE_AUTHORITY_TABLE, ADD_TO_AUTHORITY_TABLE, DISPLAY_ON_LINE,
             LINK_CURRENT_TABLE_OF_AUTHORITIES, REGENERATE_AUTHORITY_TABLE, NON_HIERARCHICAL_LIST,
             AUTOCOMPLETE_ON}};
}

void reset()
{
    reset_library_state();
    reset_settings_files();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto& folder = fuzz::scratch_folder();
    folder.write("in.AUT", std::string_view(reinterpret_cast<const char*>(data), size));
    reset();
    plat::fs::File file = plat::fs::open(folder / "in.AUT", plat::fs::OpenFlags{});
    fuzz::expect(file.is_open());
    fuzz::expect(load_v8_authority_options(file) == 0 && !file.is_open());
    const Settings taken = settings();
    fuzz::expect(taken.description.size() < AUTHORITY_DESCRIPTION_SIZE);
    fuzz::expect(std::none_of(taken.description.begin(), taken.description.end(),
                              [](char c) { return static_cast<unsigned char>(c) < ' '; }));
    for (const std::int16_t value : taken.switches)
        fuzz::expect(value == 0 || value == 1);

    fuzz::expect(save_authority_options(folder / "out.au9") == 0);
    reset();
    plat::fs::Stream stream = plat::fs::fopen(folder / "out.au9", "rb");
    fuzz::expect(stream.is_open());
    load_authority_options(stream);
    fuzz::expect(settings() == taken);
    return 0;
}

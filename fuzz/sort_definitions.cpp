// Sort definition files from outside, both the ".sr9" text form and the old binary ".SRT":
// any input is read without a crash, and afterwards every text setting fits its buffer, every
// number lies within its row's limits and every collation table still ends keys.

#include "fuzz_support.h"
#include "indexdata/library_state.h"
#include "indexdata/word_lists.h"
#include "platform/console_device.h"
#include "platform/memory_device.h"
#include "sortmerge/collation_tables.h"
#include "sortmerge/sort_definition.h"
#include "sortmerge/sort_settings.h"

#include <cstdint>
#include <string>
#include <string_view>

using namespace veldor;

namespace {

// `finished`: the reader ran to its end (the keys for its messages did not run out first).
void check_settings(bool finished)
{
    for (const OptionDef& row : sort_options()) {
        if (row.type > 0) {
            fuzz::expect(std::get<std::string*>(row.target)->size() <
                         static_cast<std::size_t>(row.type));
        } else if (row.type != OPTION_HEX_ARRAY) {
            const std::int64_t value = option_number(row);
            fuzz::expect(value >= row.minimum && value <= row.maximum);
        }
    }
    fuzz::expect(!finished || (WBW_TABLE[0] == 0 && LBL_TABLE[0] == 0));
    for (int n = 1; n <= ignored_words_count(ignored_words); ++n)
        fuzz::expect(ignored_words_get(ignored_words, n).size() < 80);
}

// Reads `name` with `loader`; false when the keys for its messages ran out.
bool read_file(const std::string& name, int (*loader)(plat::fs::Stream&))
{
    return fuzz::read_with_keys(name, [&](plat::fs::Stream& stream) { loader(stream); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto& folder = fuzz::scratch_folder();
    folder.write("in.def", std::string_view(reinterpret_cast<const char*>(data), size));
    for (auto loader : {load_v8_sort_definition, load_sort_definition}) {
        reset_library_state();
        // The settings start within their limits, as after any start-up.
        DRIVE = 'C';
        check_settings(read_file(folder / "in.def", loader));
    }
    return 0;
}

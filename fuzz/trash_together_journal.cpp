// The journal of files sent to the trash together over any text: read without a crash, and a
// journal it accepts holds absolute paths and plain names only, and reads back from its own
// written form.

#include "platform/trash_together.h"
#include "fuzz_support.h"

#include <cstdint>
#include <string_view>

using namespace veldor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto places = plat::trash::parse_together_journal(text);
    if (!places)
        return 0;
    for (const plat::trash::TrashPlace& place : *places) {
        fuzz::expect(place.source.starts_with('/') && place.root.starts_with('/'));
        fuzz::expect(!place.name.empty() && place.name.find('/') == std::string::npos &&
                     place.name != "." && place.name != "..");
    }
    fuzz::expect(plat::trash::parse_together_journal(
                     plat::trash::together_journal_text(*places)) == places);
    return 0;
}

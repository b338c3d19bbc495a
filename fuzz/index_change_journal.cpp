// The journal of a staged index change over any text: read without a crash, and a journal it
// accepts names only slots in range, each once, and files of the index beside it, and reads back
// from its own written form.

#include "indexdata/index_change.h"
#include "fuzz_support.h"

#include <cstdint>
#include <set>
#include <string_view>

using namespace veldor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto entries = parse_index_change_journal(text, "book");
    if (!entries)
        return 0;
    std::set<int> slots;
    for (const IndexChangeEntry& entry : *entries) {
        fuzz::expect(entry.slot >= 1 && entry.slot <= INDEX_CHANGE_MOST_FILES);
        fuzz::expect(slots.insert(entry.slot).second);
        fuzz::expect(entry.target.starts_with("book") && entry.target.size() > 4 &&
                     entry.target.find('/') == std::string::npos);
    }
    fuzz::expect(parse_index_change_journal(index_change_journal_text(*entries), "book") ==
                 entries);
    return 0;
}

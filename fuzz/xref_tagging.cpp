// Tagging after a merge from batch-12 records from outside: the input's lines become the
// records of batch 12 of a small index, all of them counted as checked, and the entries they
// name are tagged, Full or Tag only. Any records tag without a crash, each entry keeps its text
// or, when it holds a cross-reference, has the tag (and the heading) after it, and no entry
// passes the record length.

#include "xref_index.h"

#include "sortmerge/merge_settings.h"
#include "xref/xref_records.h"
#include "xref/xref_tagging.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace veldor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto [settings, records] = fuzz::xref_input_of(data, size);

    fuzz::XrefIndexRun run(records);
    CROSS_REFERENCE = 1;
    TAG_XREF = static_cast<std::int16_t>(1 + (settings & 1));
    xref_check_ran = true;
    xref_records_checked = static_cast<std::int32_t>(records.size());
    for (int i = 0; i < 8; ++i)
        run.dev.idle(1000).key(plat::con::VK_ESCAPE);
    try {
        entry_count = open_batches(index_path) + 1;
        std::vector<std::string> before;
        for (std::int32_t entry = 1; entry < entry_count; ++entry)
            before.emplace_back(get_entry_text(entry));
        tag_bad_cross_references(entry_count);
        for (std::int32_t entry = 1; entry < entry_count; ++entry) {
            const std::string& old = before[static_cast<std::size_t>(entry - 1)];
            const std::string now(get_entry_text(entry));
            // Only an entry that holds a cross-reference is tagged.
            fuzz::expect(now == old ||
                         (now.starts_with(old + XREF_TAG) && old.find("^see") != std::string::npos));
        }
        close_batches();
        fuzz::expect(fuzz::xref_entries_fit());
        fuzz::expect(xref_records_checked == 0);
    } catch (const plat::con::ScriptExhausted&) {
    }
    return 0;
}

// Tagging after a merge from batch-12 records from outside: the input's lines become the
// records of batch 12 of a small index, all of them counted as checked, and the entries they
// name are tagged, Full or Tag only. Any records tag without a crash, each entry keeps its text
// or, when it holds a cross-reference, has the tag (and the heading) after it, and no entry
// passes the record length. An entry is tagged, once, exactly when a bad record names its
// heading (as the merge groups headings: case aside, whatever its letters) and its target, of
// a kind the entry holds, and the tag fits.

#include "xref_index.h"

#include "indexdata/entry_page_merge.h"
#include "indexdata/see_references.h"
#include "sortmerge/merge_groups.h"
#include "sortmerge/merge_settings.h"
#include "xref/xref_records.h"
#include "xref/xref_tagging.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace veldor;

namespace {

// The heading a target names, its tag and page blocker aside.
std::string_view named(std::string_view target)
{
    return without_page_blocker(target_without_tag(target));
}

// Whether a bad record of `records` asks for a tag in `entry` (which has one target): it names
// the entry's heading and target, and the entry holds its kind of reference.
bool tag_asked_for(const std::string& entry, const std::vector<std::string>& records)
{
    const std::vector<std::string_view> targets = targets_as_read(entry);
    if (targets.size() != 1)
        return false;
    const std::string heading = heading_identity(split_entry_parts(entry).heading);
    return std::any_of(records.begin(), records.end(), [&](const std::string& record) {
        const XrefRecord xref = split_xref_record(record);
        const std::string_view see = xref.see_also() ? "^see also^" : "^see^";
        return xref.bad() && heading_identity(xref.referrer) == heading &&
               entry.find(see) != std::string::npos && named(xref.target) == named(targets[0]);
    });
}

}  // namespace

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
        tag_bad_cross_references();
        for (std::int32_t entry = 1; entry < entry_count; ++entry) {
            const std::string& old = before[static_cast<std::size_t>(entry - 1)];
            const std::string now(get_entry_text(entry));
            // Only an entry that holds a cross-reference is tagged.
            fuzz::expect(now == old ||
                         (now.starts_with(old + XREF_TAG) && old.find("^see") != std::string::npos));
            // Each entry holds one target: tagged once where asked for and the tag fits.
            const bool fits = old.size() + XREF_TAG.size() < RECSIZE;
            fuzz::expect((now != old) == (fits && tag_asked_for(old, records)));
            fuzz::expect(now.find(XREF_TAG, old.size() + 1) == std::string::npos);
        }
        close_batches();
        fuzz::expect(fuzz::xref_entries_fit());
        fuzz::expect(xref_records_checked == 0);
    } catch (const plat::con::ScriptExhausted&) {
    }
    return 0;
}

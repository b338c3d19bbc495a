// The cross-reference check on batch-12 records from outside: the input's lines become the
// records of batch 12 (a code byte among them or not) of a small index, and the check of a
// merge's end runs on them, strict or not, with anchors or not. Any records are checked without
// a crash; each record with one code byte keeps its target, its referring heading and its kind
// of reference (the code's oddness) under its new status, no entry passes the record length,
// and the report is written.

#include "xref_index.h"

#include "sortmerge/merge_settings.h"
#include "xref/xref_check.h"
#include "xref/xref_records.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

using namespace veldor;

namespace {

using Reference = std::tuple<std::string, std::string, bool>;

// The references of the records that hold one code byte, as the merge writes them: target,
// referring heading, and whether a see-also reference; sorted, as the check sorts the records.
std::vector<Reference> references_of(const std::vector<std::string>& records)
{
    std::vector<Reference> references;
    for (const std::string& record : records) {
        const auto codes = std::count_if(record.begin(), record.end(), [](char c) {
            return c >= 1 && c <= XREF_LAST_CODE;
        });
        if (codes != 1)
            continue;
        const XrefRecord split = split_xref_record(record);
        references.emplace_back(split.target, split.referrer, split.see_also());
    }
    std::sort(references.begin(), references.end());
    return references;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto [settings, records] = fuzz::xref_input_of(data, size);

    fuzz::XrefIndexRun run(records);
    CROSS_REFERENCE = static_cast<std::int16_t>(1 + (settings & 1));
    xref_hypertext_tags = static_cast<std::int16_t>((settings >> 1) & 1);
    TAG_XREF = 1;  // no menu at the end
    for (int i = 0; i < 64; ++i)
        run.dev.idle(1000).key(plat::con::VK_ESCAPE);
    try {
        xref::run_cross_reference_check();
        fuzz::expect(xref_records_checked == static_cast<std::int32_t>(records.size()));
        fuzz::expect(open_batch_file(index_path, cross_reference_batch) == 0);
        std::vector<std::string> checked;
        for (std::int32_t r = 1; r <= xref_records_checked; ++r)
            checked.push_back(read_batch_record(cross_reference_batch, r));
        close_batch_file(cross_reference_batch);
        fuzz::expect(references_of(checked) == references_of(records));
        fuzz::expect(fuzz::xref_entries_fit());
        fuzz::expect(plat::fs::exists(index_path + ".XRF"));
    } catch (const plat::con::ScriptExhausted&) {
    }
    return 0;
}

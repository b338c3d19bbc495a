// The cross-reference check on batch-12 records from outside: the input's lines become the
// records of batch 12 (a code byte among them or not) of a small index, and the check of a
// merge's end runs on them, strict or not, with anchors or not. Any records are checked without
// a crash; each record then holds a code, no entry passes the record length, and the report is
// written.

#include "xref_index.h"

#include "indexdata/library_state.h"
#include "platform/memory_device.h"
#include "sortmerge/merge_settings.h"
#include "xref/xref_check.h"
#include "xref/xref_records.h"

#include <cstdint>
#include <string>

using namespace veldor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::uint8_t settings = input.empty() ? 0 : static_cast<std::uint8_t>(input.front());
    if (!input.empty())
        input.remove_prefix(1);
    const std::vector<std::string> records = fuzz::xref_records_of(input);

    reset_library_state();
    reset_xref_records();
    plat::con::MemoryDevice dev({80, 25});
    plat::con::set_device(&dev);
    fuzz::make_xref_index(records);
    CROSS_REFERENCE = static_cast<std::int16_t>(1 + (settings & 1));
    xref_hypertext_tags = static_cast<std::int16_t>((settings >> 1) & 1);
    TAG_XREF = 1;  // no menu at the end
    for (int i = 0; i < 64; ++i)
        dev.idle(1000).key(plat::con::VK_ESCAPE);
    try {
        xref::run_cross_reference_check();
        fuzz::expect(xref_records_checked == static_cast<std::int32_t>(records.size()));
        fuzz::expect(open_batch_file(index_path, cross_reference_batch) == 0);
        for (std::int32_t r = 1; r <= xref_records_checked; ++r) {
            const XrefRecord checked =
                split_xref_record(read_batch_record(cross_reference_batch, r));
            fuzz::expect(checked.code >= 1 && checked.code <= XREF_LAST_CODE);
        }
        close_batch_file(cross_reference_batch);
        fuzz::expect(fuzz::xref_entries_fit());
        fuzz::expect(plat::fs::exists(index_path + ".XRF"));
    } catch (const plat::con::ScriptExhausted&) {
    }
    plat::con::set_device(nullptr);
    reset_xref_records();
    reset_library_state();
    return 0;
}

// Batch 12's records and the merge's hook that writes them; see the header.
#include "xref/xref_records.h"

#include "console/error_display.h"
#include "indexdata/batch_file.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"
#include "indexdata/see_references.h"
#include "platform/files.h"
#include "sortmerge/merge_driver.h"
#include "sortmerge/merge_settings.h"

#include <array>

namespace veldor {

namespace {

// A text without the bytes that stand for codes, so that a record's code is found where it was
// written.
std::string without_code_bytes(std::string_view text)
{
    std::string kept;
    kept.reserve(text.size());
    for (const char c : text)
        if (static_cast<unsigned char>(c) > XREF_LAST_CODE || c == '\0')
            kept.push_back(c);
    return kept;
}

constexpr std::array<const char*, XREF_LAST_CODE / 2> status_texts = {
    "Not found", "Found no page ref", "Present", "Bad first letter", "Incomplete match"};

}  // namespace

XrefRecord split_xref_record(std::string_view record)
{
    XrefRecord split;
    const std::size_t at = find_xref_code(record);
    if (at == std::string_view::npos) {
        split.target = record;
        return split;
    }
    split.target = record.substr(0, at);
    split.referrer = record.substr(at + 1);
    split.code = static_cast<unsigned char>(record[at]);
    split.has_code = true;
    return split;
}

std::string join_xref_record(std::string_view target, int code, std::string_view referrer,
                             std::size_t record_size)
{
    if (target.size() + 1 > record_size)
        return {};
    std::string record(target);
    record.push_back(static_cast<char>(code));
    record.append(referrer.substr(0, record_size - record.size()));
    return record;
}

const char* xref_status_text(int code)
{
    const int index = (code - 1) / 2;
    return code >= 1 && code <= XREF_LAST_CODE ? status_texts[static_cast<std::size_t>(index)]
                                               : status_texts[0];
}

std::int32_t xref::record_cross_references(std::string_view heading,
                                           std::span<const PageRef> list, int n,
                                           std::int32_t record_count)
{
    plat::fs::File& batch = batch_table[cross_reference_batch].file;
    if (CROSS_REFERENCE == 0 || !batch.is_open())
        return 0;
    const std::string referrer = without_code_bytes(heading);
    for (int i = 1; i <= n && static_cast<std::size_t>(i) < list.size(); ++i) {
        const PageRef& ref = list[static_cast<std::size_t>(i)];
        if (ref.ref_kind != REF_SEE_ALSO && ref.ref_kind != REF_SEE)
            continue;
        // A target tagged by an earlier check is checked, and tagged, as the target it names.
        const std::string target = without_code_bytes(target_without_tag(ref.page));
        const std::string record = join_xref_record(target, ref.ref_kind, referrer, RECSIZE);
        if (record.empty()) {
            // A target the record cannot hold could never be checked.
            report_merge_message(index_path, heading, target,
                                 "Cross-reference too long to check");
            continue;
        }
        if (write_batch_record(cross_reference_batch, record_count, record) != 1) {
            // The unfinished batch is the merge's new file, which the merge removes once the
            // check is off; the batch of an earlier merge goes too, so that nothing checks it.
            show_error(MSG_CANT_OPEN_XREF_FILE, ERROR_BOX);
            plat::fs::remove(batch_file_name(index_path, cross_reference_batch));
            CROSS_REFERENCE = 0;
            return 0;
        }
        ++record_count;
    }
    return record_count;
}

}  // namespace veldor

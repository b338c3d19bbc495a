// Tagging the entries whose cross-references the check found bad; see the header.
#include "xref/xref_tagging.h"

#include "find/find_entries.h"
#include "xref/target_tag.h"
#include "xref/xref_records.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/program_exit.h"
#include "console/scoped_value.h"
#include "console/screen.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/entry_page_merge.h"
#include "indexdata/file_failure.h"
#include "indexdata/index_definition.h"
#include "indexdata/memory_pool.h"
#include "indexdata/message_codes.h"
#include "indexdata/progress_count.h"
#include "indexdata/sort_letter.h"
#include "sortmerge/merge_settings.h"

#include <string>

namespace veldor {

namespace {

// The referring heading as find_reference_target takes it: from its first sortable letter on,
// its small letters a to z made capitals.
std::string heading_sought(std::string_view referrer)
{
    const std::ptrdiff_t at = first_sort_letter(referrer);
    std::string sought(at < 0 ? std::string_view{} : referrer.substr(static_cast<std::size_t>(at)));
    for (char& c : sought)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return sought;
}

struct TagFindings {
    bool too_long = false;  // not even the tag fitted
    bool heading = false;   // the tag fitted, the missing heading did not
};

// Tags the reference in the entry that holds it: among the entries of the referring heading
// (its records, and its case and markup variants the merge wrote apart), the first whose
// targets hold the target untagged. Not the first entry that merely begins with the heading: a
// heading's targets may stand in several records, and a tag behind another target would name
// what that target is not. False, with the failure noted, when the record could not be written.
bool tag_entry(const XrefRecord& xref, std::int32_t count, TagFindings& findings,
               FileFailure& failure)
{
    const std::string sought = heading_sought(xref.referrer);
    const int mode = xref.see_also() ? FIND_SEE_ALSO_REFERENCE : FIND_SEE_REFERENCE;
    std::string text;
    for (std::int32_t entry = 0;
         (entry = find_reference_target(sought, count, text, mode, entry + 1)) != 0;) {
        if (heading_sought(split_entry_parts(text).heading) != sought)
            continue;
        switch (tag_target(text, xref.target, TAG_XREF == 1)) {
        case TagOutcome::tagged:
            break;
        case TagOutcome::heading_left_out:
            findings.heading = true;
            break;
        case TagOutcome::too_long:
            findings.too_long = true;
            continue;
        case TagOutcome::already_tagged:
        case TagOutcome::no_target:
            continue;
        }
        std::int32_t record = 0;
        const int batch = entry_to_batch_record(entry, record);
        const bool written = write_batch_record(batch, record, text) == 1;
        if (!written)
            failure.note(FileStep::write);
        forget_cached_entry();
        return written;
    }
    return true;
}

// However the tagging ends, the check it followed is forgotten: a later merge whose check
// does not run tags nothing.
struct ForgetTheCheck {
    ForgetTheCheck() = default;
    ForgetTheCheck(const ForgetTheCheck&) = delete;
    ForgetTheCheck& operator=(const ForgetTheCheck&) = delete;
    ~ForgetTheCheck() { reset_xref_records(); }
};

}  // namespace

void tag_bad_cross_references(std::int32_t count)
{
    const ForgetTheCheck forget;
    // Without a tag text a tagged target could not be told from one never tagged, and every
    // later merge would add the missing heading again.
    if (CROSS_REFERENCE == 0 || TAG_XREF == 0 || XREF_TAG.empty() || !xref_check_ran)
        return;
    TagFindings findings;
    FileFailure failure;
    {
        // The entries are read from their batches meanwhile.
        const ScopedValue instasort(INSTASORT, std::int16_t{0});
        if (open_batch_file(index_path, cross_reference_batch) != 0)
            throw ProgramExit{1};
        cprintf("\x0c%nTagging missing cross references..\n\n", colour_information);
        for (std::int32_t record = 1; record <= xref_records_checked; ++record) {
            show_progress_count(record);
            const XrefRecord xref =
                split_xref_record(read_batch_record(cross_reference_batch, record));
            if (xref.bad() && !tag_entry(xref, count, findings, failure)) {
                show_error(failure.message(), ERROR_BOX);
                break;
            }
        }
        close_batch_file(cross_reference_batch);
    }
    if (findings.too_long)
        show_error(MSG_REFERENCES_TOO_LONG_TO_TAG, ERROR_BOX);
    if (findings.heading)
        show_error(MSG_REFS_TAGGED_WITHOUT_HEADING, ERROR_BOX);
}

}  // namespace veldor

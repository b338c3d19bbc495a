// Tagging the entries whose cross-references the check found bad; see the header.
#include "xref/xref_tagging.h"

#include "xref/target_tag.h"
#include "xref/xref_records.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/program_exit.h"
#include "console/screen.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/entry_batches.h"
#include "indexdata/entry_page_merge.h"
#include "indexdata/file_failure.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"
#include "indexdata/progress_count.h"
#include "platform/files.h"
#include "sortmerge/merge_groups.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/record_window.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace veldor {

namespace {

// A bad reference waiting for the entry that holds it.
struct BadReference {
    std::string target;
    bool see_also = false;
    bool tagged = false;
    // An entry of its heading that holds it had no room for the tag.
    bool met_no_room = false;
};

// The check's bad references by the heading that holds them, in the order the check left
// them.
using BadReferences = std::unordered_map<std::string, std::vector<BadReference>>;

struct TagFindings {
    bool too_long = false;  // not even the tag fitted
    bool heading = false;   // the tag fitted, the missing heading did not
};

// The records the check looked at, from batch 12 (which must be open), those it found bad
// kept.
BadReferences read_bad_references()
{
    BadReferences bad;
    for (std::int32_t record = 1; record <= xref_records_checked; ++record) {
        show_progress_count(record);
        XrefRecord xref = split_xref_record(read_batch_record(cross_reference_batch, record));
        if (xref.bad())
            bad[heading_identity(xref.referrer)].push_back({std::move(xref.target), xref.see_also()});
    }
    return bad;
}

// Without its blanks at either end, as the see texts are looked for inside entries.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Which kinds of reference an entry holds, by the see texts in it.
struct KindsHeld {
    bool see = false;
    bool see_also = false;

    explicit KindsHeld(std::string_view text)
    {
        const std::string_view see_text = trimmed(SEE);
        const std::string_view see_also_text = trimmed(SEE_TEXT);
        see = !see_text.empty() && text.find(see_text) != std::string_view::npos;
        see_also = !see_also_text.empty() && text.find(see_also_text) != std::string_view::npos;
    }
    bool any() const { return see || see_also; }
    bool holds(const BadReference& reference) const
    {
        return reference.see_also ? see_also : see;
    }
};

// Tags, in the entry `text`, each reference of its heading still waiting whose kind the entry
// holds. The first entry of the heading (its records, and its case variants the merge wrote
// apart) whose targets hold the target untagged takes the tag, behind that target only: a
// heading's targets may stand in several records, and a tag behind another target would name
// what that target is not. True when the text changed.
bool tag_entry(std::string& text, KindsHeld kinds, std::vector<BadReference>& waiting,
               TagFindings& findings)
{
    bool changed = false;
    for (BadReference& reference : waiting) {
        if (reference.tagged || !kinds.holds(reference))
            continue;
        switch (tag_target(text, reference.target, TAG_XREF == 1)) {
        case TagOutcome::heading_left_out:
            findings.heading = true;
            [[fallthrough]];
        case TagOutcome::tagged:
            reference.tagged = true;
            changed = true;
            break;
        case TagOutcome::too_long:
            reference.met_no_room = true;
            break;
        case TagOutcome::already_tagged:
        case TagOutcome::no_target:
            break;
        }
    }
    return changed;
}

// Walks the records of `batch` once, tagging the entries of the headings with bad references,
// each record written back on its own as soon as it is tagged. False, with the failure noted,
// when a record could not be written.
bool tag_batch(int batch, BadReferences& bad, TagFindings& findings, FileFailure& failure)
{
    BatchRow& row = batch_table[static_cast<std::size_t>(batch)];
    RecordWindow window;
    place_window(row.file, window, 1, row.header.record_count);
    for (std::int32_t record = 1; record < row.header.record_count; ++record) {
        const std::string_view text = read_window_record(row.file, window);
        if (window.failed) {
            std::string message;
            format_to_buffer(message, 80, "Can't read record %ld, batch %d", record, batch);
            end_on_failure(message, colour_error);
        }
        const KindsHeld kinds(text);
        if (!kinds.any() || is_marker_record(text))
            continue;
        const auto waiting = bad.find(heading_identity(split_entry_parts(text).heading));
        if (waiting == bad.end())
            continue;
        std::string entry(text);
        if (!tag_entry(entry, kinds, waiting->second, findings))
            continue;
        if (write_batch_record(batch, record, entry) != 1) {
            failure.note(FileStep::write);
            return false;
        }
        // The window reads on from where the file stands.
        if (row.file.seek(window.next_read, plat::fs::Origin::begin) != window.next_read) {
            failure.note(FileStep::write);
            return false;
        }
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

void tag_bad_cross_references()
{
    const ForgetTheCheck forget;
    // Without a tag text a tagged target could not be told from one never tagged, and every
    // later merge would add the missing heading again.
    if (CROSS_REFERENCE == 0 || TAG_XREF == 0 || XREF_TAG.empty() || !xref_check_ran)
        return;
    if (open_batch_file(index_path, cross_reference_batch) != 0)
        throw ProgramExit{1};
    cprintf("\x0c%nTagging missing cross references..\n\n", colour_information);
    BadReferences bad = read_bad_references();
    close_batch_file(cross_reference_batch);

    // Every batch is walked, not only the one a referring heading's letter names: an entry
    // stands in the batch it was filed in, under the code page and the tables of that day.
    TagFindings findings;
    FileFailure failure;
    for (int batch = 1; batch <= final_batch && !bad.empty(); ++batch) {
        if (!tag_batch(batch, bad, findings, failure)) {
            show_error(failure.message(), ERROR_BOX);
            break;
        }
    }
    for (const auto& [heading, references] : bad)
        for (const BadReference& reference : references)
            findings.too_long = findings.too_long || (reference.met_no_room && !reference.tagged);
    if (findings.too_long)
        show_error(MSG_REFERENCES_TOO_LONG_TO_TAG, ERROR_BOX);
    if (findings.heading)
        show_error(MSG_REFS_TAGGED_WITHOUT_HEADING, ERROR_BOX);
}

}  // namespace veldor

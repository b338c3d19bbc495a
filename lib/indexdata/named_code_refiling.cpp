/*
 * Moves entries that begin with a named code out of batch 11 into the letter batches where
 * entry_batch places them. The entries are first collected, then each batch that changes is
 * written anew as a staged file of an IndexChange, and one commit puts them all in place. The
 * headers in batch_table stay as they were until that commit has succeeded; then the changed
 * batches are reopened under their new headers. The outcome and the entries' texts travel in a
 * NamedCodeRefiling, from which the report is made.
 */
#include "indexdata/named_code_refiling.h"

#include "console/formatted_output.h"
#include "console/program_exit.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/entry_batches.h"
#include "indexdata/index_change.h"
#include "indexdata/index_definition.h"
#include "indexdata/sort_letter.h"
#include "platform/error_text.h"
#include "platform/files.h"

#include <array>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

namespace veldor {

namespace {

// A record of batch 11 to move: its place there, its text and the batch it belongs in.
struct Misfiled {
    // Counted from 1, as record 0 of a batch is its header.
    std::int32_t record = 0;
    std::string text;
    int batch = 0;
};

// Returns the records in ascending order, which stage_final_batch relies on when it copies the
// stretches between them.
std::vector<Misfiled> find_misfiled()
{
    std::vector<Misfiled> found;
    // The count includes the header record, so a batch with a count of 1 holds no entries and the
    // loop does not run.
    const std::int32_t count = batch_table[final_batch].header.record_count;
    for (std::int32_t record = 1; record < count; ++record) {
        std::string text = read_batch_record(final_batch, record);
        if (!begins_with_named_code(text))
            continue;
        const int batch = entry_batch(text);
        // An entry that entry_batch places anywhere but in batches 1 to 10 stays where it is. This
        // also keeps the subscripts made from `batch` in stage_batches within their array.
        if (batch >= 1 && batch < final_batch)
            found.push_back({record, std::move(text), batch});
    }
    return found;
}

// Widened to 64 bits before the multiplication, so the offset in a large batch does not overflow.
std::int64_t offset_of(std::int32_t record) { return std::int64_t{record} * RECSIZE; }

// A staged batch being written: false from the first failure on, errno saying why.
class StagedBatch {
public:
    // If staging or opening fails, ok_ stays false and every later call does nothing, so callers
    // write straight through and ask once, at finish.
    StagedBatch(IndexChange& change, std::string_view index_path, int batch)
    {
        const std::optional<std::string> staged =
            change.stage(batch_file_name(index_path, batch));
        if (!staged)
            return;
        plat::fs::OpenFlags flags;
        flags.access = plat::fs::Access::write;
        flags.share = plat::fs::Share::deny_all;
        file_ = plat::fs::open(*staged, flags);
        ok_ = static_cast<bool>(file_);
    }

    // Records `first` up to (not including) `end` of the batch as held.
    void copy(int batch, std::int32_t first, std::int32_t end)
    {
        // An empty stretch is skipped and is no failure; it arises when two neighbouring records
        // both move. A copy that is not whole counts as failed.
        if (ok_ && end > first)
            ok_ = file_.write_from(batch_table[static_cast<std::size_t>(batch)].file,
                                   offset_of(first),
                                   static_cast<std::size_t>(offset_of(end - first))) ==
                  plat::fs::Copied::whole;
    }

    // `text` as a record of its own.
    void append(std::string_view text)
    {
        // Cut or padded with zero bytes to exactly RECSIZE, since records are found by multiplying
        // their number by that size.
        std::string bytes(text.substr(0, RECSIZE));
        bytes.resize(RECSIZE, '\0');
        write(bytes);
    }

    // The header record, written over the first record's place.
    void header(const BatchHeader& header)
    {
        const auto bytes = encode_batch_header(header);
        std::string record(bytes.begin(), bytes.end());
        record.resize(RECSIZE, '\0');
        // Goes back to the start from wherever writing had reached. Afterwards the position is
        // just behind the header, where record 1 belongs.
        if (ok_)
            ok_ = file_.seek(0, plat::fs::Origin::begin) == 0;
        write(record);
    }

    // The close counts as part of the writing, so a failure reported only then still makes the
    // batch fail.
    bool finish() { return ok_ && (ok_ = file_.close()); }

private:
    void write(const std::string& bytes)
    {
        if (ok_)
            ok_ = file_.write(bytes.data(), bytes.size()) == static_cast<long>(bytes.size());
    }

    plat::fs::File file_;
    bool ok_ = false;
};

// A sorted prefix that covered `record`, taken out of its batch, now ends before it.
void cut_sorted_prefix(std::int32_t& prefix, std::int32_t record)
{
    // A prefix of 10 reaches record 11: taking out record 5 leaves 3, which reaches record 4,
    // while taking out record 12 leaves it at 10. As records come in ascending order, the first
    // one that cuts the prefix settles it.
    if (record <= prefix + 1)
        prefix = record - 2;
}

// Stages batch `batch` of batches 1 to 10 with the entries that belong in it appended; false
// when that failed. `header` becomes its new header.
bool stage_letter_batch(IndexChange& change, std::string_view index_path, int batch,
                        const std::vector<Misfiled>& misfiled, BatchHeader& header)
{
    StagedBatch staged(change, index_path, batch);
    // Starts at 0, so the old header is copied too and holds the first record's place until the
    // new one is written over it. The sorted prefixes need no change, as the new entries go behind
    // all the old ones.
    staged.copy(batch, 0, header.record_count);
    for (const Misfiled& entry : misfiled) {
        if (entry.batch == batch) {
            staged.append(entry.text);
            ++header.record_count;
        }
    }
    staged.header(header);
    return staged.finish();
}

// Stages batch 11 without the entries that move; false when that failed. `header` becomes its
// new header.
bool stage_final_batch(IndexChange& change, std::string_view index_path,
                       const std::vector<Misfiled>& misfiled, BatchHeader& header)
{
    StagedBatch staged(change, index_path, final_batch);
    // Written now only to fill the first record's place, so that the entries copied next start at
    // record 1; the final header replaces it at the end.
    staged.header(header);
    std::int32_t kept_from = 1;
    for (const Misfiled& entry : misfiled) {
        // Copies the stretch kept before each moved record. With a count of 8 and records 3 and 4
        // moving, it copies 1 to 2, then nothing, and the copy after the loop takes 5 to 7; the
        // new count is 6.
        staged.copy(final_batch, kept_from, entry.record);
        kept_from = entry.record + 1;
        cut_sorted_prefix(header.sorted_word_by_word, entry.record);
        cut_sorted_prefix(header.sorted_letter_by_letter, entry.record);
    }
    // Needs the old record count as its end, so the count is lowered only afterwards.
    staged.copy(final_batch, kept_from, header.record_count);
    header.record_count -= static_cast<std::int32_t>(misfiled.size());
    staged.header(header);
    return staged.finish();
}

// Stages every batch that changes, with its new header in `headers`; false when one failed.
bool stage_batches(IndexChange& change, std::string_view index_path,
                   const std::vector<Misfiled>& misfiled, std::array<BatchHeader, 13>& headers)
{
    std::array<bool, final_batch> receives{};
    for (const Misfiled& entry : misfiled)
        receives[static_cast<std::size_t>(entry.batch)] = true;
    for (int batch = 1; batch < final_batch; ++batch)
        if (receives[static_cast<std::size_t>(batch)] &&
            !stage_letter_batch(change, index_path, batch, misfiled,
                                headers[static_cast<std::size_t>(batch)]))
            return false;
    // Always staged, as every moved entry leaves this batch and the caller has already returned
    // when there are none.
    return stage_final_batch(change, index_path, misfiled, headers[final_batch]);
}

}  // namespace

NamedCodeRefiling refile_named_code_entries(std::string_view index_path)
{
    NamedCodeRefiling refiling;
    const std::vector<Misfiled> misfiled = find_misfiled();
    if (misfiled.empty())
        return refiling;
    // Gathered before any file changes, so the report can list the entries whether the move
    // succeeds or not.
    for (const Misfiled& entry : misfiled)
        refiling.entries.add(entry.text);
    // Working copies: staging alters these, so after a failure the headers in batch_table still
    // describe the files held.
    std::array<BatchHeader, 13> headers{};
    for (int batch = 1; batch <= final_batch; ++batch)
        headers[static_cast<std::size_t>(batch)] =
            batch_table[static_cast<std::size_t>(batch)].header;

    IndexChange change(index_path);
    if (!stage_batches(change, index_path, misfiled, headers)) {
        refiling.error = errno;
        refiling.outcome = NamedCodeRefiling::Outcome::kept;
        return refiling;
    }
    if (!change.commit()) {
        refiling.error = change.error();
        // A journal still on the disk means the change is to be completed when the index is next
        // opened; without one the old batches stay as they are.
        refiling.outcome = plat::fs::exists_exact(index_change_journal_name(index_path))
                               ? NamedCodeRefiling::Outcome::pending
                               : NamedCodeRefiling::Outcome::kept;
        return refiling;
    }
    refiling.outcome = NamedCodeRefiling::Outcome::moved;
    // The files held are the old ones: the new ones are held in their place.
    for (int batch = 1; batch <= final_batch; ++batch) {
        BatchRow& row = batch_table[static_cast<std::size_t>(batch)];
        // Every staged batch has a different record count, so equal headers mark a batch whose
        // file was not replaced and can stay open.
        if (row.header == headers[static_cast<std::size_t>(batch)])
            continue;
        row.header = headers[static_cast<std::size_t>(batch)];
        close_batch_file(batch);
        // Ends the program on failure, as the row would otherwise describe a batch with no open
        // file behind it.
        if (open_batch_file(index_path, batch) != 0)
            program_exit(1);
    }
    // Records behind a moved one in batch 11 now have lower numbers, so an entry remembered by its
    // old place may no longer be the one found there.
    forget_cached_entry();
    return refiling;
}

// Says nothing when no entry was misfiled. Otherwise the wording follows the outcome, with
// singular or plural chosen by the number of entries.
void report_named_code_refiling(const NamedCodeRefiling& refiling, std::string_view index_path)
{
    using Outcome = NamedCodeRefiling::Outcome;
    const bool one = refiling.entries.count() == 1;
    const std::string entries =
        std::to_string(refiling.entries.count()) + (one ? " entry" : " entries");
    const std::string letters = one ? "its letter" : "their letters";
    switch (refiling.outcome) {
    case Outcome::none:
        return;
    case Outcome::moved:
        refiling.entries.show(entries + " an earlier version filed with the queries, as " +
                              (one ? "it begins" : "they begin") + "\nwith a character's code, " +
                              (one ? "is" : "are") + " now filed under " + letters + ":",
                              "Press any key");
        return;
    case Outcome::kept:
        refiling.entries.show("The " + entries + " that " + (one ? "begins" : "begin") +
                              " with a character's code can't be filed\nunder " + letters +
                              ": " + plat::error_text(refiling.error) + "\n" +
                              (one ? "It stays" : "They stay") +
                              " with the queries, left out of the output, until the\nindex is "
                              "next opened:",
                              "Press any key");
        return;
    // Unlike the other outcomes this one does not list the entries: the message goes to
    // end_on_failure, with the cause that the commit reported.
    case Outcome::pending: {
        std::string text;
        format_to_buffer(text, 3005,
                         "Can't replace the batches of %s\n%s\nThe entries that begin with a "
                         "character's code are filed under their letters when the index is "
                         "next opened",
                         index_path, plat::error_text(refiling.error));
        end_on_failure(text, colour_error);
    }
    }
}

}  // namespace veldor

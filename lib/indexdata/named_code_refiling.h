#pragma once
// Earlier versions filed an entry that begins with a character's named code ("[alpha]-amylase,
// 59") with the queries in batch 11, where the output's letters never look; such an entry is
// now filed under that character's letter, as it is when typed. The opening of an index in
// alphabetical order moves every such entry to the end of its letter's batch (unsorted there,
// as an entry typed without automatic sort), all at once through the index-change journal: a
// program killed on the way leaves the index as it was or with every entry moved, none lost or
// doubled. Queries, keyword records and bracketed text that is no code ("[sic]") stay.

#include "console/named_records.h"

#include <string_view>

namespace veldor {

struct NamedCodeRefiling {
    enum class Outcome {
        none,    // nothing to move
        moved,   // every one moved
        kept,    // the change failed before anything was put in place: the index is as it was
        pending  // it failed while the batches were put in place: the next touch finishes it
    };
    Outcome outcome = Outcome::none;
    // The entries to move, as stored.
    NamedRecords entries;
    // Why it failed (errno).
    int error = 0;
};

// Moves them in the batches of the index at `index_path`, which this program holds with their
// headers read; the batches changed are held again with their new headers.
NamedCodeRefiling refile_named_code_entries(std::string_view index_path);

// Tells the user what was moved, or why not, as the index opens; a failure that leaves the
// batches half in place ends the program (the next opening finishes the change).
void report_named_code_refiling(const NamedCodeRefiling& refiling, std::string_view index_path);

}  // namespace veldor

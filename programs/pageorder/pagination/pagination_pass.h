#pragma once
// A pagination pass over batches 1 to 10 of the open index (index_path, RECSIZE): every record
// is paginated (paginate_record.h) into new copies of the batches, which are put in place
// together once all are whole, so that the index is at every moment the old one or the whole
// paginated one. Problems are shown (and printed with printer messages on) and leave their
// records as they were; a batch that cannot be read or written (a read that gives less than
// it asked for included) ends the program with its message, the cause and what became of the
// index, and one whose header or records are damaged does so before anything is written.

#include "pagination/first_pages.h"

namespace veldor {

struct PaginationChoices {
    bool printer_messages = false;
    bool period_mode = false;
};

// True when no record had a problem.
bool paginate_batches(const FirstPages& pages, const PaginationChoices& choices);

}  // namespace veldor

#pragma once
// A pagination pass over batches 1 to 10 of the open index (index_path, RECSIZE): every record
// is paginated (paginate_record.h) and each batch replaced whole by its new copy, so that a
// batch is at every moment the old one or the new one. Problems are shown (and printed with
// printer messages on) and leave their records as they were; a batch that cannot be read or
// written ends the program with its message, and one whose header or records are damaged does
// so before the first batch is replaced.

#include "pagination/first_pages.h"

namespace veldor {

struct PaginationChoices {
    bool printer_messages = false;
    bool period_mode = false;
};

// True when no record had a problem.
bool paginate_batches(const FirstPages& pages, const PaginationChoices& choices);

}  // namespace veldor

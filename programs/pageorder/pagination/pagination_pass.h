#pragma once
// A pagination pass over batches 1 to 10 of the open index (index_path, RECSIZE): every record
// is paginated (paginate_record.h) into new copies of the batches, which are put in place
// together once all are whole, so that the index is at every moment the old one or the whole
// paginated one. Problems, and records that keep chapter|page numbers where no page
// references are read, are shown as they are met (and printed with printer messages on);
// problems leave their records as they were. A batch that cannot be read or written (a read
// that gives less than it asked for included) ends the program with its message, the cause and
// what became of the index, and one whose header or records are damaged does so before
// anything is written.

#include "pagination/first_pages.h"

#include "console/named_records.h"

namespace veldor {

struct PaginationChoices {
    bool printer_messages = false;
    bool period_mode = false;
};

// The records that keep chapter|page numbers, each with why: a record with a problem as it was
// read, any other as the pass leaves it (its page references paginated); none when every
// chapter|page number was paginated.
NamedRecords paginate_batches(const FirstPages& pages, const PaginationChoices& choices);

// The caption of the box that names them.
std::string kept_records_caption(std::size_t count);

}  // namespace veldor

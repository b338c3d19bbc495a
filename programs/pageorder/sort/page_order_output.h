#pragma once
// Where the page sort's records go: a ".PNO" text file (the prefix, the record, CR LF a line;
// it takes the place of an older file of its name only once whole), or the page-order index,
// whose batches are staged beside the index and put in place together with its definition.

#include "sort/batch_reader.h"
#include "sort/buffered_file.h"

#include "indexdata/batch_file.h"
#include "indexdata/index_change.h"
#include "platform/files.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

class PageOrderWriter {
public:
    virtual ~PageOrderWriter() = default;
    // Writes one record; a failure ends the program as its output says.
    virtual void write(std::string_view text) = 0;
};

class PageOrderTextFile : public PageOrderWriter {
public:
    // "Can't open new index: %s" ends the program when the file cannot be made.
    PageOrderTextFile(std::string_view name, std::string_view prefix);
    void write(std::string_view text) override;
    // Puts the file in place of any older one.
    void finish();

private:
    std::string name_;
    std::string prefix_;
    plat::fs::Stream stream_;
};

// A batch of the page-order index being written: a staged file of fixed records of the new
// record length, its header record written last.
class PageOrderBatch : public PageOrderWriter {
public:
    // Stages `batch` in `change`; false when it could not be made.
    bool open(IndexChange& change, std::string_view index_path, int batch,
              std::int32_t record_length);
    void set_prefix(std::string_view prefix) { prefix_ = prefix; }
    void write(std::string_view text) override;
    // Writes the header and closes the file; false when that failed.
    bool finish(const BatchHeader& header);
    // Why opening or finishing failed (the system's code; 0 for a write that stopped short).
    int error() const { return error_; }

private:
    [[noreturn]] void abandon_after_failure();

    BufferedFile out_;
    int error_ = 0;
    std::int32_t record_length_ = 0;
    std::string prefix_;
    std::string record_;
};

// Finishes batch 1 (`first`, holding the `sorted` records) and stages batches 2 to 11: 2 to 10
// empty, 11 the old batch 11's records as they stand (the reader has just opened it). Every
// header names the same next entry number. A failure ends the program.
void stage_page_order_batches(IndexChange& change, std::string_view index_path,
                              BatchReader& reader, PageOrderBatch& first, std::int32_t sorted,
                              std::int32_t record_length);

}  // namespace veldor

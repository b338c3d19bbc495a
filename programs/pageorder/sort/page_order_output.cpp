/*
 * Sends sorted records either to a text file or into fixed-length batch records, and builds the
 * page-order index's batches. A batch begins with a zeroed header record, takes its records
 * through a buffer, and gets its real header at the end, when the counts are known.
 * stage_page_order_batches needs a reader that has just opened batch 11 and a first batch already
 * holding the sorted records. Opening and finishing a batch report failure to the caller, while a
 * failed record write ends the program.
 */
#include "sort/page_order_output.h"

#include "state/page_order_state.h"

#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/program_exit.h"
#include "indexdata/colours.h"

#include <algorithm>
#include <cerrno>

namespace veldor {

PageOrderTextFile::PageOrderTextFile(std::string_view name, std::string_view prefix)
    : name_(name), prefix_(prefix), stream_(plat::fs::fopen_replacing(name, false))
{
    if (!stream_)
        page_sort_write_failure("Can't open new index: %s", "Can't open new index: %s", name_,
                                FileStep::create, errno);
}

void PageOrderTextFile::write(std::string_view text)
{
    // Cleared so that a write stopping short without a system error is not reported with an older
    // code.
    errno = 0;
    if (!stream_.write(prefix_) || !stream_.write(text) || !stream_.write("\r\n"))
        page_sort_write_failure("Can't write final file - Disk full?", "Can't write final file",
                                "", FileStep::write, errno, "Press any Key ==> ");
}

void PageOrderTextFile::finish()
{
    errno = 0;
    if (!stream_.close())
        page_sort_close_failure("Can't close page order file - Disk full?",
                                "Can't close page order file", FileStep::write, errno);
}

bool PageOrderBatch::open(IndexChange& change, std::string_view index_path, int batch,
                          std::int32_t record_length)
{
    record_length_ = record_length;
    const std::optional<std::string> staged = change.stage(batch_file_name(index_path, batch));
    plat::fs::OpenFlags flags;
    flags.access = plat::fs::Access::read_write;
    flags.share = plat::fs::Share::deny_all;
    // When staging gave no name, out_ keeps its empty file and the test below catches both cases.
    if (staged)
        out_ = BufferedFile(plat::fs::open(*staged, flags));
    if (!out_.file()) {
        error_ = errno;
        return false;
    }
    // The header's place; its words come at the end.
    if (out_.add_zeros(static_cast<std::size_t>(record_length)))
        return true;
    error_ = out_.error();
    return false;
}

void PageOrderBatch::write(std::string_view text)
{
    record_.assign(prefix_);
    record_ += text;
    // Pads with zeros up to the record length, and cuts a longer text, so that records stay at
    // fixed offsets.
    record_.resize(static_cast<std::size_t>(record_length_), '\0');
    if (!out_.add(record_))
        abandon_after_failure();
}

void PageOrderBatch::abandon_after_failure()
{
    const std::string lines =
        write_failure_lines("Can't write final file - disk is probably full",
                            "Can't write final file", "", FileStep::write, out_.error());
    cprintf("%n\n%s\nPress any Key ==> ", colour_error, lines);
    await_key();
    // Abandoned without asking: the staged batches go, the index stays.
    program_exit(0);
}

bool PageOrderBatch::finish(const BatchHeader& header)
{
    const auto bytes = encode_batch_header(header);
    plat::fs::File& file = out_.file();
    // Buffered records must be out before the seek: flushed afterwards, they would land over the
    // start of the batch.
    if (!out_.flush()) {
        error_ = out_.error();
        return false;
    }
    errno = 0;
    const bool finished = file.seek(0, plat::fs::Origin::begin) == 0 &&
                          file.write(bytes.data(), bytes.size()) == static_cast<long>(bytes.size()) &&
                          file.close();
    error_ = finished ? 0 : errno;
    return finished;
}

void stage_page_order_batches(IndexChange& change, std::string_view index_path,
                              BatchReader& reader, PageOrderBatch& first, std::int32_t sorted,
                              std::int32_t record_length)
{
    PageOrderBatch last;
    if (!last.open(change, index_path, final_batch, record_length))
        page_sort_write_failure("Can't open last batch: %s", "Can't open last batch: %s",
                                batch_file_name(index_path, final_batch), FileStep::create,
                                last.error());
    std::string_view text;
    std::int32_t copied = 0;
    // The old queries go over without a prefix, since none is set on `last`; the loop ends when
    // the reader reports batch 11 read.
    while (reader.read_next_entry(text) == ENTRY_READ) {
        last.write(text);
        ++copied;
    }

    BatchHeader header;
    // Counts include the header record. With 7 sorted and 3 copied, batch 1 gets 8, batch 11 gets
    // 4, and the next entry number is 11 in both.
    header.next_entry_number = sorted + copied + 1;
    header.record_count = sorted + 1;
    if (!first.finish(header))
        page_sort_close_failure("Can't close page order file - Disk full?",
                                "Can't close page order file", FileStep::write, first.error());
    // A count of 1 is the header alone, which marks the batch as empty.
    header.record_count = 1;
    for (int batch = 2; batch < final_batch; ++batch) {
        PageOrderBatch empty;
        if (!empty.open(change, index_path, batch, record_length) || !empty.finish(header))
            page_sort_write_failure("Can't open %s", "Can't open %s",
                                    batch_file_name(index_path, batch), FileStep::create,
                                    empty.error());
    }
    header.record_count = copied + 1;
    if (!last.finish(header))
        page_sort_close_failure("Can't close queries file - Disk full?", "Can't close queries file",
                                FileStep::write, last.error());
}

}  // namespace veldor

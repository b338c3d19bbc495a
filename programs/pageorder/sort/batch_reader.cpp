#include "sort/batch_reader.h"

#include "state/page_order_state.h"

#include "indexdata/index_definition.h"

#include <array>

namespace veldor {

void BatchReader::open_next_batch()
{
    ++batch_;
    record_ = 1;
    const std::string name = batch_file_name(index_path_, batch_);
    plat::fs::OpenFlags flags;
    flags.share = plat::fs::Share::deny_all;
    file_ = plat::fs::open(name, flags);
    if (!file_)
        page_sort_failure("Can't find %s", name);
    std::array<char, BATCH_HEADER_SIZE> bytes{};
    if (file_.read(bytes.data(), bytes.size()) != static_cast<long>(bytes.size()))
        page_sort_failure("Can't read file first record of file %s", name);
    header_ = decode_batch_header(bytes);
    // Refused as the editor refuses it: taken as it stands, a damaged count would drop the
    // batch's entries from the page-order index.
    if (!batch_header_fits(header_, file_.size()))
        page_sort_failure("Can't read file %s", name);
    place_window(file_, window_, 1, header_.record_count);
}

int BatchReader::read_next_entry(std::string_view& text)
{
    for (;;) {
        if (file_ && record_ < header_.record_count) {
            text = read_window_record(file_, window_);
            // A read that failed, or met the file's end before its records, gives no record.
            if (window_.failed)
                page_sort_failure("Can't read file", "");
            ++record_;
            return ENTRY_READ;
        }
        file_ = {};
        if (batch_ == final_batch)
            return FINAL_BATCH_READ;
        open_next_batch();
        if (batch_ == final_batch)
            return FINAL_BATCH_OPENED;
    }
}

}  // namespace veldor

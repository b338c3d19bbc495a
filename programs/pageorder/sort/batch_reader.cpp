#include "sort/batch_reader.h"

#include "state/page_order_state.h"

#include "console/formatted_output.h"
#include "console/resolve_path.h"
#include "indexdata/file_failure.h"
#include "indexdata/index_definition.h"

#include <array>
#include <cerrno>
#include <string>

namespace veldor {

namespace {

// Ends the program on a batch that cannot be read: `format` with the batch's name, and under it
// why, which tells a failing disk from a batch cut short.
[[noreturn]] void fail_read(std::string_view format, const std::string& name,
                            std::string_view cause)
{
    std::string heading;
    format_to_buffer(heading, RESOLVED_PATH_MAX + 80, format, name);
    page_sort_failure("%s", heading + "\n" + std::string(cause));
}

}  // namespace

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
    errno = 0;
    if (file_.read(bytes.data(), bytes.size()) != static_cast<long>(bytes.size()))
        fail_read("Can't read file first record of file %s", name, short_read_cause(errno));
    header_ = decode_batch_header(bytes);
    // Refused as the editor refuses it: taken as it stands, a damaged count would drop the
    // batch's entries from the page-order index.
    if (!batch_header_fits(header_, file_.size()))
        fail_read("Can't read file %s", name, "Its header counts records the file does not hold");
    errno = 0;
    place_window(file_, window_, 1, header_.record_count);
    check_window();
}

void BatchReader::check_window() const
{
    // A read that failed, or met the file's end before its records, gives no record.
    if (window_.failed)
        fail_read("Can't read file %s", batch_file_name(index_path_, batch_),
                  short_read_cause(errno));
}

int BatchReader::read_next_entry(std::string_view& text)
{
    for (;;) {
        if (file_ && record_ < header_.record_count) {
            errno = 0;
            text = read_window_record(file_, window_);
            check_window();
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

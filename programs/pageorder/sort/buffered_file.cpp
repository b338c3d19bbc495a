/*
 * Gathers small pieces in memory and sends them out together; the last ones reach the file only
 * through a closing flush().
 */
#include "sort/buffered_file.h"

#include <cerrno>

namespace veldor {

bool BufferedFile::add(std::string_view bytes)
{
    if (buffer_.size() + bytes.size() > BUFFER_SIZE && !flush())
        return false;
    // A piece longer than BUFFER_SIZE is still taken whole, as the string grows.
    buffer_ += bytes;
    return !failed_;
}

bool BufferedFile::add_zeros(std::size_t count)
{
    if (buffer_.size() + count > BUFFER_SIZE && !flush())
        return false;
    buffer_.append(count, '\0');
    return !failed_;
}

bool BufferedFile::flush()
{
    if (!failed_ && !buffer_.empty()) {
        errno = 0;
        failed_ = file_.write(buffer_.data(), buffer_.size()) != static_cast<long>(buffer_.size());
        if (failed_)
            error_ = errno;
    }
    buffer_.clear();
    return !failed_;
}

}  // namespace veldor

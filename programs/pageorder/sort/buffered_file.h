#pragma once
// Output of many small records to one file through a buffer, so that each record is no write
// of its own. A short write is seen when the buffer goes out and sticks: every later call
// fails too.

#include "platform/files.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace veldor {

class BufferedFile {
public:
    static constexpr std::size_t BUFFER_SIZE = 64 * 1024;

    BufferedFile() = default;
    explicit BufferedFile(plat::fs::File file) : file_(std::move(file)) {}

    plat::fs::File& file() { return file_; }
    // Adds the bytes; false once a write has failed.
    bool add(std::string_view bytes);
    // Adds `count` zero bytes.
    bool add_zeros(std::size_t count);
    // Writes what the buffer holds; false once a write has failed.
    bool flush();
    // Why the write failed (the system's code; 0 when it stopped short without one).
    int error() const { return error_; }

private:
    plat::fs::File file_;
    std::string buffer_;
    bool failed_ = false;
    int error_ = 0;
};

}  // namespace veldor

#pragma once
// The bytes of a binary file assembled one by one, independently of the readers under test:
// little-endian numbers of 16, 32 and 64 bits, counted strings (a 16-bit length and the bytes)
// and raw bytes, appended in the order given.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace veldor::testing {

class BinaryBytes {
public:
    BinaryBytes& i16(std::int64_t value) { return number(value, 2); }
    BinaryBytes& i32(std::int64_t value) { return number(value, 4); }
    BinaryBytes& i64(std::int64_t value) { return number(value, 8); }
    BinaryBytes& text(std::string_view s)
    {
        i16(static_cast<std::int64_t>(s.size()));
        return raw(s);
    }
    BinaryBytes& raw(std::string_view s)
    {
        bytes_.append(s);
        return *this;
    }
    // Drops the last `count` bytes, as a file cut short would lose them.
    BinaryBytes& cut(std::size_t count)
    {
        bytes_.resize(count < bytes_.size() ? bytes_.size() - count : 0);
        return *this;
    }
    const std::string& str() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }

private:
    BinaryBytes& number(std::int64_t value, int width)
    {
        const auto bits = static_cast<std::uint64_t>(value);
        for (int i = 0; i < width; ++i)
            bytes_.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
        return *this;
    }

    std::string bytes_;
};

}  // namespace veldor::testing

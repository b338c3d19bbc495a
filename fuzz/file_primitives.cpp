// Counted strings, numbers and lines over arbitrary bytes. Fields are read until the end in
// several orders; each read must end exactly where its field says (a refused length that is
// not negative is skipped with its text, a negative one only consumed), give the bytes that
// are there and stay within its limits. The line reader must keep its limits and come to an
// end.

#include "indexdata/file_primitives.h"

#include "fuzz_support.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace veldor;
using fuzz::expect;
using fuzz::scratch_folder;
using plat::fs::File;

enum class Field { string, short_string, wide, i16, i32, i64 };

// The little-endian number of `width` bytes at `at`, widened with its sign.
std::int64_t number_at(std::string_view bytes, std::size_t at, std::size_t width)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value |= std::uint64_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
    const int unused = static_cast<int>(64 - 8 * width);
    return static_cast<std::int64_t>(value << unused) >> unused;
}

class Reader {
public:
    Reader(File file, std::string_view bytes) : file_(std::move(file)), bytes_(bytes) {}

    bool at_end() const { return at_ >= bytes_.size(); }

    void read(Field field)
    {
        switch (field) {
        case Field::string: counted_string(ENTRY_BUFFER_SIZE); break;
        case Field::short_string: counted_string(255); break;
        case Field::wide: wide_string(); break;
        case Field::i16: check_number(read_i16(file_), 2); break;
        case Field::i32: check_number(read_i32(file_), 4); break;
        case Field::i64: check_number(read_i64(file_), 8); break;
        }
        expect(file_.tell() == static_cast<std::int64_t>(at_));
    }

private:
    std::size_t left() const { return bytes_.size() - at_; }

    template <typename T>
    void check_number(const std::optional<T>& value, std::size_t width)
    {
        if (left() < width) {
            expect(!value);
            at_ = bytes_.size();
            return;
        }
        expect(value && *value == number_at(bytes_, at_, width));
        at_ += width;
    }

    // Checks the length field and moves past what the reader must have consumed; the length
    // when the reader must have taken it.
    template <typename Accepted>
    std::optional<std::size_t> length_field(Accepted accepted)
    {
        if (left() < 2) {
            at_ = bytes_.size();
            return std::nullopt;
        }
        const auto length = number_at(bytes_, at_, 2);
        at_ += 2;
        if (length < 0)
            return std::nullopt;
        const auto size = static_cast<std::size_t>(length);
        if (!accepted(length) || size > left()) {
            at_ += std::min(size, left());
            return std::nullopt;
        }
        return size;
    }

    void counted_string(int max)
    {
        std::string text = "stale";
        const int result = read_counted_string(file_, text, max);
        const auto length = length_field([max](std::int64_t n) { return n < max - 1; });
        if (!length) {
            expect(result == -1 && text.empty());
            return;
        }
        expect(result == static_cast<int>(*length) && text == bytes_.substr(at_, *length));
        at_ += *length;
    }

    void wide_string()
    {
        std::u16string text = u"stale";
        const int result = read_counted_wstring(file_, text);
        const auto count = length_field(
            [](std::int64_t n) { return n <= ENTRY_BUFFER_SIZE && n % 2 == 0; });
        if (!count) {
            expect(result == -1 && text.empty());
            return;
        }
        expect(result == static_cast<int>(*count) && text.size() * 2 <= *count);
        for (std::size_t i = 0; i < text.size(); ++i)
            expect(text[i] != 0 &&
                   text[i] == static_cast<char16_t>(number_at(bytes_, at_ + 2 * i, 2)));
        const std::size_t end = 2 * text.size();
        expect(end + 2 > *count || number_at(bytes_, at_ + end, 2) == 0);
        at_ += *count;
    }

    File file_;
    std::string_view bytes_;
    std::size_t at_ = 0;
};

void read_fields(const std::string& path, std::string_view bytes, std::span<const Field> order)
{
    Reader reader(plat::fs::open(path, plat::fs::OpenFlags{}), bytes);
    for (std::size_t n = 0; !reader.at_end(); ++n)
        reader.read(order[n % order.size()]);
}

void read_lines(const std::string& path, std::string_view mode, bool keep_tab,
                std::size_t size)
{
    plat::fs::Stream stream = plat::fs::fopen(path, mode);
    std::string line;
    // Every line takes at least one byte, so the text ends within size + 1 calls.
    for (std::size_t calls = 0;; ++calls) {
        expect(calls <= size);
        const int length = read_file_line(line, stream, keep_tab);
        if (length < 0)
            break;
        expect(length > 0 && line.size() == std::min<std::size_t>(length, MAX_LINE_CHARS));
        for (unsigned char c : line)
            expect(c >= 32 || (keep_tab && c == '\t'));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    scratch_folder().write("fields.bin", bytes);
    const std::string path = scratch_folder() / "fields.bin";
    using enum Field;
    const std::vector<std::vector<Field>> orders = {
        {string}, {short_string}, {wide}, {string, wide, i16, i32, i64, short_string}};
    for (const auto& order : orders)
        read_fields(path, bytes, order);
    read_lines(path, "rb", false, size);
    read_lines(path, "r", true, size);
    return 0;
}

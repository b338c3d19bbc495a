/*
 * Checks the number, string and line functions against real files in a temporary folder. The tests
 * work from both sides: writers are compared with the exact bytes they leave, and readers are
 * given bytes put together by hand, damaged ones included. Many cases place a small known field
 * after the one under test, or look at tell(), because a refused or shortened field must still
 * leave the file where the next read belongs. Limits are tried in pairs, the last value accepted
 * and the first refused.
 */
#include "indexdata/file_primitives.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace veldor {
namespace {

using plat::fs::Access;
using plat::fs::File;
using plat::fs::OpenFlags;

class FilePrimitivesTest : public ::testing::Test {
protected:
    // Truncating lets a loop use one name again and again, with each case starting from an empty
    // file.
    File create(const std::string& name)
    {
        OpenFlags flags;
        flags.access = Access::read_write;
        flags.create = flags.truncate = true;
        return plat::fs::open(folder / name, flags);
    }
    // Each call rewrites the same data.bin, so finish reading one File before asking for the next.
    File open_bytes(const std::string& bytes)
    {
        folder.write("data.bin", bytes);
        return plat::fs::open(folder / "data.bin", OpenFlags{});
    }
    // Stops at the first -1, so text behind a Ctrl-Z that stands at the start of a line is not
    // collected.
    std::vector<std::string> lines_of(const std::string& bytes, bool keep_tab = false)
    {
        folder.write("lines.txt", bytes);
        auto stream = plat::fs::fopen(folder / "lines.txt", "rb");
        std::vector<std::string> lines;
        std::string line;
        while (read_file_line(line, stream, keep_tab) >= 0)
            lines.push_back(line);
        return lines;
    }
    // The helper for numbers `width` bytes wide.
    static std::optional<std::int64_t> read_number(File& in, int width)
    {
        switch (width) {
        case 2: return read_i16(in);
        case 4: return read_i32(in);
        default: return read_i64(in);
        }
    }
    static bool write_number(File& out, int width, std::int64_t value)
    {
        switch (width) {
        case 2: return write_i16(out, static_cast<std::int16_t>(value));
        case 4: return write_i32(out, static_cast<std::int32_t>(value));
        default: return write_i64(out, value);
        }
    }
    // Masking keeps the low 16 bits, so negative lengths can be built too: le16(-3) gives the
    // bytes FD FF.
    static std::string le16(int value)
    {
        return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
    }

    testing::TempFolder folder;
};

TEST_F(FilePrimitivesTest, CountedStringBytesAndRoundTrip)
{
    File out = create("s.bin");
    EXPECT_EQ(write_counted_string(out, ""), 0);
    EXPECT_EQ(write_counted_string(out, "abc"), 3);
    EXPECT_EQ(write_counted_wstring(out, u"ab"), 6);
    ASSERT_TRUE(out.close());
    // The explicit size of 15 is needed because the bytes contain NULs: 2 for the empty string, 2
    // + 3 for "abc", and 2 + 6 for the wide text, whose count takes in its terminator.
    EXPECT_EQ(folder.read("s.bin"), std::string("\0\0\3\0abc\6\0a\0b\0\0\0", 15));

    File in = plat::fs::open(folder / "s.bin", OpenFlags{});
    std::string text = "old";
    EXPECT_EQ(read_counted_string(in, text, ENTRY_BUFFER_SIZE), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(read_counted_string(in, text, ENTRY_BUFFER_SIZE), 3);
    EXPECT_EQ(text, "abc");
    std::u16string wide;
    EXPECT_EQ(read_counted_wstring(in, wide), 6);
    EXPECT_EQ(wide, u"ab");
    // The file is used up, so even the length field is missing.
    EXPECT_EQ(read_counted_string(in, text, ENTRY_BUFFER_SIZE), -1);
}

TEST_F(FilePrimitivesTest, CountedStringLengthLimits)
{
    struct Case {
        int length;
        int max;
        int expected;
    };
    // Each buffer size comes with the longest text it takes, two less than its size, and the one
    // just above.
    const Case cases[] = {
        {3003, ENTRY_BUFFER_SIZE, 3003},
        {3004, ENTRY_BUFFER_SIZE, -1},
        {253, 255, 253},
        {254, 255, -1},
    };
    for (const auto& c : cases) {
        // The "end" field behind the text shows whether the reader came out at the right place
        // after accepting or refusing it.
        File in = open_bytes(le16(c.length) + std::string(static_cast<std::size_t>(c.length), 'x') +
                             le16(3) + "end");
        std::string text;
        EXPECT_EQ(read_counted_string(in, text, c.max), c.expected) << c.length;
        EXPECT_EQ(in.tell(), 2 + c.length) << c.length;  // a refused text is skipped too
        EXPECT_EQ(read_counted_string(in, text, c.max), 3) << c.length;
        EXPECT_EQ(text, "end") << c.length;
    }
}

TEST_F(FilePrimitivesTest, WritersRefuseWhatReadersWouldRefuse)
{
    struct Case {
        std::size_t length;
        int max;
        int expected;
    };
    // 32767 still fits the 16-bit length field, so its refusal comes from `max` alone.
    const Case cases[] = {
        {3003, ENTRY_BUFFER_SIZE, 3003},
        {3004, ENTRY_BUFFER_SIZE, -1},
        {32767, ENTRY_BUFFER_SIZE, -1},
        {253, 255, 253},
        {254, 255, -1},
    };
    for (const auto& c : cases) {
        File out = create("w.bin");
        EXPECT_EQ(write_counted_string(out, std::string(c.length, 'x'), c.max), c.expected)
            << c.length;
        ASSERT_TRUE(out.close());
        File in = plat::fs::open(folder / "w.bin", OpenFlags{});
        std::string text;
        if (c.expected < 0) {
            EXPECT_EQ(in.size(), 0) << c.length;  // nothing was written
        } else {
            EXPECT_EQ(read_counted_string(in, text, c.max), c.expected) << c.length;
        }
    }

    // 1501 characters and a terminator make 3004 bytes. One more makes 3006, above the 3005 the
    // reader takes, so nothing is written and the read below fails on an empty file.
    const struct {
        std::size_t chars;
        int expected;
    } wide_cases[] = {{1501, 3004}, {1502, -1}};
    for (const auto& c : wide_cases) {
        File out = create("w.bin");
        EXPECT_EQ(write_counted_wstring(out, std::u16string(c.chars, u'z')), c.expected)
            << c.chars;
        ASSERT_TRUE(out.close());
        File in = plat::fs::open(folder / "w.bin", OpenFlags{});
        std::u16string text;
        EXPECT_EQ(read_counted_wstring(in, text), c.expected) << c.chars;
        EXPECT_EQ(text.size(), c.expected < 0 ? 0u : c.chars) << c.chars;
    }
}

TEST_F(FilePrimitivesTest, DamagedLengthsAreRefused)
{
    std::string text;
    // The bytes of 0x8000 read back as -32768, the lowest 16-bit length.
    File negative = open_bytes(le16(0x8000) + "abc");
    EXPECT_EQ(read_counted_string(negative, text, ENTRY_BUFFER_SIZE), -1);
    // The length promises five bytes and three are there; the text must come back empty, not
    // partly filled.
    File short_text = open_bytes(le16(5) + "abc");
    EXPECT_EQ(read_counted_string(short_text, text, ENTRY_BUFFER_SIZE), -1);
    File one_byte = open_bytes("\3");
    EXPECT_EQ(read_counted_string(one_byte, text, ENTRY_BUFFER_SIZE), -1);

    // A refused length whose text is cut short leaves the file at its end.
    File cut = open_bytes(le16(4000) + "abc");
    EXPECT_EQ(read_counted_string(cut, text, ENTRY_BUFFER_SIZE), -1);
    // Two bytes of length and the three that exist: skip stops at the end of the file instead of
    // 4000 bytes on.
    EXPECT_EQ(cut.tell(), 5);
    // A negative length cannot be skipped: only the field is consumed.
    File negative_then_text = open_bytes(le16(-3) + "abc");
    EXPECT_EQ(read_counted_string(negative_then_text, text, ENTRY_BUFFER_SIZE), -1);
    EXPECT_EQ(negative_then_text.tell(), 2);

    std::string destination = "kept";
    File damaged = open_bytes(le16(-2));
    read_counted_string_to(damaged, destination);
    EXPECT_EQ(destination, "kept");
    File good = open_bytes(le16(3) + "new");
    read_counted_string_to(good, destination);
    EXPECT_EQ(destination, "new");
}

// A text read for a buffer of a given size is held as that buffer would hold it.
TEST_F(FilePrimitivesTest, ATextForABufferIsCutToItAndEndsAtItsFirstNul)
{
    struct Case {
        std::string stored;
        std::size_t size;
        std::string expected;
    };
    // The cut falls at size - 1 or at the first NUL, whichever comes first. In the last case the
    // size of 3 cuts at 2, before the NUL at 4; in the third the NUL at 2 comes before the limit
    // of 9.
    const Case cases[] = {
        {"abcdef", 4, "abc"},
        {"abc", 4, "abc"},
        {std::string("ab\0cd", 5), 10, "ab"},
        {std::string("\0abc", 4), 10, ""},
        {std::string("abcd\0e", 6), 3, "ab"},
    };
    for (const Case& c : cases) {
        File in = open_bytes(le16(static_cast<int>(c.stored.size())) + c.stored + le16(1) + "z");
        std::string text = "old";
        EXPECT_TRUE(read_counted_string_to(in, text, c.size)) << c.expected;
        EXPECT_EQ(text, c.expected);
        EXPECT_TRUE(read_counted_string_to(in, text, c.size));  // the next field reads right
        EXPECT_EQ(text, "z");
    }
}

TEST_F(FilePrimitivesTest, WideCountsAreChecked)
{
    struct Case {
        int count;
        int expected;
    };
    // 3005 is within the byte limit but odd, 3006 is even but too large, and 5 is odd though
    // small. A count of 0 has not even a terminator and is accepted as an empty text.
    const Case cases[] = {{3004, 3004}, {3005, -1}, {3006, -1}, {5, -1}, {-4, -1}, {0, 0}};
    for (const auto& c : cases) {
        std::string payload;
        // The loop stops one character short of the count, leaving two bytes for the terminator:
        // 3004 gives 1501 letters. For an odd count the resize below adds the bytes still needed
        // to reach it.
        for (int i = 0; i + 2 < c.count; i += 2)
            payload.append("z\0", 2);
        if (c.count >= 0)
            payload.resize(static_cast<std::size_t>(c.count), '\0');  // the terminator
        File in = open_bytes(le16(c.count) + payload + std::string("\4\0y\0\0\0", 6));
        std::u16string text = u"old";
        EXPECT_EQ(read_counted_wstring(in, text), c.expected) << c.count;
        if (c.expected > 0) {
            EXPECT_EQ(text.size(), static_cast<std::size_t>(c.expected / 2 - 1));
        }
        // Refused counts that are not negative are skipped with their bytes.
        if (c.count >= 0) {
            EXPECT_EQ(read_counted_wstring(in, text), 4) << c.count;
            EXPECT_EQ(text, u"y") << c.count;
        }
    }
    // A string whose stored terminator is missing still ends.
    File unterminated = open_bytes(le16(4) + std::string("a\0b\0", 4));
    std::u16string text;
    // No zero character is met, so the text ends with the counted bytes, and the count is still
    // returned.
    EXPECT_EQ(read_counted_wstring(unterminated, text), 4);
    EXPECT_EQ(text, u"ab");
}

TEST_F(FilePrimitivesTest, NumbersAreLittleEndianWithFallbacks)
{
    File out = create("n.bin");
    ASSERT_TRUE(write_i16(out, -2));
    ASSERT_TRUE(write_i32(out, 0x01020304));
    ASSERT_TRUE(write_i64(out, -5));
    ASSERT_TRUE(out.close());
    // -2 is FE FF, and 0x01020304 comes out lowest byte first. The 64-bit number behind them is
    // checked by reading it back.
    EXPECT_EQ(folder.read("n.bin").substr(0, 6), std::string("\xFE\xFF\x04\x03\x02\x01", 6));

    File in = plat::fs::open(folder / "n.bin", OpenFlags{});
    EXPECT_EQ(read_i16(in, 7), -2);
    EXPECT_EQ(read_i32(in, 7), 0x01020304);
    EXPECT_EQ(read_i64(in, 7), -5);
    // The three numbers took all 14 bytes, so this read gets nothing and the fallback is given.
    EXPECT_EQ(read_i32(in, 99), 99);

    File one = open_bytes("\x01");
    EXPECT_EQ(read_i16(one, 42), 42);
    EXPECT_EQ(one.tell(), 1);  // the odd byte is consumed
}

TEST_F(FilePrimitivesTest, NumbersKeepTheirBytesAtTheSignBoundaries)
{
    struct Case {
        int width;
        std::int64_t value;
        std::string bytes;
    };
    // These values would show a sign slip: 128 has the low byte 80, which must not spread ones
    // into the high byte, and 4294967296 sets only the fifth byte. The lowest values are spelled
    // as a subtraction because a literal is read before its minus sign, and 9223372036854775808
    // fits no signed 64-bit type. Byte strings containing NULs carry their length, as they would
    // otherwise end at the first one.
    const Case cases[] = {
        {2, 0, std::string("\0\0", 2)},
        {2, 127, std::string("\x7F\0", 2)},
        {2, 128, std::string("\x80\0", 2)},
        {2, -1, "\xFF\xFF"},
        {2, 32767, "\xFF\x7F"},
        {2, -32768, std::string("\0\x80", 2)},
        {4, 255, std::string("\xFF\0\0\0", 4)},
        {4, -256, std::string("\0\xFF\xFF\xFF", 4)},
        {4, 2147483647, "\xFF\xFF\xFF\x7F"},
        {4, -2147483647 - 1, std::string("\0\0\0\x80", 4)},
        {8, 4294967296, std::string("\0\0\0\0\x01\0\0\0", 8)},
        {8, -1, "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"},
        {8, 9223372036854775807, "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x7F"},
        {8, -9223372036854775807 - 1, std::string("\0\0\0\0\0\0\0\x80", 8)},
    };
    for (const auto& c : cases) {
        File out = create("n.bin");
        EXPECT_TRUE(write_number(out, c.width, c.value)) << c.value;
        ASSERT_TRUE(out.close());
        EXPECT_EQ(folder.read("n.bin"), c.bytes) << c.value;

        File in = plat::fs::open(folder / "n.bin", OpenFlags{});
        EXPECT_EQ(read_number(in, c.width), c.value) << c.value;
    }
}

TEST_F(FilePrimitivesTest, ShortNumbersGiveNothingAndConsumeTheirBytes)
{
    // Tries every short length, from no bytes at all to one fewer than the number needs.
    for (int width : {2, 4, 8}) {
        for (int left = 0; left < width; ++left) {
            File in = open_bytes(std::string(static_cast<std::size_t>(left), '\x7F'));
            EXPECT_EQ(read_number(in, width), std::nullopt) << width << " " << left;
            EXPECT_EQ(in.tell(), left) << width << " " << left;
        }
    }
}

TEST_F(FilePrimitivesTest, SkipMovesOnlyOverWhatIsThere)
{
    struct Case {
        std::int64_t count;
        bool result;
        std::int64_t position;  // from a start at 2 in a file of 10 bytes
    };
    // Eight bytes lie ahead, so 8 just reaches the end. 9 fails but still moves there, while -1
    // fails without moving.
    const Case cases[] = {
        {0, true, 2}, {5, true, 7}, {8, true, 10}, {9, false, 10}, {-1, false, 2},
    };
    for (const auto& c : cases) {
        File in = open_bytes("0123456789");
        ASSERT_EQ(in.seek(2, plat::fs::Origin::begin), 2);
        EXPECT_EQ(skip(in, c.count), c.result) << c.count;
        EXPECT_EQ(in.tell(), c.position) << c.count;
    }
}

TEST_F(FilePrimitivesTest, LineReaderSplitsAndCleansLines)
{
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    // In the second case the first line holds one dropped control character and so counts as
    // empty. The literals are split after \x1a because the letters a to f that follow would be
    // taken as more hex digits.
    const Case cases[] = {
        {"x\r\n\r\n\r\ny", {"x", "y"}},
        {std::string("\x01\r\nabc", 6), {"abc"}},
        {"abc\x1a" "def", {"abc", "def"}},
        {"\x1a" "abc", {}},
        {"last line", {"last line"}},
        {"a\tb\rc\n", {"ab", "c"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lines_of(c.bytes), c.lines) << c.bytes;
    EXPECT_EQ(lines_of("a\tb\n", true), std::vector<std::string>{"a\tb"});
}

TEST_F(FilePrimitivesTest, LongLineIsCutButCounted)
{
    folder.write("long.txt", std::string(5000, 'q') + "\r\nnext\r\n");
    auto stream = plat::fs::fopen(folder / "long.txt", "rb");
    std::string line;
    // All 5000 characters are counted though 3004 are kept, which is how a caller can tell that
    // the line was cut.
    EXPECT_EQ(read_file_line(line, stream, false), 5000);
    EXPECT_EQ(line, std::string(MAX_LINE_CHARS, 'q'));
    // The LF left over from the CR LF is passed over as an empty line, so this read gives "next".
    EXPECT_EQ(read_file_line(line, stream, false), 4);
    EXPECT_EQ(line, "next");
    line = "untouched";
    EXPECT_EQ(read_file_line(line, stream, false), -1);
    EXPECT_EQ(line, "untouched");
}

TEST_F(FilePrimitivesTest, TextLinesKeepTheirPlacesPastOverlongOnes)
{
    struct Line {
        std::string text;
        LineEnd end;
        // EXPECT_EQ compares the two vectors through this operator.
        bool operator==(const Line&) const = default;
    };
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<Line> lines;
    };
    // Lines of at most 5 bytes (a buffer of 6).
    const Case cases[] = {
        {"short lines", "ab\r\n\r\ncd\r\n",
         {{"ab", LineEnd::complete}, {"", LineEnd::complete}, {"cd", LineEnd::complete}}},
        {"a line that just fits", "12345\r\nx\r\n",
         {{"12345", LineEnd::complete}, {"x", LineEnd::complete}}},
        {"the rest passed over", "1234567890abc\r\nx\r\n",
         {{"12345", LineEnd::complete}, {"x", LineEnd::complete}}},
        {"a last line without its end", "ab\r\ncd",
         {{"ab", LineEnd::complete}, {"cd", LineEnd::cut_short}}},
        {"an overlong last line without its end", "1234567890", {{"12345", LineEnd::cut_short}}},
        {"text ended by Ctrl-Z", "ab\x1a" "cd\r\n", {{"ab", LineEnd::cut_short}}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        folder.write("lines.txt", c.bytes);
        // Opened as text, not "rb" as for read_file_line: read_text_line itself removes just the
        // LF, so the missing CR and the stop at Ctrl-Z expected above come from the stream.
        auto stream = plat::fs::fopen(folder / "lines.txt", "r");
        std::vector<Line> lines;
        Line line;
        while ((line.end = read_text_line(stream, line.text, 6)) != LineEnd::none)
            lines.push_back(line);
        EXPECT_EQ(lines, c.lines) << c.what;
    }
}

}  // namespace
}  // namespace veldor

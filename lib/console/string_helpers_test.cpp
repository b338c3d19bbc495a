/*
 * Checks the text operations mostly through tables of cases, each giving an input, the wanted
 * return value and the wanted text afterwards, so that a refusal is also checked for leaving its
 * text alone. Both forms of replace_all run through one shared table under a RECSIZE that each row
 * sets and the fixture puts back. Separate tests pass a source that lies inside its own
 * destination. The free space test compares with live figures of the disk and therefore allows
 * wide bounds.
 */
#include "console/string_helpers.h"

#include "indexdata/index_definition.h"
#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace veldor {
namespace {

TEST(FindText, GivesTheFirstOffsetOrMinusOne)
{
    struct Case {
        const char* text;
        const char* part;
        int want;
    };
    const Case cases[] = {
        {"abc", "", 0},  {"banana", "na", 2}, {"banana", "b", 0},
        {"abc", "d", -1}, {"", "a", -1},       {"ab", "abc", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(find_text(c.text, c.part), c.want) << c.text << " / " << c.part;
}

class ReplaceAll : public ::testing::Test {
protected:
    // The destructor runs after each test of the fixture, even one stopped by a failure, so the
    // small record length of a table row cannot reach later tests in the same process.
    ~ReplaceAll() override { RECSIZE = 300; }
};

// `want_text` is the text after the call; for a refused call (-1) it repeats `text`.
struct ReplaceCase {
    std::uint16_t recsize;
    const char* text;
    const char* find;
    const char* replacement;
    int want;
    const char* want_text;
};
// Each "a" of "banana" that becomes "aa" adds one character, so the result has 6 + 3 = 9: a record
// length of 9 takes it and 8 refuses it. Taking the "f" from "abcdef" leaves 5 characters, still
// more than 4, so even a shrinking replacement can be refused.
const ReplaceCase replace_cases[] = {
    {300, "banana", "a", "aa", 0, "baanaanaa"},  // replacements are not searched again
    {9, "banana", "a", "aa", 0, "baanaanaa"},    // exactly the record length fits
    {8, "banana", "a", "aa", -1, "banana"},
    {300, "banana", "x", "yy", 0, "banana"},
    {300, "banana", "ana", "A", 0, "bAna"},      // occurrences do not overlap
    {300, "a{,}b{,}", "{,}", "\x1f", 0, "a\x1f" "b\x1f"},
    {300, "aaa", "a", "", 0, ""},
    {3, "abcdef", "x", "y", 0, "abcdef"},        // nothing found: even a long text stays
    {4, "abcdef", "f", "", -1, "abcdef"},        // the unchanged head alone is too long
    {300, "banana", "", "x", 0, "banana"},
    {300, "aaaa", "aa", "xyz", 0, "xyzxyz"},     // growing, matches side by side
    {300, "  a   b", "  ", " ", 0, " a  b"},     // three spaces become two
};

TEST_F(ReplaceAll, ReplacesLeftToRightWithinTheRecordLength)
{
    for (const auto& c : replace_cases) {
        // replace_all has no parameter for its limit, so the record length has to be in place
        // before the call.
        RECSIZE = c.recsize;
        std::string text = c.text;
        EXPECT_EQ(replace_all(text, c.find, c.replacement), c.want) << c.text << " " << c.find;
        EXPECT_EQ(text, c.want_text) << c.text << " " << c.find;
    }
}

TEST_F(ReplaceAll, InABufferDoesTheSame)
{
    for (const auto& c : replace_cases) {
        RECSIZE = c.recsize;
        // The buffer is far larger than any result in the table, so only RECSIZE can cause a
        // refusal here. The '#' filling makes a missing terminator visible.
        std::vector<char> buffer(3005, '#');
        std::string_view text = c.text;
        // Only the characters are copied, without a terminator, so a '\0' found after the call was
        // written by replace_all.
        std::copy(text.begin(), text.end(), buffer.begin());
        std::size_t length = text.size();
        EXPECT_EQ(replace_all(buffer, length, c.find, c.replacement), c.want) << c.text;
        EXPECT_EQ(std::string(buffer.data(), length), c.want_text) << c.text << " " << c.find;
        // A text left as it was is not checked for a terminator, since the test itself put none
        // behind it.
        if (text != c.want_text) {
            EXPECT_EQ(buffer[length], '\0') << c.text;  // a changed text is terminated
        }
    }
}

TEST_F(ReplaceAll, InABufferKeepsRoomForTheTerminator)
{
    struct Case {
        std::size_t buffer_size;
        int want;
        const char* want_text;
    };
    // "baanaanaa" has 9 characters and needs 10 bytes with its terminator. A buffer of 9 could
    // hold the letters alone, and must still be refused.
    const Case cases[] = {{10, 0, "baanaanaa"}, {9, -1, "banana"}};
    for (const auto& c : cases) {
        std::vector<char> buffer(c.buffer_size, '#');
        const std::string_view text = "banana";
        std::copy(text.begin(), text.end(), buffer.begin());
        std::size_t length = text.size();
        EXPECT_EQ(replace_all(buffer, length, "a", "aa"), c.want) << c.buffer_size;
        EXPECT_EQ(std::string(buffer.data(), length), c.want_text) << c.buffer_size;
    }
}

TEST(Prepend, RefusesWhatDoesNotFitTheBuffer)
{
    struct Case {
        const char* text;
        const char* prefix;
        std::size_t capacity;
        int want;
        const char* want_text;
    };
    // The capacity counts the terminator: "abcdef" needs 7. The last row shows that an empty
    // prefix is no exception: "x" needs 2 cells, so a capacity of 1 refuses it although nothing
    // would be added.
    const Case cases[] = {
        {"def", "abc", 7, 0, "abcdef"},
        {"def", "abc", 6, -1, "def"},
        {"", "", 1, 0, ""},
        {"x", "", 1, -1, "x"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(str_prepend(text, c.prefix, c.capacity), c.want) << c.text << c.capacity;
        EXPECT_EQ(text, c.want_text);
    }
}

TEST(Prepend, PushesKeysInFrontOfAFullKeyQueue)
{
    constexpr std::size_t queue_size = 3005;
    struct Case {
        std::size_t queued, pushed;
        int want;
    };
    // A queue of 3005 cells holds 3004 keys: 3000 + 4 just fits and 3000 + 5 does not. The same
    // limit holds when the queue starts empty.
    const Case cases[] = {{3000, 4, 0}, {3000, 5, -1}, {0, 3004, 0}, {0, 3005, -1}};
    for (const auto& c : cases) {
        std::u16string queue(c.queued, u'q');
        // The pushed keys differ from the queued ones, so a wrong order would show, and they lie
        // outside ASCII, so a narrowing to 7 bits would show too.
        const std::u16string keys(c.pushed, u'\u00e9');
        EXPECT_EQ(wstr_prepend(queue, keys, queue_size), c.want) << c.queued << "+" << c.pushed;
        const std::u16string want =
            c.want == 0 ? keys + std::u16string(c.queued, u'q') : std::u16string(c.queued, u'q');
        EXPECT_EQ(queue, want);
    }
}

TEST(Prepend, TakesAPrefixFromTheTextItself)
{
    std::string text = "abc";
    // The prefix "bc" is a view into `text` itself. Shifting or reallocating the text before the
    // prefix is read would change what the view shows.
    EXPECT_EQ(str_prepend(text, std::string_view(text).substr(1), 10), 0);
    EXPECT_EQ(text, "bcabc");
    std::u16string wide = u"xy";
    // Here the whole text is its own prefix; the string converts to a view of the same characters,
    // so source and destination overlap completely.
    EXPECT_EQ(wstr_prepend(wide, wide, 10), 0);
    EXPECT_EQ(wide, u"xyxy");
}

TEST(CopySized, CopiesWhatFitsAndRefusesTheRest)
{
    struct Case {
        const char* source;
        std::size_t capacity;
        int want;
        const char* want_text;
    };
    // Even an empty source needs one cell for its terminator, so a capacity of 0 refuses it while
    // 1 is enough.
    const Case cases[] = {
        {"abc", 4, 0, "abc"}, {"abc", 3, -1, "old"}, {"", 1, 0, ""}, {"", 0, -1, "old"}};
    for (const auto& c : cases) {
        std::string destination = "old";
        EXPECT_EQ(str_copy_sized(destination, c.source, c.capacity), c.want) << c.source;
        EXPECT_EQ(destination, c.want_text);
        std::u16string wide = u"old";
        std::u16string wide_source;
        // The wide source is widened from the same row, so both forms of the copy must give the
        // same answers.
        widen_text(wide_source, c.source);
        EXPECT_EQ(wstr_copy_sized(wide, wide_source, c.capacity), c.want) << c.source;
        EXPECT_EQ(wide, widen_text(wide_source, c.want_text));
    }
}

TEST(CopySized, DropsTheFirstKeyOfTheQueueByCopyingItOntoItself)
{
    std::u16string queue = u"\u00e9ab";
    // Source and destination overlap, shifted by one key; the copy must not overwrite keys it has
    // yet to read.
    EXPECT_EQ(wstr_copy_sized(queue, std::u16string_view(queue).substr(1), 3005), 0);
    EXPECT_EQ(queue, u"ab");
    std::string text = "abcdef";
    // A piece from the middle, offset 2 and length 3, loses characters at both ends: "cde" remains
    // of "abcdef".
    EXPECT_EQ(str_copy_sized(text, std::string_view(text).substr(2, 3), 10), 0);
    EXPECT_EQ(text, "cde");
}

TEST(WidenText, ZeroExtendsEveryByte)
{
    // The earlier content is longer than the result, so anything left over from it would show.
    std::u16string wide = u"previous";
    // Where char is signed, a plain conversion would turn 0xE9 into 0xFFE9; the wanted value is
    // 0x00E9. The same goes for 0x80.
    const std::u16string& result = widen_text(wide, "A\xe9\x80\x01");
    EXPECT_EQ(&result, &wide);
    EXPECT_EQ(wide, (std::u16string{u'A', u'\u00e9', u'\u0080', u'\u0001'}));
}

TEST(SortStringPointers, IgnoresTheCaseOfLetters)
{
    struct Case {
        std::vector<std::string> texts, want;
    };
    // '_' (0x5F) lies between 'Z' (0x5A) and 'a' (0x61), so it comes before "Zebra" only if
    // letters are compared as lower case. The byte 0xE9 comes last only if it is compared
    // unsigned.
    const Case cases[] = {
        {{"cherry", "Banana", "apple"}, {"apple", "Banana", "cherry"}},
        {{"b", "B", "a"}, {"a", "b", "B"}},  // equal texts keep their order
        {{"\xe9t\xe9", "Zebra", "_x"}, {"_x", "Zebra", "\xe9t\xe9"}},  // '_' below letters
        {{"ab", "A"}, {"A", "ab"}},
        {{}, {}},
    };
    // Each case is taken by value because the sort works in place and the table is const.
    for (auto c : cases) {
        sort_string_pointers(c.texts);
        EXPECT_EQ(c.texts, c.want);
    }
}

TEST(DriveFreeSpace, NetworkDriveHasAFixedSizeAndOthersTheCurrentFileSystem)
{
    EXPECT_EQ(drive_free_space(NETWORK_DRIVE_NUMBER), 1'000'000'000);
    // Other programs may use the disk meanwhile, so the free space is sampled on both sides of the
    // call and the answer may differ by a factor of two.
    const std::int64_t before = plat::fs::free_bytes();
    // In ASCII this gives 47 - 65 + 1 = -17, the number '/' gets when it is treated like a drive
    // letter counted from A = 1.
    const std::int64_t space = drive_free_space('/' - 'A' + 1);
    const std::int64_t after = plat::fs::free_bytes();
    ASSERT_GT(before, 0);
    EXPECT_GE(space, std::min(before, after) / 2);
    EXPECT_LE(space, std::max(before, after) * 2);
}

// A path too long for its room gives up its beginning for "...", from a folder's start, so
// that the file's name and the folders nearest it stay whole.
TEST(PathInRoom, GivesUpTheBeginningFromAFoldersStart)
{
    // The path has 25 characters, so a room of 25 shows it whole. With 24, the dots leave 21, and
    // the first folder start within the last 21 characters is "/ann", giving 23 in all. With 8,
    // the 5 characters left hold no '/', so "hards" is shown as it is.
    const struct {
        const char* path;
        int room;
        const char* shown;
    } cases[] = {
        {"/home/ann/veldor/orchards", 30, "/home/ann/veldor/orchards"},
        {"/home/ann/veldor/orchards", 25, "/home/ann/veldor/orchards"},
        {"/home/ann/veldor/orchards", 24, ".../ann/veldor/orchards"},
        {"/home/ann/veldor/orchards", 20, ".../veldor/orchards"},
        {"/home/ann/veldor/orchards", 13, ".../orchards"},
        // No folder's start in what fits: the name's end, as much as fits.
        {"/home/ann/veldor/orchards", 8, "...hards"},
        {"/home/ann/veldor/orchards", 0, "..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(path_in_room(c.path, c.room), c.shown) << c.path << " in " << c.room;
}

}  // namespace
}  // namespace veldor

/*
 * Tests the description reader on its own and then the scan over real files in a temporary folder.
 * The helpers build the bytes of counted strings and batch headers, so each test writes its
 * definition and batch files, lists the folder with scan_directory and lets scan_index_files fill
 * in that list. The expected values are read back through the file_list functions.
 */
#include "console/index_descriptions.h"

#include "console/directory_scan.h"
#include "console/file_list_sort.h"
#include "console_fixture.h"
#include "indexdata/batch_file.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

// Length first, as two bytes with the low one leading, then the text: 300 letters begin with 0x2C
// 0x01. The length must fit in 16 bits.
std::string counted(const std::string& text)
{
    std::string out;
    out += static_cast<char>(text.size() & 0xFF);
    out += static_cast<char>(text.size() >> 8);
    return out + text;
}

// The 80 zero bytes after the header make the file longer than the part read_index_entries reads.
std::string header_with_first_word(std::int32_t word)
{
    BatchHeader h;
    h.next_entry_number = word;
    const auto bytes = encode_batch_header(h);
    return std::string(bytes.begin(), bytes.end()) + std::string(80, '\0');
}

class IndexDescriptionsTest : public testing::ConsoleTest {
protected:
    std::string description_of(const std::string& bytes, int kind)
    {
        dir.write("f", bytes);
        plat::fs::File file = plat::fs::open(dir / "f", {});
        return read_index_description(file, kind);
    }
    // A new folder for each test, so a scan lists only the files that test wrote.
    testing::TempFolder dir;
};

TEST_F(IndexDescriptionsTest, ReaderTable)
{
    struct Case {
        std::string bytes;
        int kind;
        std::string want;
    };
    // The 300 letters without a line end come back as 255, since the reader takes one buffer of
    // DESCRIPTION_READ_MAX bytes and finds no newline to cut at.
    const Case cases[] = {
        {"  ;; History of tea  \r\nVERSION 9\r\n", LIST_INDEXES, "History of tea"},
        {"Plain\n", LIST_DESCRIPTIONS, "Plain"},
        {"", LIST_INDEXES, ""},
        {std::string(300, 'x'), LIST_INDEXES, std::string(255, 'x')},
        {"cut\0here", LIST_DESCRIPTIONS, "cut"},
        {counted("first") + counted("The second  "), LIST_OLD_INDEXES, "The second"},
        {counted("only one"), LIST_OLD_DESCRIPTIONS, ""},
        {counted(std::string(300, 'a')) + counted("after a refused one"), LIST_OLD_INDEXES,
         "after a refused one"},
        // A negative length is only passed over; the next string is read as usual.
        {"\xff\xff" + counted("after a negative one"), LIST_OLD_INDEXES, "after a negative one"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(description_of(c.bytes, c.kind), c.want) << c.bytes.substr(0, 20);
}

TEST_F(IndexDescriptionsTest, ScanReadsDescriptionsAndEntryCounts)
{
    dir.write("TEA.vd9", "; History of tea\r\nVERSION 9\r\n");
    dir.write("TEA1.IND", header_with_first_word(42));
    dir.write("OLD.VD8", counted("x") + counted("Old index"));
    // Five bytes are less than a batch header, so OLD.VD8 keeps the count 0, just as NOBATCH.vd9
    // does with no batch file at all.
    dir.write("OLD1.IND", "short");
    dir.write("NOBATCH.vd9", "No batches\r\n");
    auto list = file_list_create(0);
    ASSERT_GE(scan_directory(dir / "*.vd?", *list, SORT_BY_NAME, 0, 0), 3);
    EXPECT_EQ(scan_index_files(*list, LIST_INDEXES), 0);
    ASSERT_EQ(file_list_count(*list), 3);
    EXPECT_STREQ(file_list_name(*list, 0), "NOBATCH.vd9");
    EXPECT_EQ(file_list_entries(*list, 0), 0);
    // Read in the version-9 layout, the counted strings of a version-8 file are no text line.
    EXPECT_STREQ(file_list_name(*list, 1), "OLD.VD8");
    EXPECT_EQ(file_list_entries(*list, 1), 0);
    EXPECT_STREQ(file_list_name(*list, 2), "TEA.vd9");
    EXPECT_STREQ(file_list_description(*list, 2), "History of tea");
    EXPECT_EQ(file_list_entries(*list, 2), 42);
}

TEST_F(IndexDescriptionsTest, OldLayoutAndPlainListsAndFilesInUse)
{
    dir.write("OLD.VD8", counted("x") + counted("Old index"));
    dir.write("OLD1.IND", header_with_first_word(7));
    auto list = file_list_create(0);
    scan_directory(dir / "*.vd8", *list, 0, 0, 0);
    // Must come before the scan that reads descriptions: on a list already filled, the empty text
    // would not show that this kind reads nothing.
    scan_index_files(*list, LIST_DATES);
    EXPECT_STREQ(file_list_description(*list, 0), "");
    scan_index_files(*list, LIST_OLD_INDEXES);
    EXPECT_STREQ(file_list_description(*list, 0), "Old index");
    EXPECT_EQ(file_list_entries(*list, 0), 7);

    // A definition file another program holds is passed by.
    auto again = file_list_create(0);
    // A fresh list is needed, because a file passed by keeps the description it already has.
    scan_directory(dir / "*.vd8", *again, 0, 0, 0);
    plat::fs::File held = plat::fs::open(
        dir / "OLD.VD8", {.access = plat::fs::Access::read, .share = plat::fs::Share::deny_all});
    // If the file were not held, the scan below could open it and would find "Old index".
    ASSERT_TRUE(held);
    scan_index_files(*again, LIST_OLD_INDEXES);
    EXPECT_STREQ(file_list_description(*again, 0), "");
}

}  // namespace
}  // namespace veldor

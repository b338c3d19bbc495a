/*
 * Feeds sample lines and whole files to the two table readers and checks what was stored, why
 * reading stopped and the detail kept with the stop. The line parser is called directly, while the
 * readers get a real file that the fixture writes and then reopens as a stream. The file cases
 * cover both reading to the end and stopping part way, where the entries already read must
 * survive.
 */
#include "layout_menus/translation_files.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace veldor {
namespace {

using Reason = TableFileStop::Reason;

class TranslationFilesTest : public ::testing::Test {
protected:
    plat::fs::Stream file_of(const std::string& bytes)
    {
        folder.write("table.txt", bytes);
        // Binary mode hands \r\n through unchanged, so the readers have to drop the \r themselves.
        // The stream of the previous case has gone out of scope by the time table.txt is written
        // again.
        return plat::fs::fopen(folder / "table.txt", "rb");
    }
    testing::TempFolder folder;
};

TEST_F(TranslationFilesTest, MappingLinesInBothForms)
{
    struct Case {
        const char* line;
        bool read;
        std::int32_t value;
        const char* text;
    };
    // An empty text is accepted in both forms, and a number too big for 32 bits is held at
    // 2147483647.
    const Case cases[] = {
        {"12, Twelve", true, 12, "Twelve"},
        {"\"12\",\"Twelve\"", true, 12, "Twelve"},
        {" -7,\tminus seven", true, -7, "minus seven"},
        {"12,", true, 12, ""},
        {"\"3\",\"\"", true, 3, ""},
        {"99999999999, big", true, 2147483647, "big"},
        {"Twelve", false, 0, ""},
        // Too short to hold the closing quote after the separator.
        {"\"12\",\"", false, 0, ""},
    };
    for (const Case& c : cases) {
        MappingLine entry;
        ASSERT_EQ(parse_mapping_line(c.line, entry), c.read) << c.line;
        if (!c.read)
            continue;
        EXPECT_EQ(entry.value, c.value) << c.line;
        EXPECT_EQ(entry.text, c.text) << c.line;
    }
}

TEST_F(TranslationFilesTest, AMappingFileStopsAtALineItCannotTake)
{
    struct Case {
        const char* file;
        Reason reason;
        const char* detail;
        std::int16_t count;
    };
    // The blank line in the first file is skipped without being counted, which leaves two entries.
    // In the third file the text has 22 characters against the 19 allowed, and the detail is that
    // text without its number.
    const Case cases[] = {
        {"1, one\r\n\r\n\"2\",\"two\"\r\n", Reason::none, "", 2},
        {"1, one\r\nno comma here\r\n3, three\r\n", Reason::cannot_interpret, "no comma here", 1},
        {"1, one\r\n2, a text of twenty chars\r\n", Reason::line_too_long,
         "a text of twenty chars", 1},
    };
    for (const Case& c : cases) {
        VolumeMapping mapping;
        // A count left from earlier use, to show that reading starts again from 0.
        mapping.count = 5;
        plat::fs::Stream stream = file_of(c.file);
        const TableFileStop stop = read_mapping_file(mapping, stream);
        EXPECT_EQ(stop.reason, c.reason) << c.file;
        EXPECT_EQ(stop.detail, c.detail) << c.file;
        EXPECT_EQ(mapping.count, c.count) << c.file;
        EXPECT_EQ(mapping.numbers[0], 1);
        EXPECT_EQ(mapping.texts[0], "one");
    }
}

TEST_F(TranslationFilesTest, ATranslationFileHoldsAThousandTermsOfFourteenCharacters)
{
    // Runs from t0 to t1000, one line more than the table holds.
    std::string thousand_and_one;
    for (int i = 0; i <= 1000; ++i)
        thousand_and_one += "t" + std::to_string(i) + "\r\n";
    struct Case {
        std::string file;
        Reason reason;
        const char* detail;
        std::int16_t count;
    };
    const Case cases[] = {
        {"zero\none\r\ntwo", Reason::none, "", 3},
        {thousand_and_one, Reason::too_many, "1000", 1000},
        {"zero\nfifteen chars!!\ntwo\n", Reason::line_too_long, "fifteen chars!!", 1},
    };
    for (const Case& c : cases) {
        auto terms = std::make_unique<CustomTable>();
        std::int16_t count = 9;
        plat::fs::Stream stream = file_of(c.file);
        const TableFileStop stop = read_translation_file(*terms, count, stream);
        EXPECT_EQ(stop.reason, c.reason) << c.detail;
        EXPECT_EQ(stop.detail, c.detail);
        EXPECT_EQ(count, c.count) << c.detail;
        EXPECT_FALSE((*terms)[0].empty());
    }
}

}  // namespace
}  // namespace veldor

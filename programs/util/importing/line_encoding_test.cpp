#include "importing/load_import_file.h"

#include "choosers/file_type_choice.h"
#include "console/screen.h"
#include "indexdata/library_state.h"
#include "indexdata/message_codes.h"

#include <gtest/gtest.h>

namespace veldor {
namespace {

class LineEncodingTest : public ::testing::Test {
protected:
    void SetUp() override { reset_library_state(); }
};

TEST_F(LineEncodingTest, EachEncodingGivesTheConsolesCharacters)
{
    struct Case {
        int encoding;
        std::string line;
        std::string converted;
    };
    const Case cases[] = {
        {ENCODING_ANSI, "caf\xe9, 3", "caf\x82, 3"},
        {ENCODING_CP850, "caf\x82, 3", "caf\x82, 3"},
        // Code page 437's Greek letters are not in the console's page: their codes.
        {ENCODING_CP437, "\xe0 rays, \x82t\x82, 3", "[alpha] rays, \x82t\x82, 3"},
    };
    for (const Case& c : cases) {
        std::string line = c.line;
        EXPECT_EQ(convert_line_encoding(line, c.encoding), 0) << c.encoding;
        EXPECT_EQ(line, c.converted) << c.encoding;
    }
}

// Under code page 437 an ANSI line's characters are 437's: the yen sign its own (it was read as
// 850's O with a stroke), the O with a stroke that 437 lacks as its code.
TEST_F(LineEncodingTest, AnAnsiLineIsReadIntoTheCodePageInForce)
{
    code_page = 437;
    std::string line = "\xa5 and \xd8rsted, 3";
    const int converted = convert_line_encoding(line, ENCODING_ANSI);
    code_page = 850;
    EXPECT_EQ(converted, 0);
    EXPECT_EQ(line, "\x9d and O{[/]}rsted, 3");
}

TEST_F(LineEncodingTest, ALineTooLongOnceConvertedFails)
{
    std::string greek(600, '\xe0');
    EXPECT_EQ(convert_line_encoding(greek, ENCODING_CP437), MSG_ENTRY_EXCEEDS_MAXIMUM_LENGTH);
    std::string plain(3003, 'a');
    EXPECT_EQ(convert_line_encoding(plain, ENCODING_ANSI), MSG_ENTRY_EXCEEDS_MAXIMUM_LENGTH);
}

}  // namespace
}  // namespace veldor

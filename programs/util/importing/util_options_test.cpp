/*
 * Checks that the import's settings come back from an option file as they were written, that
 * numbers out of range give way to defaults, and that a predefined type sets its whole group. The
 * settings are globals, so the fixture resets them before and after each test.
 */
#include "importing/util_options.h"

#include "choosers/file_type_choice.h"
#include "importing/import_menu.h"
#include "indexdata/library_state.h"
#include "indexdata/load_correction.h"
#include "sortmerge/merge_settings.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace veldor {
namespace {

class UtilOptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_library_state();
        reset_util_options();
    }
    void TearDown() override
    {
        reset_library_state();
        reset_util_options();
    }

    // A failed ASSERT_TRUE leaves this helper but not the test that called it.
    void read_back(const std::string& name)
    {
        plat::fs::Stream stream = plat::fs::fopen(folder / name, "rb");
        ASSERT_TRUE(stream);
        EXPECT_EQ(util_options_read(stream), 0);
    }

    testing::TempFolder folder;
};

TEST_F(UtilOptionsTest, TheSettingsGoToTheFileWithTheirDescriptionsAndComeBack)
{
    FILE_TYPE = FILE_TYPE_TAB;
    CHARACTER_ENCODING = ENCODING_CP437;
    LAST_LETTER = 'M';
    DATA_FILE_EXTENSION = ".tab";
    TOMEFIX = 1;
    PRINT_MESSAGE = 1;
    UTIL_DESC = "Tab files";
    ASSERT_EQ(util_options_write(folder / "tab.util"), 0);
    const std::string text = folder.read("tab.util");
    // The descriptions are matched letter for letter, spelling included, so a change to the
    // table's texts fails here.
    for (const char* expected :
         {"; Tab files\r\n", ";0 = text, 1 = comma/quote, 2 = tab", ";0 = ANCI_C, 1 = CP850, 2 = CP437",
          ";If 1 check for for mismatched ()<>[]\xae\xaf\"\"", ";Description of the utlities settings",
          "\".tab\""}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }
    // Without the resets the values set above would still be there, and the checks would pass even
    // if nothing were read.
    reset_util_options();
    reset_library_state();
    read_back("tab.util");
    EXPECT_EQ(FILE_TYPE, FILE_TYPE_TAB);
    EXPECT_EQ(CHARACTER_ENCODING, ENCODING_CP437);
    EXPECT_EQ(LAST_LETTER, 'M');
    EXPECT_EQ(DATA_FILE_EXTENSION, ".tab");
    EXPECT_EQ(TOMEFIX, 1);
    EXPECT_EQ(PRINT_MESSAGE, 1);
    EXPECT_EQ(UTIL_DESC, "Tab files");
}

TEST_F(UtilOptionsTest, ANumberOutsideItsRangeTakesTheRowDefault)
{
    folder.write("bad.util", "; bad\r\nFIRST_LETTER 200 63 91 ;x\r\nFILE_TYPE 7 0 2 ;x\r\n");
    // Set away from text first: 7 is above the highest form, 2, and must store the default, 0, not
    // keep this value.
    FILE_TYPE = FILE_TYPE_TAB;
    read_back("bad.util");
    EXPECT_EQ(FIRST_LETTER, 'A');
    EXPECT_EQ(FILE_TYPE, FILE_TYPE_TEXT);
}

TEST_F(UtilOptionsTest, APredefinedTypeSetsFormExtensionEncodingAndTranslation)
{
    USE_CURRENT_KEYWORDS = 1;
    apply_import_type(4);
    EXPECT_EQ(FILE_TYPE, FILE_TYPE_TAB);
    EXPECT_EQ(DATA_FILE_EXTENSION, ".dat");
    EXPECT_EQ(CHARACTER_ENCODING, ENCODING_CP437);
    EXPECT_TRUE(cindex_conversion);
    EXPECT_EQ(IGNORE_MISSING_PUNCT, 1);
    EXPECT_EQ(USE_CURRENT_KEYWORDS, 0);
    // Applied on top of type 4, so the backup type has to undo the tab form and the translation.
    apply_import_type(IMPORT_TYPE_BACKUP);
    EXPECT_EQ(FILE_TYPE, FILE_TYPE_TEXT);
    EXPECT_EQ(DATA_FILE_EXTENSION, ".vbk");
    EXPECT_EQ(CHARACTER_ENCODING, ENCODING_CP850);
    EXPECT_FALSE(cindex_conversion);
}

}  // namespace
}  // namespace veldor

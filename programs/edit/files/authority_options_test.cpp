#include "files/authority_options.h"

#include "files/settings_files_fixture.h"
#include "indexdata/authority_settings.h"
#include "indexdata/program_options.h"
#include "option_key_line.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::option_key_line;

class AuthorityOptionsTest : public testing::SettingsFilesTest {
protected:
    void load(const std::string& name)
    {
        plat::fs::Stream stream = plat::fs::fopen(folder / name, "rb");
        ASSERT_TRUE(stream);
        EXPECT_EQ(load_authority_options(stream), 0);
        EXPECT_FALSE(stream.is_open());
    }
};

// A few switches start other than their row's default, as the program has always started them.
TEST_F(AuthorityOptionsTest, StartValuesAreTheRowDefaultsWithTheirExceptions)
{
    const std::set<std::string> changed_at_start = {"LINK_CURRENT_TABLE_OF_AUTHORITIES",
        "AUTOCOMPLETE_ON", "USE_END_TO_SELECT", "REMOVE_SELECTING_TEXT"};
    ASSERT_EQ(authority_options().size(), 13u);
    for (const OptionDef& row : authority_options().subspan(2))
        EXPECT_EQ(option_number(row) != row.default_value,
                  changed_at_start.contains(row.mnemonic))
            << row.mnemonic;
    EXPECT_EQ(AUTHORITY_DEF, "7.00 authority definition");
    EXPECT_EQ(AUTHORITY_DESCRIPTION, "Default authorities");
}

TEST_F(AuthorityOptionsTest, SavedFileHoldsTheThirteenRowsInOrder)
{
    ASSERT_EQ(save_authority_options(folder / "default9.au9"), 0);
    const std::string text = folder.read("default9.au9");
    EXPECT_TRUE(text.starts_with("; Default authorities\r\n"));
    const std::string expected =
        option_key_line("AUTHORITY_DEF", "\"7.00 authority definition\"", 0, 0,
                        "Definition of Version Number of authorities") +
        option_key_line("AUTHORITY_DESCRIPTION", "\"Default authorities\"", 0, 0,
                        "Description of the utlities settings") +
        option_key_line("USE_AUTHORITY_TABLE", "1", 0, 1,
                        "If non-zero authority table is used if present") +
        option_key_line("ADD_TO_AUTHORITY_TABLE", "0", 0, 1,
                        "If non-zero new entries will be added to the table") +
        option_key_line("DISPLAY_ON_LINE", "0", 0, 1,
                        "If non-zero autocomplete text will be shown on edit line") +
        option_key_line("LINK_CURRENT_TABLE_OF_AUTHORITIES", "1", 0, 1,
                        "If non-zero will always open the table when index opened") +
        option_key_line("REGENERATE_AUTHORITY_TABLE", "1", 0, 1,
                        "If non-zero regenerates table after each entry") +
        option_key_line("NON_HIERARCHICAL_LIST", "0", 0, 1,
                        "If non-zero generates a non-hierarchical list") +
        option_key_line("AUTOCOMPLETE_ON", "1", 0, 1, "shows autcomplete on or off") +
        option_key_line("INSERT_AT_CURSOR", "0", 0, 1,
                        "If non-zero inserts autocomplete text at cursor point") +
        option_key_line("USE_AUTOCOMPLETE_ON_EDIT", "0", 0, 1,
                        "If non-zero uses autocomplete on edit screen") +
        option_key_line("USE_END_TO_SELECT", "1", 0, 1,
                        "If non-zero <END> will select from autcomplete") +
        option_key_line("REMOVE_SELECTING_TEXT", "1", 0, 1,
                        "If non-zero, text that broought up the box will be removed");
    ASSERT_NE(text.find("AUTHORITY_DEF "), std::string::npos);
    EXPECT_EQ(text.substr(text.find("AUTHORITY_DEF ")), expected);
}

TEST_F(AuthorityOptionsTest, LoadingASavedFileRestoresEveryRow)
{
    AUTHORITY_DESCRIPTION = "House style";
    for (const OptionDef& row : authority_options().subspan(2))
        set_option_number(row, 1 - option_number(row));
    std::vector<std::int64_t> saved;
    for (const OptionDef& row : authority_options().subspan(2))
        saved.push_back(option_number(row));
    ASSERT_EQ(save_authority_options(folder / "house.au9"), 0);

    reset_settings_files();
    reset_authority_settings();
    reset_program_options();
    load("house.au9");
    std::vector<std::int64_t> loaded;
    for (const OptionDef& row : authority_options().subspan(2))
        loaded.push_back(option_number(row));
    EXPECT_EQ(loaded, saved);
    EXPECT_EQ(AUTHORITY_DESCRIPTION, "House style");
    EXPECT_EQ(AUTHORITY_DEF, "7.00 authority definition");
}

TEST_F(AuthorityOptionsTest, AFileSetsOnlyTheKeysItNames)
{
    folder.write("few.au9", "; Few\r\n" +
                                option_key_line("INSERT_AT_CURSOR", "1", 0, 1, "") +
                                option_key_line("USE_AUTHORITY_TABLE", "0", 0, 1, ""));
    load("few.au9");
    EXPECT_EQ(INSERT_AT_CURSOR, 1);
    EXPECT_EQ(USE_AUTHORITY_TABLE, 0);
    EXPECT_EQ(REMOVE_SELECTING_TEXT, 1);
    EXPECT_EQ(REGENERATE_AUTHORITY_TABLE, 1);
    EXPECT_EQ(AUTHORITY_DESCRIPTION, "Few");
}

TEST_F(AuthorityOptionsTest, AFileThatCannotBeWrittenIsReportedAndLeavesNoFile)
{
    EXPECT_EQ(save_authority_options(folder / "missing/default9.au9"), -1);
    EXPECT_FALSE(plat::fs::exists(folder / "missing/default9.au9"));
}

}  // namespace
}  // namespace veldor

/*
 * Checks how the second round of settings combines the index's own values, the default files and
 * the command line. Settings are globals, so a test typically saves one set of values to a file,
 * changes the globals, loads, and sees which value won. The last test does the same for the
 * collation tables across code pages.
 */
#include "start/startup_settings.h"

#include "console/screen.h"
#include "indexdata/authority_settings.h"
#include "indexdata/folders.h"
#include "indexdata/index_definition.h"
#include "indexdata/program_options.h"
#include "sortmerge/collation_tables.h"
#include "sortmerge/merge_definition.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/sort_definition.h"
#include "sortmerge/sort_settings.h"

#include "console_fixture.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace veldor {
namespace {

class StartupSettings : public testing::ConsoleTest {
protected:
    StartupSettings()
    {
        // The index gets a folder of its own below the default one, so a test can tell which of
        // the two a file was read from.
        std::filesystem::create_directory(folder / "books");
        default_dir = folder.path().string();
        index_path = folder / "books/book";
    }
    testing::TempFolder folder;
};

TEST_F(StartupSettings, TheSecondOptionLoadKeepsTheIndexsOwnSettingsAndTheCountryCodeWins)
{
    PAGE_INCREMENT = 0;
    INSTAMERGE = 1;
    FORMATTED_LIST = 2;
    COUNTRY_CODE = 0;
    CHECK_PAGE_RANGES = 0;
    ASSERT_EQ(save_program_options(folder / "books/default9.op9"), 0);
    // These differ from the values just saved, so each check below tells whether the file or the
    // index won: CHECK_PAGE_RANGES must go back to 0, while PAGE_INCREMENT must stay 3.
    PAGE_INCREMENT = 3;
    INSTAMERGE = 0;
    FORMATTED_LIST = 1;
    CHECK_PAGE_RANGES = 1;
    StartupState state;
    state.command_line.country_code = 5;
    load_index_defaults(state);
    EXPECT_EQ(CHECK_PAGE_RANGES, 0);  // from the index's folder
    EXPECT_EQ(PAGE_INCREMENT, 3);
    EXPECT_EQ(INSTAMERGE, 0);
    EXPECT_EQ(FORMATTED_LIST, 1);
    EXPECT_EQ(COUNTRY_CODE, 5);
    EXPECT_FALSE(state.sort_definition_found);
    EXPECT_FALSE(state.merge_definition_found);
}

TEST_F(StartupSettings, SortAndMergeDefinitionsAreFoundInEitherFolder)
{
    // The sort definition goes to the default folder and the merge definition to the index's,
    // covering both places in one load. NUM_LENGTH is saved as 4 and then set to 10, so reading 4
    // back proves that the file's contents were applied.
    NUM_LENGTH = 4;
    ASSERT_EQ(save_sort_definition(folder / "default9.sr9"), 0);
    ASSERT_EQ(save_merge_definition(folder / "books/default9.mr9"), 0);
    NUM_LENGTH = 10;
    StartupState state;
    load_index_defaults(state);
    EXPECT_TRUE(state.sort_definition_found);
    EXPECT_TRUE(state.merge_definition_found);
    EXPECT_EQ(NUM_LENGTH, 4);
}

TEST_F(StartupSettings, TheTableOfAuthoritiesIsGeneratedOrLoadedOnlyWhenLinked)
{
    struct Case {
        std::int16_t link;
        std::int16_t regenerate;
        bool generated;
        bool loaded;
    };
    // Regenerating counts only with the link on: {0, 1} must set neither flag.
    const Case cases[] = {{1, 1, true, false}, {1, 0, false, true}, {0, 1, false, false},
                          {0, 0, false, false}};
    for (const Case& c : cases) {
        LINK_CURRENT_TABLE_OF_AUTHORITIES = c.link;
        REGENERATE_AUTHORITY_TABLE = c.regenerate;
        StartupState state;
        load_index_defaults(state);
        EXPECT_EQ(state.regenerate_authority_table, c.generated) << c.link << c.regenerate;
        EXPECT_EQ(state.load_authority_table, c.loaded) << c.link << c.regenerate;
    }
}

// The tables are those of the console's code page whether a sort definition was found or not,
// and whichever page it was saved under: one saved under 437 was kept as it was on a console in
// 850. A table edited keeps its edits; the case table pairs the letters of the console's page.
TEST_F(StartupSettings, TheTablesAreOfTheConsolesCodePageWithOrWithoutASortDefinition)
{
    // The expected tables are copied while the globals stand at each page: first after switching
    // to 850, then after the reset, which gives those of 437. The copies are needed because the
    // loop below changes the globals again.
    tables_follow_code_page(850);
    const ByteTable first_letter_850 = FIRST_LETTER_TABLE;
    const ByteTable wbw_850 = WBW_TABLE;
    reset_collation_tables();
    const ByteTable first_letter_437 = FIRST_LETTER_TABLE;
    const ByteTable wbw_437 = WBW_TABLE;
    // One changed letter makes this table differ from the stock one of 437, and the load on 850
    // must then keep it whole. The WBW table was not edited, so that case still expects the one of
    // 850.
    ByteTable edited = first_letter_437;
    edited[0x9D] = 'Y';
    const ByteTable caps_437 = initial_caps_table();
    const ByteTable caps_850 = caps_table_with_pairs_of(caps_437, 850);
    struct Case {
        const char* what;
        int console_page;
        const ByteTable* saved;  // the first-letter table of the definition; none without one
        const ByteTable& first_letter;
        const ByteTable& wbw;
    };
    const Case cases[] = {
        {"none on 850", 850, nullptr, first_letter_850, wbw_850},
        {"none on 437", 437, nullptr, first_letter_437, wbw_437},
        {"437's on 850", 850, &first_letter_437, first_letter_850, wbw_850},
        {"850's on 437", 437, &first_letter_850, first_letter_437, wbw_437},
        {"edited on 850", 850, &edited, edited, wbw_850},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file of the case before would otherwise be found by a case that is meant to have
        // none.
        std::filesystem::remove(folder / "default9.sr9");
        if (c.saved) {
            // The other tables are put on the page the definition is meant to come from. The
            // edited table doesn't equal the one of 850, so it is saved as a definition of 437.
            tables_follow_code_page(*c.saved == first_letter_850 ? 850 : 437);
            FIRST_LETTER_TABLE = *c.saved;
            ASSERT_EQ(save_sort_definition(folder / "default9.sr9"), 0);
        }
        // Undoes what saving did to the globals, so the tables compared below result from the load
        // and the console's page, not from this setup.
        reset_collation_tables();
        set_output_code_page(c.console_page);
        StartupState state;
        load_index_defaults(state);
        note_tables_code_page();
        EXPECT_EQ(state.sort_definition_found, c.saved != nullptr);
        EXPECT_TRUE(FIRST_LETTER_TABLE == c.first_letter);
        EXPECT_TRUE(WBW_TABLE == c.wbw);
        EXPECT_EQ(caps_table, c.console_page == 850 ? caps_850 : caps_437);
        EXPECT_EQ(SORT_CODE_PAGE, c.console_page);
        EXPECT_EQ(CAPS_CODE_PAGE, c.console_page);
    }
    // If the two pages had equal tables, the cases above would pass without showing anything.
    ASSERT_NE(first_letter_437, first_letter_850);
    ASSERT_NE(wbw_437, wbw_850);
}

}  // namespace
}  // namespace veldor

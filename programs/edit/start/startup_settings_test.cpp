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

TEST_F(StartupSettings, TablesTakeTheir850HalvesOnlyWithoutASortDefinition)
{
    apply_code_page_850_tables();
    const ByteTable wbw_850 = WBW_TABLE;
    const ByteTable first_letter_850 = FIRST_LETTER_TABLE;
    const ByteTable caps = caps_table;
    struct Case {
        int console_page;
        bool sort_definition_found;
        bool changed;
    };
    for (const Case c : {Case{850, false, true}, Case{850, true, false}, Case{437, false, false}}) {
        reset_collation_tables();
        set_output_code_page(c.console_page);
        StartupState state;
        state.sort_definition_found = c.sort_definition_found;
        adapt_tables_to_code_page(state);
        EXPECT_EQ(WBW_TABLE == wbw_850, c.changed) << c.console_page;
        EXPECT_EQ(FIRST_LETTER_TABLE == first_letter_850, c.changed) << c.console_page;
        EXPECT_EQ(caps_table, caps);
        EXPECT_EQ(SORT_CODE_PAGE, c.console_page);
        EXPECT_EQ(CAPS_CODE_PAGE, c.console_page);
    }
    ASSERT_NE(initial_wbw_table(), wbw_850);
}

}  // namespace
}  // namespace veldor
